/*
 * Splits a feed's radiated power into the share inside the dish's rim cone, the share spilt to the
 * ground and the share spilt to the sky, and turns these into an antenna temperature and G/T.
 * power_of or bor1_power fills a power_sphere, sums_of makes running integrals over theta from it,
 * horizon_of finds where each phi column meets the horizon, and antenna_noise_of takes differences
 * of the running integrals between rim and horizon. The sums do not depend on the geometry, so one
 * set serves many. A horizon_cut must come from the same sums, elevation, feed tilt and roll as
 * the noise call it is passed to, since only its column count is checked there.
 */
#include "reflector/noise.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "farfield/plane_cut.h"
#include "model/constants.h"
#include "model/number_text.h"
#include "reflector/as_built.h"
#include "reflector/integrals.h"

namespace {

constexpr double rad_per_deg = full_pi / 180;
constexpr double grid_tolerance = 1e-6;  // of a step: how far a grid angle may stray
constexpr double level_tolerance = 1e-12;  // a direction this close to the horizon lies on it

struct vec {
    double x, y, z;
};

vec operator*(double a, vec v) { return {a * v.x, a * v.y, a * v.z}; }
vec operator+(vec a, vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
double dot(vec a, vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Each angle is compared with its ideal place rather than with its neighbour, so errors cannot
// build up along the grid. The negated comparison also refuses NaN. An empty vector passes, so
// callers check the count first.
bool evenly_spaced(const std::vector<double>& a, double first, double step)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(std::fabs(a[i] - (first + static_cast<double>(i) * step)) <= grid_tolerance * step))
            return false;
    return true;
}

// Throws in every case; the checks in power_of rely on it not returning.
void refuse_grid(const far_field& f, const std::string& why)
{
    throw feed_error((f.source.empty() ? std::string("the field") : f.source) +
                     ": the noise needs the whole sphere on an even grid: " + why);
}

// The feed's frame and the rim cone's axis in the world: x level toward
// where the dish looks, z up.
struct frame {
    vec x, y, z;
    vec cone;
};

// Tilts turn from back toward up, so x0 is the direction in which the tilt grows. With elevation,
// tilt and roll all 0 the feed's z is the world's -x, its x points straight up and its y is the
// world's y, a right-handed set.
frame frame_of(const noise_geometry& g)
{
    const double el = g.elevation * rad_per_deg;
    const vec back = {-std::cos(el), 0, -std::sin(el)};  // from the focus to the vertex
    const vec up = {-std::sin(el), 0, std::cos(el)};     // across the beam toward the dish
    const double t = g.feed_tilt * rad_per_deg;
    const double b = g.cone_axis * rad_per_deg;
    const double r = g.feed_roll * rad_per_deg;
    const vec x0 = -std::sin(t) * back + std::cos(t) * up;
    const vec y0 = {0, 1, 0};
    frame f;
    f.z = std::cos(t) * back + std::sin(t) * up;
    f.x = std::cos(r) * x0 + std::sin(r) * y0;
    f.y = -std::sin(r) * x0 + std::cos(r) * y0;
    f.cone = std::cos(b) * back + std::sin(b) * up;
    return f;
}

// The theta within (0, pi) where sin(theta) a + cos(theta) b = c.
void add_crossings(double a, double b, double c, std::vector<double>& at)
{
    // The left side equals r cos(theta - centre), so the solutions are centre plus and minus
    // acos(c / r). For a = 0.866, b = -0.5, c = 0 the centre is 120 degrees and half is 90, giving
    // 210 and 30 degrees; only 30 is kept.
    const double r = std::hypot(a, b);
    // With r near 0 the left side hardly changes with theta, and with |c| above r it never reaches
    // c: no crossing either way.
    if (!(r > level_tolerance) || std::fabs(c) > r)
        return;
    const double centre = std::atan2(a, b);
    const double half = std::acos(std::clamp(c / r, -1.0, 1.0));
    for (double theta : {centre + half, centre - half}) {
        // Brings the angle into -pi..pi, so a solution beyond 180 degrees turns negative and is
        // dropped below: 210 becomes -150.
        theta = std::remainder(theta, 2 * full_pi);
        if (theta > 0 && theta < full_pi)
            at.push_back(theta);
    }
}

// The dot product of a unit direction with this is the sine of its elevation.
constexpr vec up = {0, 0, 1};

// The direction at theta = 90 degrees of column p.
vec column_direction(const frame& w, std::size_t p, std::size_t n_phi)
{
    const double phi = 2 * full_pi * static_cast<double>(p) / static_cast<double>(n_phi);
    return std::cos(phi) * w.x + std::sin(phi) * w.y;
}

// 1 where the column's direction at theta lies below the horizon, 0
// above it, 1/2 in it.
double below_share(vec across, vec axis, double theta)
{
    const double level = dot(std::sin(theta) * across + std::cos(theta) * axis, up);
    // A column lying in the horizon has rounding noise for its level, whose sign means nothing, so
    // its power is shared equally between ground and sky.
    if (std::fabs(level) <= level_tolerance)
        return 0.5;
    return level < 0 ? 1.0 : 0.0;
}

// The step's part of the integral of f, in units of h.
double weighted(const step_weights& w, const double* f)
{
    // f is the start of a whole column, as first counts from there.
    const double* at = f + w.first;
    return w.w[0] * at[0] + w.w[1] * at[1] + w.w[2] * at[2] + w.w[3] * at[3];
}

// The running integral to one theta, its weights alike in every column.
struct running_weights {
    std::size_t j = 0;  // the step it ends in
    step_weights step;  // of that step's part, times h
    // The stored integral up to sample j plus the cubic's part of the step beyond it. The sphere
    // must have the n_theta the weights were made for.
    double of(const sphere_sums& s, std::size_t p) const
    {
        const std::size_t at = p * s.n_theta;
        return s.running[at + j] + weighted(step, s.f.data() + at);
    }
};

running_weights running_weights_at(const sphere_sums& s, double x)
{
    const double h = full_pi / static_cast<double>(s.n_theta - 1);
    const double steps = std::clamp(x / h, 0.0, static_cast<double>(s.n_theta - 1));
    running_weights r;
    // Held to the last step, so that x = pi gives a full step (t = 1) instead of one past the
    // grid: with 37 samples j is 35, not 36.
    r.j = std::min(static_cast<std::size_t>(steps), s.n_theta - 2);
    r.step = step_weights_of(s.n_theta, r.j, steps - static_cast<double>(r.j));
    // Scaled here once, since step_weights are in units of h while the running integrals are in
    // radians.
    for (double& w : r.step.w)
        w *= h;
    return r;
}

double running_at(const sphere_sums& s, std::size_t p, double x)
{
    return running_weights_at(s, x).of(s, p);
}

// The mean of the sky's brightness through the atmosphere over the power
// spilt above the horizon, each direction at its own elevation; t_sky
// where none is spilt there.
double spilt_sky_brightness(const sphere_sums& s, const noise_geometry& g,
                            const noise_temperatures& t)
{
    const frame w = frame_of(g);
    const double rim = std::cos(g.cone_half_angle * rad_per_deg);
    const double h = full_pi / static_cast<double>(s.n_theta - 1);
    double power = 0, bright = 0;
    for (std::size_t p = 0; p < s.n_phi; ++p) {
        const vec across = column_direction(w, p, s.n_phi);
        const double* f = s.f.data() + p * s.n_theta;
        for (std::size_t k = 0; k < s.n_theta; ++k) {
            const double theta = static_cast<double>(k) * h;
            const vec d = std::sin(theta) * across + std::cos(theta) * w.z;
            const double level = dot(d, up);
            if (dot(d, w.cone) > rim || level <= 0)
                continue;
            // Trapezoidal weights; f already holds the sin theta of the solid angle.
            const double weight = (k == 0 || k + 1 == s.n_theta ? 0.5 : 1.0) * f[k];
            // fmin keeps a level that rounding has pushed above 1 within the domain of asin.
            const double elevation = std::asin(std::fmin(level, 1.0)) / rad_per_deg;
            power += weight;
            bright += weight * sky_through_atmosphere(t.t_sky, t.tau, t.t_atm, elevation);
        }
    }
    return power > 0 ? bright / power : t.t_sky;
}

}  // namespace

