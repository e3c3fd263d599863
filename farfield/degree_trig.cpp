/*
 * Computes cosine and sine from degrees, with multiples of 90 taken from a table instead of the
 * library functions.
 */
#include "farfield/degree_trig.h"

#include <cmath>

#include "model/constants.h"

void cos_sin_degrees(double degrees, double& c, double& s)
{
    const double turn = std::fmod(degrees, 360.0);
    const double r = turn < 0 ? turn + 360.0 : turn;
    if (r == 0 || r == 90 || r == 180 || r == 270) {
        const int quarter = static_cast<int>(r / 90);
        const double cs[] = {1, 0, -1, 0};
        c = cs[quarter];
        // Sine is cosine a quarter turn back: for 270, quarter 3 reads cs[2], which is -1.
        s = cs[(quarter + 3) % 4];
        return;
    }
    c = std::cos(r * full_pi / 180);
    s = std::sin(r * full_pi / 180);
}

std::complex<double> polar_degrees(double mag, double degrees)
{
    double c, s;
    cos_sin_degrees(degrees, c, s);
    return {mag * c, mag * s};
}
