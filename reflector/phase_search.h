#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <vector>

// The co-polar aperture integral as the sum of c_i over the grid, its
// phase taken about the axial feed position z (wavelengths): the sum of
// c_i exp(-i 2 pi z u_i), u_i = 1 - cos(theta_i).
std::complex<double> shifted_sum(const std::complex<double>* c, const double* u, std::size_t m,
                                 double z);

// shifted_sum of c and of d at one z.
void shifted_pair(const std::complex<double>* c, const std::complex<double>* d, const double* u,
                  std::size_t m, double z, std::complex<double>& c_sum, std::complex<double>& d_sum);

// shifted_sum at each of z; evenly spaced positions turn the factors of
// the last one instead of working them out afresh.
std::vector<std::complex<double>> shifted_sums(const std::complex<double>* c, const double* u,
                                               std::size_t m, const std::vector<double>& z);

// The z where the magnitude of shifted_sum is largest, to 1e-6
// wavelength: the highest maximum of a scan over -reach..reach in steps
// of a quarter of the period 1 / u_max with which the magnitude ripples,
// against the maximum found from the first estimate (phase is c's phase
// unwrapped, radians) within max_feed_position; reach 0 keeps to the
// latter.
double best_position(const std::complex<double>* c, const double* u, const double* phase,
                     std::size_t m, double reach);

// The reach of the scan, in wavelengths: global_reach, or the focal
// length where that is known and shorter.
double search_reach(std::optional<double> focal_length);