power_sphere power_of(const far_field& f, std::size_t sample)
{
    const std::size_t nt = f.theta.size(), np = f.phi.size();
    // Comes before the division by nt - 1, and four samples are the fewest the cubic rules can
    // take.
    if (nt < 4)
        refuse_grid(f, "it has fewer than 4 theta angles");
    const double theta_step = 180.0 / static_cast<double>(nt - 1);
    if (!evenly_spaced(f.theta, 0.0, theta_step))
        refuse_grid(f, "theta does not run evenly from 0 to 180 degrees");
    if (theta_step > max_noise_theta_step)
        refuse_grid(f, "its theta step " + number_text(theta_step) + " degrees is above " +
                           number_text(max_noise_theta_step));
    if (np < 1)
        refuse_grid(f, "it has no phi angle");
    const double phi_step = 360.0 / static_cast<double>(np);
    // A grid that repeats phi = 0 as 360 is refused here: 37 angles from 0 to 360 give a step of
    // 9.73 degrees, which the actual 10 does not match.
    if (!evenly_spaced(f.phi, 0.0, phi_step))
        refuse_grid(f, "phi does not run evenly from 0 to below 360 degrees");
    if (phi_step > max_noise_phi_step)
        refuse_grid(f, "its phi step " + number_text(phi_step) + " degrees is above " +
                           number_text(max_noise_phi_step));
    if (sample >= f.samples.size())
        refuse_grid(f, "it has no such frequency");
    const field_sample& s = f.samples[sample];
    if (s.e_theta.size() != nt * np || s.e_phi.size() != nt * np)
        refuse_grid(f, "its field does not fill the grid");
    power_sphere out;
    out.n_theta = nt;
    out.n_phi = np;
    out.power.resize(nt * np);
    // A flat copy, so it counts on the field holding all theta of one phi together, in the order
    // of power_sphere. The size check above keeps the indices in range.
    for (std::size_t i = 0; i < nt * np; ++i)
        out.power[i] = std::norm(s.e_theta[i]) + std::norm(s.e_phi[i]);
    return out;
}

