/*
 * Holds the two tables from which the results of an offset dish are written: the columns of its
 * row and the lines of its geometry block. An entry pairs key, label, unit and decimals with a
 * small function that reads one value out of an offset_analysis, so a writer loops over the table
 * and needs no code for a single value. The row's readers return an optional, which may be empty,
 * while those of the geometry return a plain double.
 */
#include "feedeff/offset/columns.h"

namespace {

using oa = offset_analysis;

// The geometry's angles are plain doubles and become a filled optional on return; gain, cross,
// freq and centre_mm hand on a field that may be empty.
std::optional<double> lower(const oa& a) { return a.geometry.theta_lower; }
std::optional<double> upper(const oa& a) { return a.geometry.theta_upper; }
std::optional<double> half(const oa& a) { return a.geometry.half_angle; }
std::optional<double> tilt(const oa& a) { return a.geometry.feed_tilt; }
std::optional<double> fd(const oa& a) { return a.geometry.equivalent_f_over_d; }
std::optional<double> spill(const oa& a) { return a.row.spillover; }
std::optional<double> taper(const oa& a) { return a.row.taper; }
std::optional<double> pol(const oa& a) { return a.row.polarization; }
std::optional<double> phase(const oa& a) { return a.row.phase; }
std::optional<double> aperture(const oa& a) { return a.row.aperture; }
std::optional<double> gain(const oa& a) { return a.gain_dbi; }
std::optional<double> centre(const oa& a) { return a.row.phase_center; }
std::optional<double> cross(const oa& a) { return a.cross_pol_db; }
std::optional<double> squint(const oa& a) { return a.beam_squint; }
std::optional<double> freq(const oa& a) { return a.frequency_mhz; }
std::optional<double> centre_mm(const oa& a) { return a.phase_center_mm; }

// A second set of readers is needed because geometry_line holds a pointer to a function returning
// double, and a pointer to one returning an optional does not convert to it.
double focal(const oa& a) { return a.dish.focal; }
double dish(const oa& a) { return a.dish.dish; }
double clearance(const oa& a) { return a.dish.clearance; }
double g_lower(const oa& a) { return a.geometry.theta_lower; }
double g_upper(const oa& a) { return a.geometry.theta_upper; }
double g_half(const oa& a) { return a.geometry.half_angle; }
double g_axis(const oa& a) { return a.geometry.cone_axis; }
double g_centre(const oa& a) { return a.geometry.centre; }
double g_alpha(const oa& a) { return a.geometry.alpha; }
double g_parent(const oa& a) { return a.geometry.parent_f_over_d; }
double g_equivalent(const oa& a) { return a.geometry.equivalent_f_over_d; }
double g_near(const oa& a) { return a.geometry.near_distance; }
double g_far(const oa& a) { return a.geometry.far_distance; }
double g_major(const oa& a) { return a.geometry.major_axis; }
double g_tilt(const oa& a) { return a.geometry.feed_tilt; }

}  // namespace

// The numbers are the CSV and JSON decimals, the table's scale, its decimals and its width. The
// scale applies to the table alone: a spillover of 0.91234 is 0.912340 in the CSV and 91.23 under
// % in the table. The two columns headed Centre are told apart by their units. An entry too few
// would still compile and leave a null reader at the end.
const offset_column offset_columns[16] = {
    {"theta_lower", "Lower", "deg", 4, 1, 2, 7, lower},
    {"theta_upper", "Upper", "deg", 4, 1, 2, 7, upper},
    {"half_angle", "Half", "deg", 4, 1, 2, 6, half},
    {"feed_tilt", "Tilt", "deg", 4, 1, 2, 6, tilt},
    {"f_over_d", "f/D", "", 4, 1, 4, 6, fd},
    {"spillover", "Spill", "%", 6, 100, 2, 6, spill},
    {"taper", "Taper", "%", 6, 100, 2, 6, taper},
    {"polarization", "Pol", "%", 6, 100, 2, 6, pol},
    {"phase", "Phase", "%", 6, 100, 2, 6, phase},
    {"aperture", "Apert", "%", 6, 100, 2, 6, aperture},
    {"gain_dbi", "Gain", "dBi", 2, 1, 2, 6, gain},
    {"phase_center", "Centre", "wl", 4, 1, 3, 7, centre},
    {"cross_pol_db", "XP", "dB", 2, 1, 2, 7, cross},
    {"beam_squint", "Squint", "deg", 4, 1, 3, 7, squint},
    {"frequency_mhz", "Freq", "MHz", 3, 1, 1, 8, freq},
    {"phase_center_mm", "Centre", "mm", 2, 1, 1, 7, centre_mm},
};

// Writers compare the unit with the text wl to add millimetres or a key suffix, so another
// spelling here would lose both. Ratios have an empty unit. Keys shared with offset_columns do not
// clash, as the JSON puts the geometry in an object of its own.
const geometry_line geometry_lines[15] = {
    {"focal_length", "Focal length of the parent", "wl", 4, focal},
    {"dish_diameter", "Diameter (rim's minor axis)", "wl", 4, dish},
    {"clearance", "Clearance of the near edge", "wl", 4, clearance},
    {"theta_lower", "Near rim edge, theta_L", "deg", 2, g_lower},
    {"theta_upper", "Far rim edge, theta_U", "deg", 2, g_upper},
    {"half_angle", "Rim cone half-angle, theta*", "deg", 2, g_half},
    {"cone_axis", "Rim cone axis, theta_B", "deg", 2, g_axis},
    {"centre_angle", "Aperture centre, theta_c", "deg", 2, g_centre},
    {"alpha", "Rim plane tilt, alpha", "deg", 2, g_alpha},
    {"parent_f_over_d", "Parent f/D", "", 4, g_parent},
    {"equivalent_f_over_d", "Equivalent f/D of the cone", "", 4, g_equivalent},
    {"near_rim_distance", "Focus to the near rim edge", "wl", 4, g_near},
    {"far_rim_distance", "Focus to the far rim edge", "wl", 4, g_far},
    {"major_axis", "Rim's major axis", "wl", 4, g_major},
    {"feed_tilt", "Feed tilt used", "deg", 2, g_tilt},
};
