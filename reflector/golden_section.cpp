/*
 * Finds the maximum of a single-peaked function by shrinking [a, b] to 0.618 of its width each
 * pass; since golden^2 = 1 - golden, one inner point is reused and one new evaluation is enough.
 */
#include "reflector/golden_section.h"

#include <cmath>

double golden_maximum(const std::function<double(double)>& f, double a, double b,
                      double tolerance)
{
    const double golden = (std::sqrt(5.0) - 1) / 2;
    double c = b - golden * (b - a), d = a + golden * (b - a);
    double fc = f(c), fd = f(d);
    while (b - a > tolerance) {
        if (fc > fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - golden * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + golden * (b - a);
            fd = f(d);
        }
    }
    return (a + b) / 2;
}
