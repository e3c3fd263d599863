#pragma once

#include <complex>

// cos and sin of an angle in degrees, exact at the multiples of 90, so
// that a field's zeros there are zeros on every platform.
void cos_sin_degrees(double degrees, double& c, double& s);

// The complex number of magnitude mag and phase degrees.
std::complex<double> polar_degrees(double mag, double degrees);
