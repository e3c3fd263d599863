#include "reflector/efficiency.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/fail.h"
#include "model/fixed_text.h"
#include "reflector/as_built.h"
#include "reflector/integrals.h"
#include "reflector/phase_search.h"
#include "model/constants.h"
#include "model/number_text.h"

namespace {

constexpr double rad_per_deg = full_pi / 180;
constexpr double zero_field_ratio = 1e-20;  // power: a field 200 dB down counts as zero
constexpr double max_turn = 0.1;  // radians of phase about the feed position in one step of a sum


void check_position(double z)
{
    if (!(std::fabs(z) <= max_feed_position))
        throw feed_error("the feed position " + short_text(z) + " wavelengths is not within " +
                         short_text(max_feed_position) + " wavelengths of the reference point");
}

void check_dish(const dish_setup& dish)
{
    if (dish.dish && !(*dish.dish > 0 && std::isfinite(*dish.dish)))
        throw feed_error("the dish diameter " + short_text(*dish.dish) +
                         " wavelengths is not a positive number");
    if (dish.feed_dia) {
        if (!dish.dish)
            throw feed_error("a feed diameter needs the dish diameter");
        if (!(*dish.feed_dia >= 0))
            throw feed_error("the feed diameter " + short_text(*dish.feed_dia) +
                             " wavelengths is not a number of 0 or more");
        if (!(*dish.feed_dia < *dish.dish))
            throw feed_error("the feed diameter " + short_text(*dish.feed_dia) +
                             " wavelengths is not smaller than the dish diameter " +
                             short_text(*dish.dish));
    }
    if (dish.shift)
        check_position(*dish.shift);
}

// The fields with their grid factors, worked out into spare when missing.
const feed_fields& with_factors(const feed_fields& feed, feed_fields& spare)
{
    const std::size_t n = feed.theta.size();
    if (n < 4 || feed.A.size() != n || feed.B.size() != n)
        throw feed_error("the resampled pattern has too few points or unequal planes");
    const grid_parts& g = feed.grid;
    if (!g.co.empty() && (g.co.size() != n || g.power.size() != n || g.cross_peak.size() != n))
        throw feed_error("the resampled grid's parts are not on the pattern's points");
    if (feed.factors.sin_theta.size() == n && feed.factors.co_phase.size() == n &&
        feed.factors.parts.size() == n)
        return feed;
    spare = feed;
    add_grid_factors(spare);
    return spare;
}

// Blocked half-angle, radians: the shadow of a feed of feed_dia at the
// focus of a dish of the given f/D.
double blocked_angle(const dish_setup& dish, double f_over_d)
{
    if (!dish.feed_dia)
        return 0.0;
    double focal = *dish.dish * f_over_d;
    return 2 * std::atan(*dish.feed_dia / (4 * focal));
}

// Everything of one half-angle that does not depend on the feed position.
struct row_parts {
    std::size_t m = 0;                        // grid points the half-angle uses
    double within = 0;                        // of (|A|^2 + |B|^2) sin over 0..theta0
    double co_power = 0;                      // of |CO|^2 sin
    double cross_power = 0;                   // of the power outside CO, |XP|^2 for two cuts, sin
    double co_sum = 0;                        // of |CO| tan(theta / 2)
    std::vector<std::complex<double>> whole;  // CO tan(theta / 2) weighted over 0..theta0
    std::vector<std::complex<double>> open;   // the same over theta_b..theta0
    std::vector<std::complex<double>> raw;    // CO tan(theta / 2) unweighted
    double cross_peak = 0;                    // largest |XP|^2 within 0..theta0
};

row_parts parts_of(const feed_fields& feed, double theta0, double theta_b)
{
    const grid_factors& g = feed.factors;
    const std::size_t n = feed.theta.size();
    const double h = full_pi / static_cast<double>(n - 1);
    std::vector<double> w = integral_weights(n, h, 0.0, theta0);
    std::vector<double> wb;
    if (theta_b > 0)
        wb = integral_weights(n, h, theta_b, theta0);
    row_parts r;
    r.m = std::max(w.size(), wb.size());
    w.resize(r.m);
    r.whole.resize(r.m);
    r.raw.resize(r.m);
    if (theta_b > 0) {
        wb.resize(r.m);
        r.open.resize(r.m);
    }
    std::vector<double> cross(r.m);
    for (std::size_t i = 0; i < r.m; ++i) {
        const point_parts& pt = g.parts[i];
        const std::complex<double> co = pt.co;
        cross[i] = pt.cross_peak;
        r.within += w[i] * pt.within * g.sin_theta[i];
        r.co_power += w[i] * std::norm(co) * g.sin_theta[i];
        r.cross_power += w[i] * pt.rest * g.sin_theta[i];
        r.co_sum += w[i] * std::sqrt(std::norm(co)) * g.tan_half[i];
        r.raw[i] = g.tan_half[i] * co;
        r.whole[i] = w[i] * r.raw[i];
        if (theta_b > 0)
            r.open[i] = wb[i] * r.raw[i];
        if (feed.theta[i] <= theta0)
            r.cross_peak = std::fmax(r.cross_peak, cross[i]);
    }
    r.cross_peak = std::fmax(r.cross_peak, interpolate(cross.data(), r.m, h, theta0));
    return r;
}

// The largest turn in one grid step within 0..theta0 of the phase of a
// feed moved by dz.
double turn_per_step(const feed_fields& f, double theta0, double dz)
{
    const double h = full_pi / static_cast<double>(f.theta.size() - 1);
    const double fastest = theta0 < full_pi / 2 ? std::sin(theta0) : 1.0;
    return 2 * full_pi * std::fabs(dz) * fastest * h;
}

struct position_sums {
    std::complex<double> whole;  // of CO tan(theta / 2), its phase about z, over 0..theta0
    std::complex<double> open;   // the same over theta_b..theta0
};

// The sums with the phase about z. Far from the phase centre that phase
// turns faster than the grid resolves: there the integrand, its phase
// taken about the centre, is interpolated onto steps split small enough
// that the rest of the phase turns by at most max_turn in each.
position_sums sums_at(const feed_fields& f, const row_parts& r, double theta0, double theta_b,
                      double z, double centre)
{
    const std::size_t n = f.theta.size();
    const double h = full_pi / static_cast<double>(n - 1);
    const double* u = f.factors.one_minus_cos.data();
    const double k = 2 * full_pi;
    const double turn = turn_per_step(f, theta0, z - centre);
    position_sums s;
    if (turn <= max_turn) {
        if (theta_b > 0) {
            shifted_pair(r.whole.data(), r.open.data(), u, r.m, z, s.whole, s.open);
        } else {
            s.whole = shifted_sum(r.whole.data(), u, r.m, z);
            s.open = s.whole;
        }
        return s;
    }
    const std::size_t split = static_cast<std::size_t>(std::ceil(turn / max_turn));
    const double step = h / static_cast<double>(split);
    const std::size_t count = (r.m - 1) * split + 1;
    std::vector<double> w = integral_weights(count, step, 0.0, theta0);
    std::vector<double> wb;
    if (theta_b > 0)
        wb = integral_weights(count, step, theta_b, theta0);
    std::vector<double> re(r.m), im(r.m);
    for (std::size_t i = 0; i < r.m; ++i) {
        std::complex<double> v = r.raw[i] * std::polar(1.0, -k * centre * u[i]);
        re[i] = v.real();
        im[i] = v.imag();
    }
    const std::size_t last = std::max(w.size(), wb.size());
    w.resize(last);
    wb.resize(last);
    double wr = 0, wi = 0, br = 0, bi = 0;
    for (std::size_t j = 0; j < last; ++j) {
        double theta = static_cast<double>(j) * step;
        std::size_t p = nearest_four(r.m, h, theta);
        double t = theta / h - static_cast<double>(p);
        double vr = cubic_at(re.data() + p, t);
        double vi = cubic_at(im.data() + p, t);
        double a = -k * (z - centre) * (1 - std::cos(theta));
        double er = std::cos(a), ei = std::sin(a);
        double xr = vr * er - vi * ei;
        double xi = vr * ei + vi * er;
        wr += w[j] * xr;
        wi += w[j] * xi;
        br += wb[j] * xr;
        bi += wb[j] * xi;
    }
    s.whole = {wr, wi};
    s.open = theta_b > 0 ? std::complex<double>(br, bi) : s.whole;
    return s;
}

// 20 log10 of the field's magnitude at theta, floored at level_floor.
double level_at(const std::vector<std::complex<double>>& field, double theta)
{
    const std::size_t n = field.size();
    const double h = full_pi / static_cast<double>(n - 1);
    std::size_t p = nearest_four(n, h, theta);
    double mag[4];
    for (int k = 0; k < 4; ++k)
        mag[k] = std::abs(field[p + k]);
    return level_of(cubic_at(mag, theta / h - static_cast<double>(p)));
}

// A field the rounding of the planes' sum or difference leaves, about
// -300 dB, is taken as none.
bool has_co_polar_field(const row_parts& r)
{
    return r.co_sum > 0 && r.co_power > zero_field_ratio * r.within;
}

void refuse_zero_field(double half_angle_deg)
{
    throw feed_error("the co-polar field is zero within the half-angle " +
                     short_text(half_angle_deg) + " degrees");
}

// What every row at one half-angle starts from, whatever the feed position.
// Relative: the split power departs from total_power by more only at an edge.
constexpr double split_tolerance = 1e-6;

struct row_start {
    double theta0;
    double theta_b;
    double k;       // 2 cot^2(theta0 / 2)
    row_parts r;
    double centre;  // the best phase centre
    double power;   // of the whole feed: within theta0 and beyond it, each by its own rule
};

// The feed's power for the row: total_power, or where the field has an
// edge near theta0, the power within theta0 and the rest beyond it
// integrated from the far end, each part by its own rule; the rule that
// crosses a hard edge on theta0 gives the part within more than the
// whole. For a smooth field the two agree to within 1e-9 and total_power
// is kept. An integral of power is never negative.
double row_power(const feed_fields& f, const row_parts& r, double theta0)
{
    const std::size_t n = f.theta.size();
    const double h = full_pi / static_cast<double>(n - 1);
    const std::vector<double> w = weights_to_end(n, h, theta0);
    double beyond = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        if (w[i] != 0.0)
            beyond += w[i] * 0.5 * f.factors.parts[i].within * f.factors.sin_theta[i];
    const double split = 0.5 * std::fmax(r.within, 0.0) + std::fmax(beyond, 0.0);
    const double whole = f.factors.total_power;
    return std::fabs(split - whole) > split_tolerance * whole ? split : whole;
}

// The checks of the half-angle and the dish, then the row's start.
row_start start_row(const feed_fields& f, double half_angle_deg, const dish_setup& dish)
{
    row_start s;
    s.theta0 = half_angle_deg * rad_per_deg;
    s.theta_b = blocked_angle(dish, f_over_d_of(half_angle_deg));
    s.r = parts_of(f, s.theta0, s.theta_b);
    if (!has_co_polar_field(s.r))
        refuse_zero_field(half_angle_deg);
    const double t = std::tan(s.theta0 / 2);
    s.k = 2 / (t * t);
    std::optional<double> focal;
    if (dish.dish)
        focal = f_over_d_of(half_angle_deg) * *dish.dish;
    s.centre = best_position(s.r.whole.data(), f.factors.one_minus_cos.data(),
                             f.factors.co_phase.data(), s.r.m, search_reach(focal));
    s.power = row_power(f, s.r, s.theta0);
    return s;
}

// What the legs take of each ring of one half-angle, whatever the feed
// position.
struct strut_shadow {
    std::vector<double> w;  // the integral's weights over theta_b..theta0
    std::vector<double> flat, cos2;
};

strut_shadow strut_shadow_of(const feed_fields& f, const row_start& s, const dish_setup& dish)
{
    const std::size_t n = f.theta.size();
    const double h = full_pi / static_cast<double>(n - 1);
    strut_shadow out;
    out.w = integral_weights(n, h, s.theta_b, s.theta0);
    const double focal = f_over_d_of(s.theta0 / rad_per_deg) * *dish.dish;
    strut_ring_shadow(*dish.struts, focal, f.theta.data(), out.w.size(), out.flat, out.cos2);
    return out;
}

// e_struts: the co-polar aperture integral outside the feed's disc and
// the legs' shadows against the one outside the disc, the phase about z.
// The field at each phi is A cos^2 phi + B sin^2 phi, phi from the
// E-plane: the BOR1 law of the principal planes.
double strut_efficiency(const feed_fields& f, const strut_shadow& legs, double z)
{
    const std::vector<double>& w = legs.w;
    const std::vector<double>& flat = legs.flat;
    const std::vector<double>& cos2 = legs.cos2;
    std::complex<double> open, shadow;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const std::complex<double> mean = 0.5 * (f.A[i] + f.B[i]);
        const std::complex<double> half_diff = 0.5 * (f.A[i] - f.B[i]);
        // The end weights can be negative, which std::polar does not take.
        const double a = -2 * full_pi * z * f.factors.one_minus_cos[i];
        const std::complex<double> turn =
            w[i] * f.factors.tan_half[i] * std::complex<double>(std::cos(a), std::sin(a));
        open += 2 * full_pi * mean * turn;
        shadow += (mean * flat[i] + half_diff * cos2[i]) * turn;
    }
    if (!(std::norm(open) > 0))
        return 1.0;
    return std::norm(open - shadow) / std::norm(open);
}

}  // namespace

