#pragma once

#include <complex>
#include <optional>
#include <vector>

#include "farfield/plane_cut.h"
#include "reflector/struts.h"

// What the integrals take of the field at one fine grid point, scaled by
// the grid's scale: of two cuts by the BOR1 law from A and B, of a full
// grid from its own parts.
struct point_parts {
    std::complex<double> co;  // CO
    double within;      // |A|^2 + |B|^2: twice the mean of |E|^2 over phi
    double rest;        // the power outside CO: |XP|^2, or the mean of |E|^2 less |CO|^2
    double cross_peak;  // the largest |XP|^2 over phi
};

// What every row's integrals take from the grid, worked out once.
struct grid_factors {
    std::vector<double> sin_theta;
    std::vector<double> tan_half;       // tan(theta / 2)
    std::vector<double> one_minus_cos;  // 1 - cos(theta)
    std::vector<double> co_phase;       // CO's phase, unwrapped, radians
    std::vector<point_parts> parts;     // of each grid point
    double scale = 1.0;        // power of two bringing the field's peak near 1
    double co_peak = 0.0;      // largest |CO|^2 of the scaled field
    double total_power = 0.0;  // of the scaled field: integral over 0..pi of (|CO|^2 + |XP|^2) sin
};

// What a full grid gives of itself on the fine grid, where two cuts
// take it from A and B by the BOR1 law; empty for two cuts. Fields in
// talveros' phase sign, like A and B.
struct grid_parts {
    std::vector<std::complex<double>> co;  // CO, the mean over phi of the co-polar field
    std::vector<double> power;             // the mean over phi of |E|^2
    std::vector<double> cross_peak;        // the largest cross-polar magnitude over phi
    // Magnitudes, for the patterns: the cross-polar fields of the E- and
    // H-plane cuts, the co- and cross-polar fields of the 45-degree plane.
    std::vector<double> e_cross;
    std::vector<double> h_cross;
    std::vector<double> diag_co;
    std::vector<double> diag_cross;
    std::optional<double> bor1;  // the fraction of the power in the |m| = 1 modes of the polarisation
};

// A feed on one fine grid of 0..180 degrees: A the E-plane co-polar
// field, B the H-plane one; the two cuts of a BOR1 feed, or the cuts of a
// full grid with its own parts in grid.
struct feed_fields {
    std::vector<double> theta;  // radians, 0..pi, evenly spaced: theta[i] = i pi / (size - 1)
    std::vector<std::complex<double>> A;
    std::vector<std::complex<double>> B;
    grid_factors factors;  // filled by resample_feed or add_grid_factors
    grid_parts grid;
};

// Resamples both cuts onto fine_steps steps by cubic splines of the field
// magnitude and of the phase, a null's sign change carried by the
// magnitude; feed_error when a cut does not cover 0..180 degrees (the
// message says what it covers), has fewer than 2 points, angles that do
// not rise or values out of range.
feed_fields resample_feed(const plane_cut& e_plane, const plane_cut& h_plane);

// Fills feed.factors for fields set by hand (at least 4 grid points).
void add_grid_factors(feed_fields& feed);

// The patterns of the grid in dB, 20 log10 of the magnitude relative to the
// files' 0 dB, level_floor where the field is zero: E-plane, H-plane and
// the 45-degree plane's co- and cross-polar fields, and of a full grid
// the E- and H-plane cross-polar fields (empty for two cuts, where they
// are none).
struct pattern_levels {
    std::vector<double> e_plane;
    std::vector<double> h_plane;
    std::vector<double> co_polar;
    std::vector<double> cross_polar;
    std::vector<double> e_cross;
    std::vector<double> h_cross;
};
pattern_levels levels_of(const feed_fields& feed);

// One plane's field in dB as levels_of gives it: 20 log10 of each magnitude,
// level_floor where it is zero.
std::vector<double> plane_levels(const std::vector<std::complex<double>>& field);