power_sphere bor1_power(const std::vector<std::complex<double>>& A,
                        const std::vector<std::complex<double>>& B, std::size_t n_phi)
{
    // Only the match of lengths is tested here; too few theta samples or no columns are caught by
    // sums_of.
    if (A.size() != B.size())
        throw feed_error("the E- and H-plane fields have unequal lengths");
    power_sphere out;
    out.n_theta = A.size();
    out.n_phi = n_phi;
    out.power.resize(out.n_theta * n_phi);
    for (std::size_t p = 0; p < n_phi; ++p) {
        const double phi = 2 * full_pi * static_cast<double>(p) / static_cast<double>(n_phi);
        const double c = std::cos(phi), sn = std::sin(phi);
        double* column = out.power.data() + p * out.n_theta;
        for (std::size_t t = 0; t < out.n_theta; ++t)
            column[t] = std::norm(A[t]) * (c * c) + std::norm(B[t]) * (sn * sn);
    }
    return out;
}

// Takes the sphere by value so that its power can be moved and scaled in place instead of copied.
sphere_sums sums_of(power_sphere s)
{
    const std::size_t n = s.n_theta;
    if (n < 4 || s.n_phi < 1 || s.power.size() != n * s.n_phi)
        throw feed_error("the feed's power sphere has too few points");
    sphere_sums out;
    out.n_theta = n;
    out.n_phi = s.n_phi;
    out.f = std::move(s.power);
    out.running.resize(out.f.size());
    const double h = full_pi / static_cast<double>(n - 1);
    std::vector<double> sin_theta(n);
    for (std::size_t t = 0; t < n; ++t)
        sin_theta[t] = std::sin(static_cast<double>(t) * h);
    // Weights of each whole step, shared by all columns as they depend on theta alone.
    std::vector<step_weights> steps;
    for (std::size_t t = 0; t + 1 < n; ++t)
        steps.push_back(step_weights_of(n, t, 1.0));
    double total = 0;
    for (std::size_t p = 0; p < s.n_phi; ++p) {
        double* f = out.f.data() + p * n;
        double* running = out.running.data() + p * n;
        // The whole column is scaled before any integration, because the cubic of a step also
        // reads samples beyond that step.
        for (std::size_t t = 0; t < n; ++t)
            f[t] *= sin_theta[t];
        for (std::size_t t = 1; t < n; ++t)
            running[t] = running[t - 1] + h * weighted(steps[t - 1], f);
        total += running[n - 1];
    }
    // Equal weights serve in phi since the columns go evenly round the circle. A power of 1
    // everywhere gives about 2 per column and so about 4 pi in total.
    out.total = total * (2 * full_pi / static_cast<double>(s.n_phi));
    // Written as a negation so that a NaN total is refused too; the noise fractions divide by this
    // total.
    if (!(out.total > 0) || !std::isfinite(out.total))
        throw feed_error("the feed radiates no power over the sphere");
    return out;
}

horizon_cut horizon_of(const sphere_sums& s, const noise_geometry& g)
{
    const frame w = frame_of(g);
    horizon_cut h;
    std::vector<double> at;
    for (std::size_t p = 0; p < s.n_phi; ++p) {
        const vec across = column_direction(w, p, s.n_phi);
        at.clear();
        // With c = 0 the two solutions lie 180 degrees apart, so at most one falls within (0, pi)
        // and front() is enough.
        add_crossings(dot(across, up), dot(w.z, up), 0.0, at);
        const double crossing = at.empty() ? full_pi : at.front();
        h.crossing.push_back(crossing);
        // The level keeps its sign on either side of the crossing, so one direction midway decides
        // the whole side. For a dish at the zenith with an untilted feed, the crossing is at 90
        // degrees, with 1 before it and 0 after. Where there is no crossing the far side has no
        // width, and its share multiplies zero power.
        h.below_before.push_back(below_share(across, w.z, crossing / 2));
        h.below_after.push_back(below_share(across, w.z, (crossing + full_pi) / 2));
        h.running.push_back(running_at(s, p, crossing));
    }
    return h;
}

