#pragma once

#include <complex>
#include <optional>
#include <vector>

#include "feedeff/feed.h"

// The two cuts of a BOR1 feed resampled onto one fine grid of 0..180
// degrees: A the E-plane co-polar field, B the H-plane one.
struct feed_fields {
    std::vector<double> theta;  // radians, 0..pi, evenly spaced
    std::vector<std::complex<double>> A;
    std::vector<std::complex<double>> B;
};

// Resamples both cuts; feed_error when a cut does not cover 0..180
// degrees (the message says what it covers).
feed_fields resample_feed(const plane_cut& e_plane, const plane_cut& h_plane);

struct dish_setup {
    std::optional<double> dish;      // diameter, wavelengths
    std::optional<double> feed_dia;  // needs dish
    std::optional<double> shift;     // fixed feed position z, wavelengths
};

struct efficiency_row {
    double half_angle;  // degrees
    double f_over_d;
    double edge_e_db;  // feed level at the rim plus the path loss
    double edge_h_db;
    double spillover;  // fractions
    double taper;
    double polarization;
    double phase;
    double blockage;
    double aperture;
    std::optional<double> gain_dbi;  // with a dish
    double phase_center;             // wavelengths, where phase, blockage and aperture are taken
    std::optional<double> cross_pol_db;  // none where XP is zero
};

double f_over_d_of(double half_angle_deg);
double half_angle_of(double f_over_d);

// One row at the dish half-angle; feed_error when it cannot be had (the
// half-angle outside what the pattern covers, a zero co-polar field).
efficiency_row efficiency_at(const feed_fields& feed, double half_angle_deg, const dish_setup& dish);

// The row with the largest aperture efficiency.
std::size_t best_row(const std::vector<efficiency_row>& rows);

// Aperture efficiency at the half-angle against the axial feed position
// z (wavelengths), for each z given.
std::vector<double> aperture_against_position(const feed_fields& feed, double half_angle_deg,
                                              const dish_setup& dish, const std::vector<double>& z);
