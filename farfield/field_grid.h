#pragma once

#include <complex>
#include <string>
#include <vector>

#include "farfield/far_field.h"

// One direction's field as a reader found it.
struct field_point {
    double theta;  // degrees, 0..180
    double phi;    // degrees, any turn; brought within 0..360 here
    std::complex<double> e_theta;
    std::complex<double> e_phi;
    std::string where;  // "line 12", for messages
};

// How a reader's points make a grid.
struct grid_rules {
    double tolerance;  // degrees within which two angles are one
    // Points given twice: false refuses them; true keeps the first where
    // both agree, refusing them where they do not.
    bool repeats_agree = false;
    // Grid points missing at a pole are made from the field vector there.
    bool fill_poles = false;
    // Phi cuts that make no full grid (uneven, or fewer than 8) but hold
    // 0 and 90 are the two-cut form of those two; the other cuts are kept
    // apart as the field's other cuts. Cuts over -180..180 at phi = 0 and
    // 90 are so.
    bool two_cuts_within = true;
};

// A reader's points as columns, in the order it found them, each with the
// number of the line it stood on; "line N" is made only for a message.
struct field_values {
    std::vector<double> theta;
    std::vector<double> phi;
    std::vector<std::complex<double>> e_theta;
    std::vector<std::complex<double>> e_phi;
    std::vector<std::size_t> line;

    void reserve(std::size_t n);
    void push_back(double t, double p, std::complex<double> et, std::complex<double> ep,
                   std::size_t at);
    std::size_t size() const { return theta.size(); }
};

// The points as one sample on a theta x phi grid: every phi cut with the
// same theta values, the phi cuts even over 0 <= phi < 360 (phi = 360 a
// repeat of 0, dropped), at least 4 of them (or exactly phi = 0 and 90,
// the two-cut form). field_error, naming source, where they do not.
far_field grid_of(std::vector<field_point> points, const std::string& source,
                  const grid_rules& rules, double freq_mhz);

// The same from columns; a regular grid in the order of two nested loops
// goes straight into place, anything else is sorted.
far_field grid_of(field_values values, const std::string& source, const grid_rules& rules,
                  double freq_mhz);

// A written direction beyond the pole (theta below 0 or above 180) as the
// one it is, (|theta| or 360 - theta, phi + 180); true when it was beyond,
// and its E_theta and E_phi then are the negated ones there.
bool fold_beyond_pole(double& theta, double& phi, double tolerance);

// Phi cuts round the whole circle with no step above max_grid_phi_gap
// degrees are a grid; uneven ones need steps of max_uneven_phi_step at most
// (the step from the last round to the first counted too).
constexpr double max_grid_phi_gap = 45;
constexpr double max_uneven_phi_step = 15;
// An uneven theta grid's steps at most: up to 90 degrees, where every rim
// of a prime-focus row lies, and beyond.
constexpr double max_uneven_theta_step = 5;
constexpr double max_uneven_back_theta_step = 15;
constexpr double uneven_step_tolerance = 1e-6;  // degrees a step may exceed its limit by

// Empty where an uneven grid's phi, or theta (rising), step finely enough
// to be integrated; else what is wrong, naming the first step too coarse.
std::string uneven_phi_fault(const std::vector<double>& phi);
std::string uneven_theta_fault(const std::vector<double>& theta);

// The most theta values a cut, and phi cuts a grid, may hold.
constexpr std::size_t max_theta_values = 36001;
constexpr std::size_t max_phi_values = 36000;
