/*
 * Computes how well a feed illuminates dishes of several half angles, and which half angle suits
 * it best. analyse_field starts from a far field: field_feed settles the polarisation and builds
 * the feed_fields, and analyse_fields does the computation. analyse_feed joins the same path from
 * a pair of cuts. Both then add what they know of the source to the result. A field of exactly two
 * phi cuts is expanded to a sphere before its polarisation is judged, and problems with the
 * polarisation are thrown as feed_error.
 */
#include "dish/analysis.h"

#include <algorithm>
#include <cmath>

#include "dish/lengths.h"
#include "farfield/bor1.h"
#include "farfield/field_rotation.h"
#include "model/constants.h"
#include "model/fixed_text.h"
#include "reflector/full_grid.h"
#include "reflector/optimum.h"

// The feed-position sweep of the plot: this far either side of the
// phase centre, within the positions the analysis takes, in this many
// steps.
constexpr double sweep_half_width = 0.5;  // wavelengths
// Both ends are included, so 40 steps give 41 positions, 0.025 wavelengths apart when the sweep
// has its full width of 1.
constexpr int sweep_steps = 40;
// The phi step of the sphere two cuts make.
constexpr double two_cut_phi_step = 5.0;

std::vector<double> row_half_angles(const std::vector<double>& f_over_d)
{
    std::vector<double> angles;
    // Without ratios the table runs from 20 to 90 degrees in steps of 5, which is 15 angles. The
    // result is thus never empty, and nearest_row relies on that.
    if (f_over_d.empty()) {
        for (int a = 20; a <= 90; a += 5)
            angles.push_back(a);
    }
    for (double fd : f_over_d)
        angles.push_back(half_angle_of(fd));
    return angles;
}

static std::size_t nearest_row(const std::vector<efficiency_row>& rows, double half_angle)
{
    std::size_t nearest = 0;
    // The strict comparison keeps the earlier row on a tie: for a best angle of 52.5 between rows
    // at 50 and 55, the row at 50 is chosen.
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (std::fabs(rows[i].half_angle - half_angle) <
            std::fabs(rows[nearest].half_angle - half_angle))
            nearest = i;
    return nearest;
}

feed_analysis analyse_fields(const feed_fields& fields, std::optional<double> freq_mhz,
                             const dish_setup& dish, const std::vector<double>& f_over_d,
                             bool sweep)
{
    feed_analysis a;
    a.fields = fields;
    a.freq_mhz = freq_mhz;
    a.dish = dish;
    a.off_axis = off_axis_peak_of(a.fields);
    for (double angle : row_half_angles(f_over_d)) {
        a.rows.push_back(efficiency_at(a.fields, angle, dish));
        // efficiency_at is not given the frequency, so each row is marked with it here; centre_mm
        // needs it to turn wavelengths into millimetres.
        a.rows.back().frequency_mhz = a.freq_mhz;
    }
    a.best = best_half_angle_row(a.fields, a.rows, dish);
    a.best.frequency_mhz = a.freq_mhz;
    a.nearest = nearest_row(a.rows, a.best.half_angle);
    a.imposed_position = dish.shift.has_value();
    a.best_centre = a.best.phase_center;
    // With an imposed feed position the analysis is repeated at the best half angle on a copy of
    // the setup without the shift, so best_centre is the phase centre found freely. The other
    // results keep the imposed position.
    if (a.imposed_position) {
        dish_setup free = dish;
        free.shift.reset();
        a.best_centre = efficiency_at(a.fields, a.best.half_angle, free).phase_center;
    }
    if (!sweep)
        return a;
    // The sweep is cut off at the allowed positions and may be lopsided. With the centre 0.2
    // wavelengths below the upper limit it covers 0.7 instead of 1, still in 40 steps.
    double from = std::max(a.best.phase_center - sweep_half_width, -max_feed_position);
    double to = std::min(a.best.phase_center + sweep_half_width, max_feed_position);
    for (int i = 0; i <= sweep_steps; ++i)
        a.z.push_back(from + (to - from) * i / sweep_steps);
    a.aperture = aperture_against_position(a.fields, a.best.half_angle, dish, a.z);
    return a;
}

