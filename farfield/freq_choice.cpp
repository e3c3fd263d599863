/*
 * Compares frequencies within a fraction of the second; two NaNs, both unknown, match.
 */
#include "farfield/freq_choice.h"

#include <cmath>

bool same_frequency(double a, double b, double relative)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::fabs(a - b) <= relative * std::fabs(b);
}
