/*
 * Computes loss and noise factors of a real dish from closed formulas, without shared state;
 * sky_through_atmosphere takes its path length from airmass.
 */
#include "reflector/as_built.h"

#include <cmath>

#include "model/constants.h"

double ruze_efficiency(double rms_wl)
{
    const double delta = 4 * full_pi * rms_wl;
    return std::exp(-(delta * delta));
}

std::complex<double> reflection_of(std::complex<double> z, double z0)
{
    return (z - z0) / (z + z0);
}

double vswr_of(std::complex<double> gamma)
{
    const double g = std::abs(gamma);
    // |G| = 0.5 gives 3.
    return (1 + g) / (1 - g);
}

double mismatch_efficiency(std::complex<double> gamma) { return 1 - std::norm(gamma); }

double airmass(double elevation_deg)
{
    const double ratio = earth_km / shell_km;
    const double s = ratio * std::sin(elevation_deg * full_pi / 180);
    // At the zenith this is exactly 1; at the horizon it stays finite, about 46.
    return std::sqrt(s * s + 2 * ratio + 1) - s;
}

double sky_through_atmosphere(double t_sky, double tau, double t_atm, double elevation_deg)
{
    const double through = std::exp(-tau * airmass(elevation_deg));
    return t_sky * through + t_atm * (1 - through);
}
