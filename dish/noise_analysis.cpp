/*
 * Works out antenna noise temperature and G/T for a feed in a dish. model_of reduces the feed's
 * two planes to sums over its sphere and prepares one horizon per elevation; the noise_model then
 * answers for any rim cone without repeating that work. The prime-focus report runs it over the
 * analysis rows and searches for the half-angle of largest G/T, while the offset dish asks for a
 * single block with a tilted feed and an off-axis cone.
 */
#include "dish/noise_analysis.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "model/constants.h"
#include "reflector/optimum.h"

namespace {

// The BOR1 sphere: steps of 1 degree in phi, and in theta every
// theta_stride-th sample of the fine grid, 1 degree too.
constexpr std::size_t bor1_columns = 360;
constexpr std::size_t theta_stride = 4;

// Keeps samples 0, 4, 8 and so on. The last sample survives just when size - 1 is a multiple of
// the stride, as in 721 samples giving 181; model_of checks this first.
std::vector<std::complex<double>> every_stride(const std::vector<std::complex<double>>& v)
{
    std::vector<std::complex<double>> out;
    for (std::size_t i = 0; i < v.size(); i += theta_stride)
        out.push_back(v[i]);
    return out;
}

// The feed's sphere and the horizon at each elevation, for a feed tilted
// by tilt degrees (0: prime focus).
struct noise_model {
    sphere_sums sums;
    std::vector<horizon_cut> horizons;  // one an elevation
    // Not owned: the setup must outlive the model.
    const noise_setup* setup;
    double tilt = 0;

    // The rim cone of that half-angle about the axis cone_axis (degrees).
    noise_geometry geometry(double elevation, double half_angle, double cone_axis) const
    {
        noise_geometry g;
        g.elevation = elevation;
        g.cone_half_angle = half_angle;
        g.cone_axis = cone_axis;
        g.feed_tilt = tilt;
        g.feed_roll = setup->feed_roll;
        return g;
    }

    // horizons[e] belongs to setup->elevations[e]; model_of fills them in that order, and the two
    // must stay in step.
    std::vector<elevation_noise> block(double half_angle, double cone_axis, double gain_dbi) const
    {
        std::vector<elevation_noise> out;
        for (std::size_t e = 0; e < horizons.size(); ++e) {
            elevation_noise n;
            n.elevation = setup->elevations[e];
            n.noise = antenna_noise_of(sums, horizons[e],
                                       geometry(n.elevation, half_angle, cone_axis),
                                       setup->temperatures);
            n.g_over_t_db = g_over_t_db(gain_dbi, n.noise.t_ant, setup->t_rx);
            out.push_back(n);
        }
        return out;
    }

    std::vector<elevation_noise> block(const efficiency_row& r) const
    {
        return block(r.half_angle, 0, *r.gain_dbi);
    }

    // The temperatures are averaged first and G/T is taken once from the mean: 30 K and 50 K give
    // 40 K, and G/T follows from that. The row must hold a gain, and the setup at least one
    // elevation, or the mean is 0/0.
    row_noise of(const efficiency_row& r) const
    {
        double sum = 0;
        for (const elevation_noise& n : block(r))
            sum += n.noise.t_ant;
        row_noise out;
        out.t_ant_k = sum / static_cast<double>(horizons.size());
        out.g_over_t_db = g_over_t_db(*r.gain_dbi, out.t_ant_k, setup->t_rx);
        return out;
    }
};

noise_model model_of(const feed_fields& fields, const noise_setup& n, double tilt)
{
    noise_model m;
    // An empty pattern is refused here too: size() - 1 wraps to the largest size_t, which leaves 3
    // when divided by 4.
    if ((fields.A.size() - 1) % theta_stride != 0)
        throw feed_error("the resampled pattern does not fit the noise's grid");
    m.sums = sums_of(bor1_power(every_stride(fields.A), every_stride(fields.B), bor1_columns));
    m.setup = &n;
    m.tilt = tilt;
    // The horizons are made with a zero cone and then reused for every half-angle the search
    // tries.
    for (double el : n.elevations)
        m.horizons.push_back(horizon_of(m.sums, m.geometry(el, 0, 0)));
    return m;
}

}  // namespace

noise_report analyse_noise(const feed_analysis& a, const noise_setup& n)
{
    const noise_model m = model_of(a.fields, n, 0);
    noise_report out;
    std::vector<std::pair<double, double>> samples;
    for (const efficiency_row& r : a.rows) {
        out.rows.push_back(m.of(r));
        samples.emplace_back(r.half_angle, out.rows.back().g_over_t_db);
    }
    out.best_gain_noise = m.of(a.best);
    efficiency_row last{};
    // Keeps the row of the latest angle tried, so that the winner need not be computed again if
    // the search ended on it.
    auto g_over_t = [&](double angle) {
        last = efficiency_at(a.fields, angle, a.dish);
        return m.of(last).g_over_t_db;
    };
    const double found = best_half_angle(g_over_t, samples);
    // Pairs compare by their first member, so these are the samples of smallest and largest
    // half-angle, not of G/T. A single row is never reported as a limit.
    const auto [lo, hi] = std::minmax_element(samples.begin(), samples.end());
    out.best_at_limit = samples.size() > 1 && (found == lo->first || found == hi->first);
    out.best = last.half_angle == found ? last : efficiency_at(a.fields, found, a.dish);
    out.best.frequency_mhz = a.freq_mhz;
    out.best_noise = m.of(out.best);
    out.block = m.block(out.best);
    return out;
}

std::vector<elevation_noise> offset_noise_block(const feed_fields& fields,
                                                const offset_geometry& g,
                                                std::optional<double> gain_dbi,
                                                const noise_setup& n)
{
    if (!gain_dbi)
        throw feed_error("--noise needs the offset dish's gain");
    return model_of(fields, n, g.feed_tilt).block(g.half_angle, g.cone_axis, *gain_dbi);
}