bool as_built(const dish_setup& dish) { return dish.struts || dish.surface_rms || dish.match; }

double gain_dbi_of(double efficiency, double dish_wl)
{
    // 10 log10(e (pi D)^2), the square kept out of the product so that no
    // dish overflows it.
    return 10 * std::log10(efficiency) + 20 * std::log10(full_pi * dish_wl);
}

void check_half_angle(double half_angle_deg)
{
    if (!(half_angle_deg >= min_half_angle && half_angle_deg <= max_half_angle))
        throw feed_error("the half-angle " + number_text(half_angle_deg) + " degrees (f/D " +
                         number_text(f_over_d_of(half_angle_deg)) + ") is outside " +
                         number_text(min_half_angle) + " to " + number_text(max_half_angle) +
                         " degrees (f/D " + number_text(f_over_d_of(max_half_angle)) + " to " +
                         number_text(f_over_d_of(min_half_angle)) + ")");
}

double f_over_d_of(double half_angle_deg)
{
    return 1 / (4 * std::tan(half_angle_deg * rad_per_deg / 2));
}

double half_angle_of(double f_over_d)
{
    return 2 * std::atan(1 / (4 * f_over_d)) / rad_per_deg;
}

efficiency_row efficiency_at(const feed_fields& feed, double half_angle_deg, const dish_setup& dish)
{
    check_half_angle(half_angle_deg);
    check_dish(dish);
    feed_fields spare;
    const feed_fields& f = with_factors(feed, spare);
    const grid_factors& g = f.factors;
    const row_start s = start_row(f, half_angle_deg, dish);
    const row_parts& r = s.r;

    efficiency_row row{};
    row.half_angle = half_angle_deg;
    row.f_over_d = f_over_d_of(half_angle_deg);
    row.phase_center = dish.shift ? *dish.shift : s.centre;
    position_sums sums = sums_at(f, r, s.theta0, s.theta_b, row.phase_center, s.centre);
    const std::complex<double> whole = sums.whole;
    const std::complex<double> open = sums.open;
    if (!(std::norm(whole) > 0))
        throw feed_error("the co-polar field's phase about " + short_text(row.phase_center) +
                         " wavelengths cancels within the half-angle " +
                         short_text(half_angle_deg) + " degrees");

    row.spillover = 0.5 * std::fmax(r.within, 0.0) / s.power;
    row.polarization = r.co_power / (r.co_power + r.cross_power);
    row.taper = s.k * (r.co_sum * r.co_sum) / r.co_power;
    // The end fractions' weights can be negative, which lets rounding lift
    // the ratio a few ulps above the 1 it cannot exceed.
    row.phase = std::fmin(std::norm(whole) / (r.co_sum * r.co_sum), 1.0);
    row.blockage = s.theta_b > 0 ? std::norm(open) / std::norm(whole) : 1.0;
    row.aperture = s.k * std::norm(open) / s.power;
    if (dish.struts) {
        row.struts = strut_efficiency(f, strut_shadow_of(f, s, dish), row.phase_center);
        row.aperture *= *row.struts;
    }
    add_built_factors(row, dish);
    if (dish.dish) {
        if (!(row.aperture > 0))
            throw feed_error("the aperture efficiency at the half-angle " +
                             short_text(half_angle_deg) + " degrees is zero");
        row.gain_dbi = gain_dbi_of(row.total.value_or(row.aperture), *dish.dish);
    }

    const double path_loss = 20 * std::log10((1 + std::cos(s.theta0)) / 2);
    row.edge_e_db = level_at(f.A, s.theta0) + path_loss;
    row.edge_h_db = level_at(f.B, s.theta0) + path_loss;
    if (r.cross_peak > zero_field_ratio * g.co_peak)
        row.cross_pol_db = 10 * std::log10(r.cross_peak / g.co_peak);
    row.bor1 = f.grid.bor1;
    return row;
}

