#pragma once

#include <complex>
#include <vector>

#include "farfield/far_field.h"

// The sphere of a BOR1 feed from its E- and H-plane co-polar fields A and
// B at theta (degrees, rising within 0..180): E_theta = A cos phi,
// E_phi = -B sin phi at phi = 0, phi_step, ... below 360. One sample, of
// frequency freq_mhz (NaN when unknown).
far_field bor1_field(const std::vector<double>& theta, const std::vector<std::complex<double>>& A,
                     const std::vector<std::complex<double>>& B, double phi_step,
                     double freq_mhz);

// The same feed radiating circular polarisation: the sum of it and of
// itself turned 90 degrees about its axis, in quadrature, so that its
// axis field is (x + i y) / sqrt 2 for right (the e^{-i w t} sense, as
// the plane fields' phases are) or (x - i y) / sqrt 2 for left.
far_field bor1_circular_field(const std::vector<double>& theta,
                              const std::vector<std::complex<double>>& A,
                              const std::vector<std::complex<double>>& B, double phi_step,
                              double freq_mhz, bool right);
