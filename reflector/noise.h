#pragma once

#include <complex>
#include <cstddef>
#include <vector>

#include "farfield/far_field.h"

// The antenna temperature of a feed in a dish that looks at elevation El
// above a flat horizon: the feed's power inside the rim cone goes to the
// sky along the beam and sees T_sky; the rest spills in its own direction
// and sees T_ground below the horizon, T_sky above it. No ground
// reflection, ohmic loss or atmosphere.

// A feed's power pattern |E|^2 over the sphere in its own frame: theta
// from its axis (toward the dish), phi from its x axis (the E-plane).
// n_theta samples evenly spaced over 0..pi in each of n_phi columns
// evenly spaced over 0..2 pi from 0: power[p * n_theta + t].
struct power_sphere {
    std::size_t n_theta = 0;
    std::size_t n_phi = 0;
    std::vector<double> power;
};

// Steps the noise takes at most, degrees.
constexpr double max_noise_theta_step = 5.0;
constexpr double max_noise_phi_step = 10.0;

// |E_theta|^2 + |E_phi|^2 of the field's sample. feed_error when its grid
// does not cover the sphere evenly (theta 0..180, phi from 0 to below 360)
// or more coarsely than the steps above.
power_sphere power_of(const far_field& f, std::size_t sample);

// The sphere of a BOR1 feed of E- and H-plane co-polar fields A and B
// sampled evenly over 0..pi (|E|^2 = |A|^2 cos^2 phi + |B|^2 sin^2 phi),
// in n_phi columns.
power_sphere bor1_power(const std::vector<std::complex<double>>& A,
                        const std::vector<std::complex<double>>& B, std::size_t n_phi);

// The sphere's integrals, worked out once for every elevation.
struct sphere_sums {
    std::size_t n_theta = 0;
    std::size_t n_phi = 0;
    std::vector<double> f;        // |E|^2 sin theta, as the power
    std::vector<double> running;  // of f over theta from 0 to each sample, per column
    double total = 0;             // of f over the sphere
};

// feed_error when the sphere is too small or radiates nothing.
sphere_sums sums_of(power_sphere s);

// Where the dish looks and how its feed sits, degrees. Tilts are taken
// from the parent axis (from the focus to the vertex, opposite to the
// beam) toward the dish, which lies above the axis, so that the feed is
// below the beam; a roll turns the feed about its axis from the vertical
// plane through the beam.
struct noise_geometry {
    double elevation = 90;
    double cone_half_angle = 60;  // theta0 (prime focus) or theta*
    double cone_axis = 0;         // theta_B; 0 for prime focus
    double feed_tilt = 0;         // 0 for prime focus
    double feed_roll = 0;
};

struct noise_temperatures {
    double t_ground = 290;  // kelvin
    double t_sky = 5;
    double tau = 0;      // the atmosphere's zenith opacity, nepers; 0: none
    double t_atm = 275;  // its mean temperature, kelvin
};

// The horizon as the feed sees it at one elevation: where it crosses
// each column of the sphere and what share of each side lies below it.
struct horizon_cut {
    std::vector<double> crossing;      // theta within (0, pi], pi where it does not cross
    std::vector<double> below_before;  // 1, 0, or 1/2 where the column lies in the horizon
    std::vector<double> below_after;
    std::vector<double> running;       // of f from 0 to the crossing
};

// The geometry's elevation, feed tilt and roll give the cut.
horizon_cut horizon_of(const sphere_sums& s, const noise_geometry& g);

// The feed's power fractions and the antenna temperature T_A with its
// parts, kelvin: t_ant = t_main + t_spill_ground + t_spill_sky.
struct antenna_noise {
    double main_fraction = 0;    // inside the rim cone
    double ground_fraction = 0;  // spilt below the horizon
    double sky_fraction = 0;     // spilt above it
    double t_main = 0;
    double t_spill_ground = 0;
    double t_spill_sky = 0;
    double t_ant = 0;
};

// At the horizon's elevation, for the geometry's rim cone. A cone about
// the feed's axis (cone_axis equal to feed_tilt, as in a prime-focus
// dish) costs a few operations a column, so that many half-angles can
// share one cut.
antenna_noise antenna_noise_of(const sphere_sums& s, const horizon_cut& h, const noise_geometry& g,
                               const noise_temperatures& t);

// The same with a cut of its own.
antenna_noise antenna_noise_of(const sphere_sums& s, const noise_geometry& g,
                               const noise_temperatures& t);

// G - 10 log10(T_A + T_rx), dB/K; feed_error when the system temperature
// is zero.
double g_over_t_db(double gain_dbi, double t_ant, double t_rx);