// 20 log10 of a field magnitude, level_floor where it is zero or lower.
double level_of(double magnitude);

// The feed's match to its line and its radiation efficiency.
struct feed_match {
    std::optional<double> vswr;   // none where the input gives no impedance
    std::optional<double> match;  // 1 - |Gamma|^2
    std::optional<double> ohmic;  // radiated over input power
};

struct dish_setup {
    std::optional<double> dish;      // diameter, wavelengths
    std::optional<double> feed_dia;  // needs dish
    std::optional<double> shift;     // fixed feed position z, wavelengths
    // The dish as built; none: an ideal one.
    std::optional<strut_setup> struts;
    std::optional<double> surface_rms;  // the surface's effective rms error, wavelengths
    std::optional<feed_match> match;    // the feed's match and ohmic loss at this frequency
};

// Whether any of the dish-as-built factors is asked.
bool as_built(const dish_setup& dish);

struct efficiency_row {
    double half_angle;  // degrees
    double f_over_d;
    double edge_e_db;  // the plane's level at the rim (dB against the file's 0 dB) plus the
    double edge_h_db;  // path loss 20 log10((1 + cos theta0) / 2); level_floor at the least
    double spillover;  // fractions
    double taper;
    double polarization;
    double phase;
    double blockage;
    double aperture;
    std::optional<double> gain_dbi;  // with a dish
    double phase_center;             // wavelengths, where phase, blockage and aperture are taken
    // Peak |XP| within the half-angle against the peak |CO| of the whole
    // pattern, dB; none where XP is 200 dB or more below that peak.
    std::optional<double> cross_pol_db;
    std::optional<double> frequency_mhz;  // of the field, where its caller knows it
    // The fraction of a full grid's power in the |m| = 1 modes of its
    // polarisation; none for two cuts, where it is assumed whole.
    std::optional<double> bor1;
    // The dish as built, where asked: the legs' efficiency (in aperture),
    // the surface's, the feed's match and ohmic loss, and the product
    // aperture x surface x match x ohmic the gain is of.
    std::optional<double> struts;
    std::optional<double> surface;
    std::optional<double> vswr;
    std::optional<double> match;
    std::optional<double> ohmic;
    std::optional<double> total;
};

double f_over_d_of(double half_angle_deg);
double half_angle_of(double f_over_d);

// feed_error, naming it and its f/D, for a half-angle outside
// min_half_angle to max_half_angle degrees.
void check_half_angle(double half_angle_deg);

// One row at the dish half-angle, min_half_angle to max_half_angle
// degrees: at dish.shift, or at the best phase centre, the position within
// max_feed_position of the reference point where the phase efficiency is
// largest. feed_error when it cannot be had: the half-angle outside that
// range, a co-polar field 200 dB below the feed's within it, a dish
// diameter that is not positive, a feed diameter without one or not
// smaller than it, a position beyond max_feed_position, an aperture
// efficiency of zero with a dish.
efficiency_row efficiency_at(const feed_fields& feed, double half_angle_deg, const dish_setup& dish);

// 10 log10(e (pi D)^2): the gain in dBi of a dish of D wavelengths at
// efficiency e.
double gain_dbi_of(double efficiency, double dish_wl);

// Sets the row's surface, match and ohmic factors the dish asks for and
// their product with its aperture efficiency, total; nothing for an
// ideal dish.
void add_built_factors(efficiency_row& row, const dish_setup& dish);

// The row with the largest aperture efficiency.
std::size_t best_row(const std::vector<efficiency_row>& rows);

// Aperture efficiency at the half-angle against the axial feed position
// z (wavelengths), for each z given, the legs' shadows included; dish.shift
// is not used. Evenly spaced
// positions cost little more than one row.
std::vector<double> aperture_against_position(const feed_fields& feed, double half_angle_deg,
                                              const dish_setup& dish, const std::vector<double>& z);
