#pragma once

#include <complex>
#include <cstddef>

// The co-polar aperture integral as the sum of c_i over the grid, its
// phase taken about the axial feed position z (wavelengths): the sum of
// c_i exp(-i 2 pi z u_i), u_i = 1 - cos(theta_i).
std::complex<double> shifted_sum(const std::complex<double>* c, const double* u, std::size_t m,
                                 double z);

// The z within max_feed_position of the reference point where the
// magnitude of shifted_sum is largest, to 1e-6 wavelength. phase is c's
// phase unwrapped (radians), for the first estimate.
double best_position(const std::complex<double>* c, const double* u, const double* phase,
                     std::size_t m);