feed_analysis analyse_feed(const cut_pair& cuts, const dish_setup& dish,
                           const std::vector<double>& f_over_d, bool sweep)
{
    feed_analysis a = analyse_fields(resample_feed(cuts.e_plane, cuts.h_plane), cuts.freq_mhz,
                                     dish, f_over_d, sweep);
    a.e_db_negative = cuts.e_db_negative;
    a.h_db_negative = cuts.h_db_negative;
    a.nec2_phase = cuts.nec2_phase;
    return a;
}

std::optional<double> centre_mm(const efficiency_row& row)
{
    // Without a frequency there is no wavelength to scale by, so the result is empty. At 300 MHz a
    // centre of 0.1 wavelengths comes to about 100 mm.
    if (!row.frequency_mhz)
        return std::nullopt;
    return row.phase_center * wavelength_m(*row.frequency_mhz) * 1000;
}

namespace {

constexpr double deg_per_rad = 57.295779513082320877;
constexpr double linear_snap = 1.0;  // degrees: a linear angle this near x or y is x or y

// The angle from x (degrees, above -90 and up to 90) of the linear
// polarisation whose co-polar field on the axis is strongest, and that
// field: the largest of |cos a E_x + sin a E_y|.
double strongest_linear(const ludwig3& axis, double& field)
{
    // The squared field varies with the cosine and sine of 2a, and atan2 gives the angle of its
    // peak, hence the half. Equal fields in phase give atan2(2, 0), or 90 degrees, and so a = 45.
    // Equal fields a quarter cycle apart give a = 0, as every angle is then equally strong.
    const double a = 0.5 * std::atan2(2 * std::real(axis.x * std::conj(axis.y)),
                                      std::norm(axis.x) - std::norm(axis.y));
    field = std::abs(std::cos(a) * axis.x + std::sin(a) * axis.y);
    return a * deg_per_rad;
}

double linear_field(const ludwig3& axis, double deg)
{
    const double a = deg / deg_per_rad;
    return std::abs(std::cos(a) * axis.x + std::sin(a) * axis.y);
}

}  // namespace

polarisation field_polarisation(const far_field& f, std::size_t s, polarisation asked,
                                double asked_deg, double& deg)
{
    const far_field sphere = f.phi.size() == 2 ? two_cut_sphere(f, two_cut_phi_step) : far_field();
    // A reference avoids copying a full grid; sphere is a named local so that it outlives the
    // reference.
    const far_field& grid = f.phi.size() == 2 ? sphere : f;
    const ludwig3 axis = grid_axis_field(grid, s);
    deg = asked_deg;
    double best_linear = 0.0;
    const double angle = strongest_linear(axis, best_linear);
    polarisation pol = polarisation::x;
    std::string error;
    if (asked == polarisation::linear) {
        const double mine = linear_field(axis, asked_deg);
        // The asked angle is measured against the strongest field of any kind, linear or circular.
        double best = best_linear;
        for (polarisation c : {polarisation::rhcp, polarisation::lhcp})
            best = std::fmax(best, std::abs(co_polar(c, axis, grid.convention)));
        // The level in dB becomes a field ratio; 20 dB would be a factor of 10, refusing an angle
        // with less than a tenth of the best field. A field of zero has no logarithm, so the
        // message says "far" instead.
        if (mine * std::pow(10.0, pol_refusal_db / 20) < best)
            throw feed_error(f.source + ": --pol linear:" + fixed_text(asked_deg, 1) +
                             ": the feed's co-polar field there on the axis is " +
                             (mine > 0 ? fixed_text(20 * std::log10(best / mine), 1) + " dB"
                                       : std::string("far")) +
                             " below its strongest, linear at " + fixed_text(angle, 1) + " deg");
        return polarisation::linear;
    }
    if (!choose_polarisation(asked, axis, grid.convention, true, pol, error))
        throw feed_error(f.source + ": " + error);
    // An explicit choice is returned as it is, and deg keeps the asked angle.
    if (asked != polarisation::automatic)
        return pol;
    // auto: the strongest linear angle against both circular senses.
    const double chosen = std::abs(co_polar(pol, axis, grid.convention));
    const bool circular = pol == polarisation::rhcp || pol == polarisation::lhcp;
    // A circular sense wins a tie with the strongest linear field.
    if (circular && chosen >= best_linear)
        return pol;
    // Near an axis the plain x or y is used and no turning is needed: 0.4 degrees with a circular
    // pol becomes x, while 30 degrees goes on to a linear result at 30.
    if (std::fabs(angle) < linear_snap)
        return circular ? polarisation::x : pol;
    // The size of the angle is tested because -89.5 and 89.5 both lie next to y.
    if (std::fabs(angle) > 90 - linear_snap)
        return circular ? polarisation::y : pol;
    deg = angle;
    return polarisation::linear;
}

