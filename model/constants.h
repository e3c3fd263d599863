#pragma once

// Program-wide constants. crad and pi hold exactly these decimal values:
// every printed digit depends on them.
constexpr int max_ang = 181;     // samples of the 0..180 degree grid
constexpr int shiftsteps = 100;  // steps of the axial-displacement sweep
constexpr int LINESIZE = 81;     // a text line: 80 characters and the zero
constexpr char nl = '\n';
constexpr double crad = 57.29577951;  // degrees per radian
constexpr double pi = 3.1415927;

// feedeff works in exact radians on its own fine grid.
constexpr double full_pi = 3.14159265358979323846;
constexpr int fine_steps = 720;             // steps of feedeff's 0..180 degree grid (1/4 degree)
constexpr double min_half_angle = 1.0;      // degrees; the dish half-angles feedeff takes
constexpr double max_half_angle = 179.0;
constexpr double max_feed_position = 1000;  // wavelengths either way of the reference point
constexpr double max_length_wavelengths = 1e12;  // a dish or any of its lengths
constexpr double small_dish = 4;  // wavelengths; a bare --dish below it is noted as a likely missing unit
constexpr double min_freq_mhz = 1e-6;            // 1 Hz
constexpr double max_freq_mhz = 1e10;            // 1e16 Hz
constexpr double max_temperature = 1e9;          // kelvin, of the sky, the ground or a receiver
constexpr double max_feed_roll = 360;            // degrees either way
constexpr double max_f_over_d_typed = 1e6;       // past it the half-angle is lost to rounding
constexpr double global_reach = 20;         // wavelengths either way scanned for the best phase centre
constexpr double max_band_ripples = 500;    // ripple periods a band's feed position is scanned over
constexpr double level_floor = -999.0;      // dB shown for a zero field
constexpr double facing_angle = 45;         // degrees off the axis of a peak that does not face the dish
constexpr double facing_margin = 3;         // dB above the axis of such a peak
