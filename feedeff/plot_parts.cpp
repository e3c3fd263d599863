/*
 * Draws the pieces shared by the EPS pages: axes, curves, legends, markers and two whole panels.
 * Each function appends PostScript to the page and places data through the frame, which maps
 * values to points. The text relies on the operators from plot_prolog and on the graphics state,
 * so each piece sets the colour, dash and width it needs before it strokes. A frame's ranges must
 * have some width before anything is drawn in it, which scaled and position_panel see to.
 */
#include "feedeff/plot_parts.h"

#include <algorithm>
#include <cmath>

#include "feedeff/plot.h"
#include "model/fixed_text.h"

namespace {

// Bounds the loop in ticks when a step is tiny against its range.
constexpr double max_ticks = 40;
// At most this many points of a pattern curve.
constexpr std::size_t pattern_points = 361;

// In step with pattern_curves: entry i styles the levels that entry i there points to.
const curve_style pattern_styles[4] = {
    {"E-plane co-polar", "0 0 0.8", "[]", 1.2},
    {"H-plane co-polar", "0.8 0 0", "[]", 1.2},
    {"45-degree plane co-polar", "0 0.55 0", "[]", 1.2},
    {"45-degree plane cross-polar", "0 0.55 0", "[4 2]", 1.2},
};

// The pattern curves' levels, in the order of pattern_styles.
std::vector<double> pattern_levels::*const pattern_curves[4] = {
    &pattern_levels::e_plane, &pattern_levels::h_plane, &pattern_levels::co_polar,
    &pattern_levels::cross_polar};

const curve_style sweep_style = {"Aperture", "0 0 0", "[]", 1.8};

// Decimals enough to tell ticks step apart.
int decimals_of(double step)
{
    // Step 0.05 has a logarithm of about -1.3, floored to -2, so 2 decimals; step 30 gives -1,
    // raised to 0. The 1e-9 keeps exact powers of ten from falling a decade through rounding.
    return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}

// The multiples of step from lo to hi; none when they would be too many.
std::vector<double> ticks(double lo, double hi, double step)
{
    std::vector<double> at;
    // The small margins keep a tick that lies on an end of the range despite rounding. From 0.23
    // to 0.52 with step 0.1, first is 3 and count is 3: 0.3, 0.4, 0.5.
    double first = std::ceil(lo / step - 1e-9);
    double count = std::floor(hi / step + 1e-9) - first + 1;
    // The negated form also turns away a NaN count.
    if (!(count >= 0 && count <= max_ticks))
        return at;
    for (int k = 0; k < count; ++k)
        at.push_back((first + k) * step);
    // Multiplied out for each tick rather than summed, so rounding errors don't build up.
    return at;
}

}  // namespace

// The order must match efficiency_curves, as both are indexed together.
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

std::string num(double v) { return fixed_text(v, 2); }

void style(page& p, const curve_style& st)
{
    p.line(std::string(st.color) + " setrgbcolor " + st.dash + " 0 setdash " + num(st.width) +
           " setlinewidth");
}

void curve(page& p, const frame& f, const std::vector<double>& xs, const std::vector<double>& ys,
           const curve_style& st)
{
    std::string path;
    int points = 0;
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
        // A skipped point leaves no gap: the line runs straight between its finite neighbours.
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]))
            continue;
        std::string at = num(f.x(xs[i])) + " " + num(f.y(ys[i]));
        // The first point is both moved to and drawn to. With the prolog's round line caps this
        // zero-length line shows as a dot when no other point follows.
        path += at + (points == 0 ? " m " + at + " l\n" : " l\n");
        ++points;
    }
    if (points == 0)
        return;
    style(p, st);
    if (points == 1)
        p.line("[] 0 setdash 4 setlinewidth");
    p.text += path + "s\n";
}

double nice_step(double range)
{
    // The range must be above 0 for the logarithm. For 0.9, raw is 0.18 and decade 0.1, so 1 * 0.1
    // is too small and 0.2 is returned; for 35, raw is 7 and the step becomes 10.
    double raw = range / 5.0;
    double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * decade >= raw)
            return m * decade;
    return 10.0 * decade;
}

void axes(page& p, const frame& f, double xstep, double ystep, const std::string& xtitle,
          const std::string& ytitle)
{
    p.line("0 setgray [] 0 setdash 0.6 setlinewidth");
    p.line(num(f.x0) + " " + num(f.y0) + " " + num(f.w) + " " + num(f.h) + " rectstroke");
    p.line("0.85 setgray 0.3 setlinewidth");
    int xd = decimals_of(xstep), yd = decimals_of(ystep);
    // Labels are gathered while the thin grey grid lines are drawn and written afterwards, so they
    // lie on top and need the black and the font set just once.
    std::string labels;
    for (double v : ticks(f.xmin, f.xmax, xstep)) {
        p.line(num(f.x(v)) + " " + num(f.y0) + " m " + num(f.x(v)) + " " + num(f.y0 + f.h) +
               " l s");
        labels += num(f.x(v)) + " " + num(f.y0 - 11) + " m " + ps_literal(fixed_text(v, xd)) +
                  " ct\n";
    }
    for (double v : ticks(f.ymin, f.ymax, ystep)) {
        p.line(num(f.x0) + " " + num(f.y(v)) + " m " + num(f.x0 + f.w) + " " + num(f.y(v)) +
               " l s");
        labels += num(f.x0 - 4) + " " + num(f.y(v) - 3) + " m " + ps_literal(fixed_text(v, yd)) +
                  " rt\n";
    }
    p.line("0 setgray 8 F");
    p.text += labels;
    p.line(num(f.x0 + f.w / 2) + " " + num(f.y0 - 24) + " m " + ps_literal(xtitle) + " ct");
    // gsave and grestore confine the shift and rotation to this title.
    p.line("gsave " + num(f.x0 - 34) + " " + num(f.y0 + f.h / 2) + " translate 90 rotate 0 0 m " +
           ps_literal(ytitle) + " ct grestore");
}

