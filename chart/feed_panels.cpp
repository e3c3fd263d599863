/*
 * Turns feed data into two chart panels drawn through the page helpers. The pattern panel thins
 * the levels of a resampled feed and draws four or six curves on axes the caller has fixed. The
 * position panel takes efficiencies as fractions and fits its own axes to them before drawing. The
 * style tables are matched to their data by index alone.
 */
#include "chart/feed_panels.h"

#include <algorithm>
#include <cmath>

namespace {

// At most this many points of a pattern curve.
constexpr std::size_t pattern_points = 361;

const curve_style pattern_styles[6] = {
    {"E-plane co-polar", "0 0 0.8", "[]", 1.2},
    {"H-plane co-polar", "0.8 0 0", "[]", 1.2},
    {"45-degree plane co-polar", "0 0.55 0", "[]", 1.2},
    {"45-degree plane cross-polar", "0 0.55 0", "[4 2]", 1.2},
    {"E-plane cross-polar", "0 0 0.8", "[4 2]", 1.2},
    {"H-plane cross-polar", "0.8 0 0", "[4 2]", 1.2},
};

// The pattern curves' levels, in the order of pattern_styles; two cuts
// have the first four only.
std::vector<double> pattern_levels::*const pattern_curves[6] = {
    &pattern_levels::e_plane,     &pattern_levels::h_plane, &pattern_levels::co_polar,
    &pattern_levels::cross_polar, &pattern_levels::e_cross, &pattern_levels::h_cross};

const curve_style sweep_style = {"Aperture", "0 0 0", "[]", 1.8};

}  // namespace

const curve_style efficiency_styles[6] = {
    {"Spillover", "0 0 0.8", "[6 2]", 1},
    {"Taper", "0 0.55 0", "[2 2]", 1},
    {"Polarisation", "0.8 0 0.8", "[6 2 2 2]", 1},
    {"Phase", "0.8 0 0", "[4 4]", 1},
    {"Blockage", "0.6 0.4 0", "[1 3]", 1},
    {"Aperture", "0 0 0", "[]", 1.8},
};

const char* const efficiency_curves[6] = {"spillover", "taper",    "polarization",
                                          "phase",     "blockage", "aperture"};

void pattern_panel(page& p, const feed_fields& ff, const frame& f, const std::vector<double>& marks)
{
    pattern_levels all = levels_of(ff);
    const int curves = all.e_cross.empty() ? 4 : 6;
    std::size_t n = ff.theta.size();
    // Rounds n / 360 up, so the stride keeps the curve within the point limit: 181 samples give 1,
    // 721 give 3 and thus 241 points.
    std::size_t step = std::max<std::size_t>(1, (n + pattern_points - 2) / (pattern_points - 1));
    std::vector<double> deg, levels[6];
    auto take = [&](std::size_t i) {
        deg.push_back(ff.theta[i] * degrees_per_radian);
        for (int c = 0; c < curves; ++c)
            levels[c].push_back((all.*pattern_curves[c])[i]);
    };
    for (std::size_t i = 0; i < n; i += step)
        take(i);
    // The stride can miss the last sample, which is then added so that the curve reaches the end
    // of the data: with 722 samples and stride 3, index 721.
    if (n > 0 && (n - 1) % step != 0)
        take(n - 1);
    axes(p, f, 30, 10, "Angle off the axis (degrees)", "Level (dB)");
    for (int c = 0; c < curves; ++c)
        curve(p, f, deg, levels[c], pattern_styles[c]);
    for (double at : marks)
        marker(p, f, at);
    placed_legend(p, f, pattern_styles, curves);
}

void position_panel(page& p, const std::vector<double>& z, const std::vector<double>& aperture,
                    double centre, const std::string& xtitle, frame f)
{
    std::vector<double> pct;
    for (double e : aperture)
        pct.push_back(100.0 * e);
    double lo = 100.0, hi = 0.0;
    // Non-finite values are kept out of the range, since an infinity would ruin the axis limits.
    for (double v : pct)
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    const double step = tick_step(std::max(hi - lo, 1.0) * 1.2);
    // The 0.1 leaves at least a tenth of a step of margin: with lo 62, hi 71 and step 2 the axis
    // runs 60 to 72. Capping ymin at 100 - 4 * step leaves room for four steps below 100, which
    // the clamp of ymax relies on.
    f.ymin = std::clamp(std::floor(lo / step - 0.1) * step, 0.0, 100.0 - 4 * step);
    f.ymax = std::clamp(std::ceil(hi / step + 0.1) * step, f.ymin + 4 * step, 100.0);
    // The x range comes from the first and last positions, so z must not be empty.
    f = scaled(f, z.front(), z.back());
    axes(p, f, tick_step(f.xmax - f.xmin), step, xtitle, "Aperture efficiency (%)");
    marker(p, f, centre);
    curve(p, f, z, pct, sweep_style);
}