void add_built_factors(efficiency_row& row, const dish_setup& dish)
{
    if (!as_built(dish))
        return;
    if (dish.surface_rms)
        row.surface = ruze_efficiency(*dish.surface_rms);
    if (dish.match) {
        row.vswr = dish.match->vswr;
        row.match = dish.match->match;
        row.ohmic = dish.match->ohmic;
    }
    row.total = row.aperture * row.surface.value_or(1.0) * row.match.value_or(1.0) *
                row.ohmic.value_or(1.0);
}

std::size_t best_row(const std::vector<efficiency_row>& rows)
{
    if (rows.empty())
        throw feed_error("there are no rows to choose from");
    std::size_t best = 0;
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].aperture > rows[best].aperture)
            best = i;
    return best;
}

std::vector<double> aperture_against_position(const feed_fields& feed, double half_angle_deg,
                                              const dish_setup& dish, const std::vector<double>& z)
{
    check_half_angle(half_angle_deg);
    check_dish(dish);
    feed_fields spare;
    const feed_fields& f = with_factors(feed, spare);
    const row_start s = start_row(f, half_angle_deg, dish);
    for (double position : z)
        check_position(position);
    const std::vector<std::complex<double>>& c = s.theta_b > 0 ? s.r.open : s.r.whole;
    std::vector<double> aperture;
    for (std::complex<double> sum : shifted_sums(c.data(), f.factors.one_minus_cos.data(), s.r.m, z))
        aperture.push_back(s.k * std::norm(sum) / s.power);
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (turn_per_step(f, s.theta0, z[i] - s.centre) > max_turn) {
            position_sums far = sums_at(f, s.r, s.theta0, s.theta_b, z[i], s.centre);
            aperture[i] = s.k * std::norm(far.open) / s.power;
        }
    }
    if (dish.struts) {
        const strut_shadow legs = strut_shadow_of(f, s, dish);
        for (std::size_t i = 0; i < z.size(); ++i)
            aperture[i] *= strut_efficiency(f, legs, z[i]);
    }
    return aperture;
}