antenna_noise antenna_noise_of(const sphere_sums& s, const horizon_cut& h, const noise_geometry& g,
                               const noise_temperatures& t)
{
    if (h.crossing.size() != s.n_phi)
        throw feed_error("the horizon does not fit the feed's sphere");
    const double theta0 = g.cone_half_angle * rad_per_deg;
    double main = 0, ground = 0, spill = 0;
    // With the cone about the feed's own axis the rim lies at the same theta in every column, so
    // one set of weights serves them all. The comparison is exact; nearly equal angles take the
    // general branch.
    if (g.cone_axis == g.feed_tilt) {
        const running_weights rim = running_weights_at(s, theta0);
        for (std::size_t p = 0; p < s.n_phi; ++p) {
            const double inside = rim.of(s, p);
            const double all = s.running[p * s.n_theta + s.n_theta - 1];
            main += inside;
            spill += all - inside;
            // A horizon beyond the rim splits the spill in two, each part with its own share;
            // otherwise the whole spill lies past the horizon. With the rim at 60 degrees, the
            // crossing at 90 and shares 1 and 0, the ground gets the power from 60 to 90.
            if (h.crossing[p] > theta0)
                ground += h.below_before[p] * (h.running[p] - inside) +
                          h.below_after[p] * (all - h.running[p]);
            else
                ground += h.below_after[p] * (all - inside);
        }
    } else {
        const frame w = frame_of(g);
        const double rim = std::cos(theta0);
        std::vector<double> at;
        for (std::size_t p = 0; p < s.n_phi; ++p) {
            const vec across = column_direction(w, p, s.n_phi);
            // Cuts the column at the horizon and at each rim crossing, so that every piece lies
            // wholly on one side of both and its middle can decide where it goes. Repeated angles,
            // such as pi where there is no crossing, only add pieces of zero power.
            at.assign({0.0, h.crossing[p], full_pi});
            // With roll 0, tilt 40, cone axis 50 and half-angle 60 degrees, the rim is at theta 70
            // in the column phi = 0 and at 50 in phi = 180.
            add_crossings(dot(across, w.cone), dot(w.z, w.cone), rim, at);
            std::sort(at.begin(), at.end());
            for (std::size_t k = 0; k + 1 < at.size(); ++k) {
                const double part = running_at(s, p, at[k + 1]) - running_at(s, p, at[k]);
                const double mid = (at[k] + at[k + 1]) / 2;
                if (dot(std::sin(mid) * across + std::cos(mid) * w.z, w.cone) > rim) {
                    main += part;
                    continue;
                }
                spill += part;
                ground += part * (mid < h.crossing[p] ? h.below_before[p] : h.below_after[p]);
            }
        }
    }
    // The sums above lack the phi step that the total includes, so it is put in here.
    const double column = 2 * full_pi / static_cast<double>(s.n_phi);
    antenna_noise n;
    n.main_fraction = main * column / s.total;
    n.ground_fraction = ground * column / s.total;
    // Taken as the rest of the spill, so the three fractions add up to 1 apart from rounding.
    n.sky_fraction = (spill - ground) * column / s.total;
    n.t_main = n.main_fraction * t.t_sky;
    n.t_spill_ground = n.ground_fraction * t.t_ground;
    n.t_spill_sky = n.sky_fraction * t.t_sky;
    // The main beam sees the sky at the dish's elevation alone, while the spill needs a mean over
    // its directions. That mean walks the whole sphere, which is spared when tau is 0. The ground
    // part stays as it is.
    if (t.tau > 0) {
        n.t_main = n.main_fraction *
                   sky_through_atmosphere(t.t_sky, t.tau, t.t_atm, g.elevation);
        n.t_spill_sky = n.sky_fraction * spilt_sky_brightness(s, g, t);
    }
    n.t_ant = n.t_main + n.t_spill_ground + n.t_spill_sky;
    return n;
}

antenna_noise antenna_noise_of(const sphere_sums& s, const noise_geometry& g,
                               const noise_temperatures& t)
{
    return antenna_noise_of(s, horizon_of(s, g), g, t);
}

double g_over_t_db(double gain_dbi, double t_ant, double t_rx)
{
    const double system = t_ant + t_rx;
    // Keeps the logarithm's argument positive, refusing negative and NaN sums as well as zero. A
    // gain of 40 dBi at 100 K in all gives 40 - 20 = 20 dB/K.
    if (!(system > 0))
        throw feed_error("the system noise temperature is 0 K, so G/T has no bound: give --t-rx");
    return gain_dbi - 10 * std::log10(system);
}
