#include "feedsweep/plot.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/page.h"
#include "feedsweep/formats.h"
#include "model/fixed_text.h"

namespace {

struct metric_style {
    const char* key;
    curve_style style;
};

const metric_style metric_styles[] = {
    {"spillover", {"Spillover", "0 0 0.8", "[6 2]", 1}},
    {"taper", {"Taper", "0 0.55 0", "[2 2]", 1}},
    {"polarization", {"Polarisation", "0.8 0 0.8", "[6 2 2 2]", 1}},
    {"phase", {"Phase", "0.8 0 0", "[4 4]", 1}},
    {"blockage", {"Blockage", "0.6 0.4 0", "[1 3]", 1}},
    {"aperture", {"Aperture", "0 0 0", "[]", 1.8}},
    {"gain_dbi", {"Gain", "0 0 0", "[]", 1.4}},
    {"f_over_d", {"Best f/D", "0 0 0", "[]", 1.4}},
    {"g_over_t_f_over_d", {"Best for G/T", "0 0 0.8", "[4 2]", 1.4}},
    {"edge_e_db", {"E-plane edge", "0 0 0.8", "[]", 1.2}},
    {"edge_h_db", {"H-plane edge", "0.8 0 0", "[]", 1.2}},
    {"phase_center", {"Phase centre", "0 0 0", "[]", 1.4}},
    {"angle_e_10db", {"E-plane", "0 0 0.8", "[]", 1.2}},
    {"angle_h_10db", {"H-plane", "0.8 0 0", "[]", 1.2}},
    {"t_ant_k", {"T_A", "0 0 0", "[]", 1.4}},
    {"g_over_t_db", {"G/T", "0 0 0", "[]", 1.4}},
    {"band_min", {"Least in the band", "0 0 0.8", "[4 2]", 1.4}},
    {"band_mean", {"Band's mean", "0 0 0", "[]", 1.8}},
    {"position_mm", {"Feed position", "0 0 0", "[]", 1.4}},
};

// The panels of a one-name plot, top down: each draws those of its
// columns the sweep has.
struct panel_group {
    const char* title;
    const char* keys[6];
    int height;       // in shares of the page
    bool percent;     // 0 to 100
    bool best_f_over_d;  // only where each point has its best f/D
};

const panel_group panel_groups[] = {
    {"Efficiency (%)", {"spillover", "taper", "polarization", "phase", "blockage", "aperture"}, 2,
     true, false},
    {"Gain (dBi)", {"gain_dbi"}, 1, false, false},
    {"Best f/D", {"f_over_d", "g_over_t_f_over_d"}, 1, false, true},
    {"Edge level (dB)", {"edge_e_db", "edge_h_db"}, 1, false, false},
    {"Phase centre (wavelengths)", {"phase_center"}, 1, false, false},
    {"-10 dB angle (degrees)", {"angle_e_10db", "angle_h_10db"}, 1, false, false},
    {"Antenna temperature (K)", {"t_ant_k"}, 1, false, false},
    {"G/T (dB/K)", {"g_over_t_db"}, 1, false, false},
    {"Aperture efficiency in the band (%)", {"band_min", "band_mean"}, 2, true, false},
    {"Feed position (mm)", {"position_mm"}, 1, false, false},
};

constexpr double page_top = 770, page_bottom = 60, panel_gap = 42;

const curve_style goal_style = {"", "0 0 0", "[]", 1.6};

const metric_column* column_of(const sweep_result& s, const char* key)
{
    for (const metric_column& c : s.columns)
        if (std::strcmp(c.format.key, key) == 0)
            return &c;
    return nullptr;
}

const curve_style& style_of(const char* key)
{
    for (const metric_style& m : metric_styles)
        if (std::strcmp(m.key, key) == 0)
            return m.style;
    return goal_style;
}

// The column's values at the points, as the table shows them; NaN where
// a point has none.
std::vector<double> shown_values(const metric_column& c, const std::vector<const point_result*>& pts)
{
    std::vector<double> v;
    for (const point_result* p : pts) {
        std::optional<double> x = metric_value(c, *p);
        v.push_back(x ? *x * c.format.table_scale : NAN);
    }
    return v;
}

bool any_finite(const std::vector<double>& v)
{
    return std::any_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// lo..hi widened to whole steps, never empty.
void value_range(const std::vector<std::vector<double>>& curves, double& lo, double& hi,
                 double& step)
{
    lo = INFINITY;
    hi = -INFINITY;
    for (const std::vector<double>& c : curves)
        for (double v : c)
            if (std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    if (!(hi > lo)) {
        double pad = std::max(std::fabs(lo) * 0.05, 0.05);
        lo -= pad;
        hi += pad;
    }
    step = nice_step(hi - lo);
    lo = std::floor(lo / step) * step;
    hi = std::ceil(hi / step) * step;
}

// Panel index of panels, taking the shares from..to of all, top down.
frame panel_frame(int from, int to, int all, int index, int panels, double xmin, double xmax)
{
    double share = (page_top - page_bottom - panel_gap * (panels - 1)) / all;
    double y0 = page_top - to * share - index * panel_gap;
    double h = (to - from) * share;
    if (!(xmax > xmin)) {
        xmin -= 0.5;
        xmax += 0.5;
    }
    return frame{80, y0, 460, h, xmin, xmax, 0, 1};
}

frame panel_frame(int index, int count, double xmin, double xmax)
{
    return panel_frame(index, index + 1, count, index, count, xmin, xmax);
}

// Curves of y against x sorted by x.
void sorted_curve(page& p, const frame& f, std::vector<double> xs, std::vector<double> ys,
                  const curve_style& st)
{
    std::vector<std::size_t> order(xs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return xs[a] < xs[b];
    });
    std::vector<double> sx, sy;
    for (std::size_t i : order) {
        sx.push_back(xs[i]);
        sy.push_back(ys[i]);
    }
    curve(p, f, sx, sy, st);
}

void line_panel(page& p, frame f, const std::vector<double>& xs,
                const std::vector<std::vector<double>>& ys, const std::vector<curve_style>& styles,
                const std::string& xtitle, const std::string& ytitle, std::optional<double> mark,
                bool percent = false)
{
    double step = 10;
    if (percent) {
        f.ymin = 0;
        f.ymax = 100;
    } else {
        value_range(ys, f.ymin, f.ymax, step);
    }
    axes(p, f, nice_step(f.xmax - f.xmin), step, xtitle, ytitle);
    if (mark)
        marker(p, f, *mark);
    for (std::size_t c = 0; c < ys.size(); ++c)
        sorted_curve(p, f, xs, ys[c], styles[c]);
    if (styles.size() > 1)
        legend(p, f, styles.data(), static_cast<int>(styles.size()), 0.03,
               (8.0 + 11.0 * (styles.size() - 1)) / f.h);
}

std::vector<const point_result*> all_points(const sweep_result& s)
{
    std::vector<const point_result*> pts;
    for (const point_result& r : s.points)
        pts.push_back(&r);
    return pts;
}

std::vector<double> name_values(const std::vector<const point_result*>& pts, std::size_t k)
{
    std::vector<double> xs;
    for (const point_result* r : pts)
        xs.push_back(r->values[k]);
    return xs;
}

void one_name(page& p, const sweep_result& s)
{
    std::vector<const point_result*> pts = all_points(s);
    std::vector<double> xs = name_values(pts, 0);
    struct drawn {
        const panel_group* group;
        std::vector<std::vector<double>> ys;
        std::vector<curve_style> styles;
    };
    std::vector<drawn> panels;
    bool every_row = column_of(s, "spillover") || column_of(s, "band_min");
    for (const panel_group& g : panel_groups) {
        if (g.best_f_over_d && every_row)
            continue;
        drawn d{&g, {}, {}};
        for (const char* key : g.keys) {
            const metric_column* c = key ? column_of(s, key) : nullptr;
            if (!c)
                continue;
            std::vector<double> v = shown_values(*c, pts);
            if (!any_finite(v))
                continue;
            d.ys.push_back(v);
            d.styles.push_back(style_of(key));
        }
        if (!d.ys.empty())
            panels.push_back(d);
    }
    auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
    std::optional<double> mark;
    if (s.best)
        mark = s.points[*s.best].values[0];
    int all = 0, from = 0;
    for (const drawn& d : panels)
        all += d.group->height;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const panel_group& g = *panels[i].group;
        frame f = panel_frame(from, from + g.height, all, static_cast<int>(i),
                              static_cast<int>(panels.size()), *lo, *hi);
        from += g.height;
        line_panel(p, f, xs, panels[i].ys, panels[i].styles, s.names.names[0].name, g.title, mark,
                   g.percent);
    }
}

// Cell edges around sorted distinct values: halfway between neighbours.
std::vector<double> cell_edges(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    std::vector<double> e;
    double half = v.size() > 1 ? (v[1] - v[0]) / 2 : 0.5;
    e.push_back(v[0] - half);
    for (std::size_t i = 1; i < v.size(); ++i)
        e.push_back((v[i - 1] + v[i]) / 2);
    half = v.size() > 1 ? (v.back() - v[v.size() - 2]) / 2 : 0.5;
    e.push_back(v.back() + half);
    return e;
}

std::size_t cell_of(const std::vector<double>& edges, double v)
{
    std::size_t i = 0;
    while (i + 2 < edges.size() && v > edges[i + 1])
        ++i;
    return i;
}

// A colour from blue through green to red as t goes from 0 to 1.
std::string ramp(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    double r = std::clamp(2 * t - 0.5, 0.0, 1.0), g = 1 - std::fabs(2 * t - 1) * 0.8,
           b = std::clamp(1.5 - 2 * t, 0.0, 1.0);
    return fixed_text(r, 3) + " " + fixed_text(g, 3) + " " + fixed_text(b, 3);
}

void two_names(page& p, const sweep_result& s)
{
    const metric_column* goal = column_of(s, s.goal->key);
    std::vector<const point_result*> pts = all_points(s);
    std::vector<double> gv = goal ? shown_values(*goal, pts) : std::vector<double>(pts.size(), NAN);
    std::vector<double> ex = cell_edges(s.names.names[0].values),
                        ey = cell_edges(s.names.names[1].values);
    frame f{80, 200, 400, 540, ex.front(), ex.back(), ey.front(), ey.back()};
    double lo = INFINITY, hi = -INFINITY;
    for (double v : gv)
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    p.line("/cell {rectfill} bind def");
    std::string labels;
    p.line("/best {gsave translate 0 setgray 1.5 setlinewidth newpath 0 0 7 0 360 arc "
           "closepath stroke -10 0 m 10 0 l s 0 -10 m 0 10 l s grestore} bind def");
    for (std::size_t i = 0; i < pts.size(); ++i) {
        std::size_t cx = cell_of(ex, pts[i]->values[0]), cy = cell_of(ey, pts[i]->values[1]);
        double x0 = f.x(ex[cx]), x1 = f.x(ex[cx + 1]), y0 = f.y(ey[cy]), y1 = f.y(ey[cy + 1]);
        std::string colour = std::isfinite(gv[i])
                                 ? ramp(hi > lo ? (gv[i] - lo) / (hi - lo) : 0.5)
                                 : std::string("0.85 0.85 0.85");
        p.line(colour + " setrgbcolor " + num(x0) + " " + num(y0) + " " + num(x1 - x0) + " " +
               num(y1 - y0) + " cell");
        if (x1 - x0 >= 30 && y1 - y0 >= 12 && std::isfinite(gv[i]))
            labels += num((x0 + x1) / 2) + " " + num((y0 + y1) / 2 - 2.5) + " m " +
                      ps_literal(fixed_text(gv[i], goal->format.table_decimals)) + " ct\n";
    }
    axes(p, f, nice_step(f.xmax - f.xmin), nice_step(f.ymax - f.ymin), s.names.names[0].name,
         s.names.names[1].name);
    p.line("0 setgray 7 F");
    p.text += labels;
    if (s.best) {
        const point_result& b = s.points[*s.best];
        p.line(num(f.x(b.values[0])) + " " + num(f.y(b.values[1])) + " best");
    }
    // The colour scale.
    if (hi >= lo) {
        const int steps = 40;
        for (int k = 0; k < steps; ++k)
            p.line(ramp((k + 0.5) / steps) + " setrgbcolor 505 " + num(200 + 540.0 * k / steps) +
                   " 16 " + num(540.0 / steps + 0.3) + " rectfill");
        p.line("0 setgray 0.6 setlinewidth 505 200 16 540 rectstroke 8 F");
        int d = goal ? goal->format.table_decimals : 2;
        p.line("525 197 m " + ps_literal(fixed_text(lo, d)) + " show");
        p.line("525 737 m " + ps_literal(fixed_text(hi, d)) + " show");
        p.line("gsave 545 470 translate 90 rotate 0 0 m " +
               ps_literal(std::string(s.goal->words) + " (" + s.goal->unit + ")") +
               " ct grestore");
    }
    p.line("0 setgray 9 F 297.5 150 m " +
           ps_literal("Grey: points that failed. Circle: the best point.") + " ct");
}

void many_names(page& p, const sweep_result& s)
{
    const metric_column* goal = column_of(s, s.goal->key);
    if (!goal || !s.best)
        return;
    const point_result& best = s.points[*s.best];
    int n = static_cast<int>(s.names.names.size());
    for (int k = 0; k < n; ++k) {
        std::vector<const point_result*> line;
        for (const point_result& r : s.points) {
            bool through = true;
            for (int j = 0; j < n; ++j)
                through = through && (j == k || r.values[j] == best.values[j]);
            if (through)
                line.push_back(&r);
        }
        std::vector<double> xs = name_values(line, k);
        auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
        line_panel(p, panel_frame(k, n, *lo, *hi), xs, {shown_values(*goal, line)}, {goal_style},
                   s.names.names[k].name,
                   std::string(s.goal->words) + " (" + s.goal->unit + ")", best.values[k]);
    }
}

}  // namespace

std::string sweep_plot_text(const sweep_result& s)
{
    page p;
    p.text = page_prolog("feedsweep");
    p.line("0 setgray 14 F 297.5 808 m " + ps_literal(s.model) + " ct");
    std::string summary =
        s.best ? "Best: " + goal_line(s, s.points[*s.best]) : std::string("No point gave a result");
    p.line("9 F 297.5 792 m " + ps_literal(summary) + " ct");
    if (!s.points.empty()) {
        if (s.names.names.size() == 1)
            one_name(p, s);
        else if (s.names.names.size() == 2)
            two_names(p, s);
        else
            many_names(p, s);
    }
    p.line("showpage");
    p.line("%%EOF");
    return p.text;
}