polarisation field_polarisation(const far_field& f, std::size_t s, polarisation asked)
{
    const far_field sphere = f.phi.size() == 2 ? two_cut_sphere(f, two_cut_phi_step) : far_field();
    const far_field& grid = f.phi.size() == 2 ? sphere : f;
    polarisation pol = polarisation::x;
    std::string error;
    // This overload has no angle to work with. A linear request stops before choose_polarisation
    // is called, so error is still empty and selects the prime-focus message.
    if (asked == polarisation::linear ||
        !choose_polarisation(asked, grid_axis_field(grid, s), grid.convention, true, pol, error))
        throw feed_error(f.source + ": " + (error.empty() ? "--pol linear:DEG is for prime focus" : error));
    return pol;
}

feed_fields field_feed(const far_field& f, std::size_t s, polarisation asked, double asked_deg,
                       polarisation& pol, double& deg)
{
    const bool two_cuts = f.phi.size() == 2;
    const far_field sphere = two_cuts ? two_cut_sphere(f, two_cut_phi_step) : far_field();
    const far_field& grid = two_cuts ? sphere : f;
    // The polarisation is judged on the same grid from which the feed is built.
    pol = field_polarisation(grid, s, asked, asked_deg, deg);
    // A slanted linear feed is handled by turning the field through deg and reading it as x; the
    // other polarisations use the grid unturned.
    feed_fields fields = pol == polarisation::linear ? grid_feed(turned_field(grid, deg), s,
                                                                 polarisation::x)
                                                     : grid_feed(grid, s, pol);
    // Between two cuts the sphere holds expanded values and not given samples, so the bor1 result
    // drawn from it is dropped.
    if (two_cuts)
        fields.grid.bor1.reset();
    return fields;
}

feed_fields field_feed(const far_field& f, std::size_t s, polarisation asked, polarisation& pol)
{
    const bool two_cuts = f.phi.size() == 2;
    const far_field sphere = two_cuts ? two_cut_sphere(f, two_cut_phi_step) : far_field();
    const far_field& grid = two_cuts ? sphere : f;
    // Linear requests throw here, which is why this overload never turns the field.
    pol = field_polarisation(grid, s, asked);
    feed_fields fields = grid_feed(grid, s, pol);
    if (two_cuts)
        fields.grid.bor1.reset();
    return fields;
}

feed_analysis analyse_field(const far_field& f, std::size_t s, polarisation asked,
                            std::optional<double> freq, const dish_setup& dish,
                            const std::vector<double>& f_over_d, bool sweep, double asked_deg)
{
    const bool two_cuts = f.phi.size() == 2;
    polarisation pol = polarisation::x;
    double deg = 0.0;
    const feed_fields fields = field_feed(f, s, asked, asked_deg, pol, deg);
    // A frequency from the caller takes precedence; the sample's own is used only when it is
    // finite.
    if (!freq && s < f.samples.size() && std::isfinite(f.samples[s].freq_mhz))
        freq = f.samples[s].freq_mhz;
    feed_analysis a = analyse_fields(fields, freq, dish, f_over_d, sweep);
    a.kind = f.kind;
    a.detail = f.detail;
    // The check gets the field as given, not the sphere expanded from two cuts.
    a.bor1_law = bor1_law_check(f, s);
    a.full_grid = !two_cuts;
    a.pol = pol;
    // This is an orientation only when pol is linear; otherwise it just repeats asked_deg.
    a.linear_deg = deg;
    a.pol_auto = asked == polarisation::automatic;
    return a;
}
