/*
 * Defines the tables that drive the beam outputs: a row pairs a key, label, unit and format with a
 * small function that takes the value out of a dish_beam. Writers loop over the rows, so a figure
 * is added or changed here and not in each format. An empty optional means the beam has no such
 * figure, and the writer decides how to show that.
 */
#include "feedeff/beam/columns.h"

namespace {

using db = dish_beam;

// Degrees become radians and are multiplied by the diameter in wavelengths, which gives the angle
// in units of lambda/D: 1.2 degrees on a dish of 60 wavelengths is 0.02094 * 60 = 1.257. No angle
// gives no value.
std::optional<double> times_diameter(std::optional<double> deg, const db& b)
{
    if (!deg)
        return std::nullopt;
    return *deg * 3.14159265358979323846 / 180 * b.cuts.diameter;
}

std::optional<double> hpbw_e(const db& b) { return b.figures.e_plane.hpbw; }
std::optional<double> hpbw_e_wl(const db& b) { return times_diameter(b.figures.e_plane.hpbw, b); }
std::optional<double> hpbw_h(const db& b) { return b.figures.h_plane.hpbw; }
std::optional<double> hpbw_h_wl(const db& b) { return times_diameter(b.figures.h_plane.hpbw, b); }
std::optional<double> null_e(const db& b) { return b.figures.e_plane.first_null; }
std::optional<double> null_h(const db& b) { return b.figures.h_plane.first_null; }
std::optional<double> lobe_e(const db& b) { return b.figures.e_plane.side_lobe; }
std::optional<double> lobe_h(const db& b) { return b.figures.h_plane.side_lobe; }
std::optional<double> cross(const db& b) { return b.figures.cross_peak_db; }
std::optional<double> cross_angle(const db& b)
{
    // The angle is a plain number that says nothing without a cross-polar peak, so it is given
    // only when the peak is; cross_phi does the same.
    return b.figures.cross_peak_db ? std::optional<double>(b.figures.cross_peak_angle) : std::nullopt;
}
std::optional<double> cross_phi(const db& b)
{
    return b.figures.cross_peak_db ? std::optional<double>(b.figures.cross_peak_phi) : std::nullopt;
}
std::optional<double> efficiency(const db& b) { return b.figures.beam_efficiency; }
std::optional<double> peak_h(const db& b) { return b.figures.peak_angle_h; }

}  // namespace

// The order is part of the contract: the beam plot picks lines by index, such as 8 to 10 for the
// cross-polar peak, so a line put in the middle would shift its text. beam_efficiency is a
// fraction with scale 100: 0.8 is 0.800000 in the CSV and 80.00 in the table.
const beam_line beam_lines[13] = {
    {"hpbw_e_deg", "Half-power beamwidth, E-plane", "deg", 3, 1, hpbw_e},
    {"hpbw_e_wl", "the same in lambda/D", "", 3, 1, hpbw_e_wl},
    {"hpbw_h_deg", "Half-power beamwidth, H-plane", "deg", 3, 1, hpbw_h},
    {"hpbw_h_wl", "the same in lambda/D", "", 3, 1, hpbw_h_wl},
    {"first_null_e_deg", "First null off the peak, E-plane", "deg", 3, 1, null_e},
    {"first_null_h_deg", "First null off the peak, H-plane", "deg", 3, 1, null_h},
    {"side_lobe_e_db", "First side lobe, E-plane", "dB", 2, 1, lobe_e},
    {"side_lobe_h_db", "First side lobe, H-plane", "dB", 2, 1, lobe_h},
    {"cross_pol_peak_db", "Peak cross-polar level", "dB", 2, 1, cross},
    {"cross_pol_angle_deg", "at the angle", "deg", 3, 1, cross_angle},
    {"cross_pol_phi_deg", "in the plane phi", "deg", 0, 1, cross_phi},
    {"beam_efficiency", "Beam efficiency (within the first null)", "%", 6, 100, efficiency},
    {"peak_angle_h_deg", "Beam peak across the symmetry (phi 90)", "deg", 4, 1, peak_h},
};

// plane indexes the co and cross cuts directly, and the angle's -1 must be tested before it is
// used as an index.
const cut_column cut_columns[1 + 2 * beam_planes] = {
    {"angle_deg", -1, false},      {"co_0_db", 0, false},  {"cross_0_db", 0, true},
    {"co_45_db", 1, false},        {"cross_45_db", 1, true}, {"co_90_db", 2, false},
    {"cross_90_db", 2, true},
};
