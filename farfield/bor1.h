#pragma once

#include <complex>
#include <optional>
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

// The sphere of the two-cut form (phi = 0 and 90 only) by the BOR1 law
// of both its linear parts: each component c(phi) = c(0) cos phi +
// c(90) sin phi, at phi = 0, phi_step, ... below 360. Of a plainly linear
// feed, whose other part is more than pol_refusal_db below on the axis,
// the one part only, as two cuts of it are taken. field_error when f is
// not of that form.
far_field two_cut_sphere(const far_field& f, double phi_step);

// How far the other cuts of a two-cut form read from more cuts are from
// the BOR1 law of its cuts phi = 0 and 90: the largest over them of
// 20 log10(1 + |E - E_bor1| / |E_bor1|), E the field vector, where E_bor1
// is within bor1_check_range_db of the largest field; 0 dB for a BOR1
// field. phi is the cut where it is largest.
struct bor1_check {
    double db;
    double phi;
};
std::optional<bor1_check> bor1_law_check(const far_field& f, std::size_t sample);

// The levels below the largest field the BOR1 check leaves out.
constexpr double bor1_check_range_db = 20.0;