void legend(page& p, const frame& f, const curve_style* styles, int n, double fx, double fy)
{
    for (int i = 0; i < n; ++i) {
        // Entries go downward from the given height, 11 points apart.
        double y = f.y0 + fy * f.h - 11 * i;
        double x = f.x0 + fx * f.w;
        style(p, styles[i]);
        p.line(num(x) + " " + num(y + 3) + " m " + num(x + 24) + " " + num(y + 3) + " l s");
        p.line("0 setgray 8 F " + num(x + 30) + " " + num(y) + " m " + ps_literal(styles[i].label) +
               " show");
    }
}

void marker(page& p, const frame& f, double x)
{
    // x must lie within the frame's range, because frame::x, unlike frame::y, doesn't clamp.
    p.line("0.5 setgray [1 2] 0 setdash 0.6 setlinewidth " + num(f.x(x)) + " " + num(f.y0) +
           " m " + num(f.x(x)) + " " + num(f.y0 + f.h) + " l s");
}

frame scaled(frame f, double lo, double hi)
{
    // A range of no width would make frame::x divide by zero. A single 0.4 becomes 0.35 to 0.45.
    if (!(hi > lo)) {
        lo -= 0.05;
        hi += 0.05;
    }
    f.xmin = lo;
    f.xmax = hi;
    return f;
}

void pattern_panel(page& p, const feed_fields& ff, const frame& f)
{
    pattern_levels all = levels_of(ff);
    std::size_t n = ff.theta.size();
    // Rounds n / 360 up, which leaves room for the last sample within pattern_points. For n = 722
    // the step is 3: 241 samples from 0 to 720, and sample 721 added below makes 242.
    std::size_t step = std::max<std::size_t>(1, (n + pattern_points - 2) / (pattern_points - 1));
    std::vector<double> deg, levels[4];
    auto take = [&](std::size_t i) {
        deg.push_back(ff.theta[i] * degrees_per_radian);
        for (int c = 0; c < 4; ++c)
            levels[c].push_back((all.*pattern_curves[c])[i]);
    };
    for (std::size_t i = 0; i < n; i += step)
        take(i);
    // Without this the curves could stop short of the last angle.
    if (n > 0 && (n - 1) % step != 0)
        take(n - 1);
    axes(p, f, 30, 10, "Angle off the axis (degrees)", "Level (dB)");
    for (int c = 0; c < 4; ++c)
        curve(p, f, deg, levels[c], pattern_styles[c]);
    legend(p, f, pattern_styles, 4, 0.66, 0.92);
}

void position_panel(page& p, const std::vector<double>& z, const std::vector<double>& aperture,
                    double centre, const std::string& xtitle, frame f)
{
    std::vector<double> pct;
    for (double e : aperture)
        pct.push_back(100.0 * e);
    // Starts inverted so that the first finite value sets both. With no finite value the axis
    // becomes 90 to 100.
    double lo = 100.0, hi = 0.0;
    for (double v : pct)
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    // Whole tens around the values: 43 to 68 shows 40 to 70. Capping ymin at 90 leaves room for at
    // least 10 below the top of 100.
    f.ymin = std::clamp(std::floor(lo / 10.0) * 10.0, 0.0, 90.0);
    f.ymax = std::clamp(std::ceil(hi / 10.0) * 10.0, f.ymin + 10.0, 100.0);
    if (!(f.ymax > f.ymin))
        f.ymin = f.ymax - 10.0;
    // z must not be empty and should ascend, as its ends become the x range.
    f = scaled(f, z.front(), z.back());
    axes(p, f, nice_step(f.xmax - f.xmin), nice_step(f.ymax - f.ymin), xtitle,
         "Aperture efficiency (%)");
    marker(p, f, centre);
    curve(p, f, z, pct, sweep_style);
}

frame fitted(frame f, const std::vector<double>& values)
{
    // values must not be empty, since the iterators are dereferenced.
    double lo = *std::min_element(values.begin(), values.end());
    double hi = *std::max_element(values.begin(), values.end());
    // The least padding of 0.05 gives equal values a range too. For 10 and 12, pad is 0.2 and the
    // step 0.5, so the axis runs from 9.5 to 12.5.
    double pad = std::max((hi - lo) * 0.1, 0.05);
    double step = nice_step(hi - lo + 2 * pad);
    f.ymin = std::floor((lo - pad) / step) * step;
    f.ymax = std::ceil((hi + pad) / step) * step;
    return f;
}
