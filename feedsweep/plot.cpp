/*
 * Draws the result of a sweep as one page of PostScript text. sweep_plot_text writes the heading
 * lines and picks the drawing by how many names take more than one value: panels of curves against
 * one name, a colour map over two, or the goal along lines through the best point for more.
 * Metrics are looked up by their text key, both in the sweep's columns and in the tables of styles
 * and panels, and a panel without columns in the sweep is left out. The parts are appended to one
 * page in drawing order, so what comes later covers what came before.
 */
#include "feedsweep/plot.h"

#include <algorithm>
#include <charconv>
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

// Legend name, RGB colour, dash pattern and line width for each metric's curve. style_of searches
// by key, so the order is free; a key that is missing here gets goal_style, whose legend name is
// empty.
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
    // Places not filled are null pointers, which one_name skips.
    const char* keys[6];
    int height;       // in shares of the page
    bool percent;     // to 105 at most, when no value is above 100
    bool best_f_over_d;  // only where each point has its best f/D
};

// A group with nothing to draw takes no room, since one_name adds up the heights of the panels it
// draws only. An entry added here therefore changes only the plots of sweeps that have one of its
// columns.
const panel_group panel_groups[] = {
    {"Aperture efficiency (%)", {"aperture"}, 1, true, false},
    {"Efficiency (%)", {"spillover", "taper", "polarization", "phase", "blockage"}, 1, true, false},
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

// Heights in PostScript units from the bottom of the page. The lowest heading line of
// sweep_plot_text is at 770, so a higher page_top would bring the panels into it.
constexpr double page_top = 755, page_bottom = 60, panel_gap = 42;

// Also the fallback of style_of. The empty name does not show on a panel of one curve, as
// line_panel draws a legend only for two or more.
const curve_style goal_style = {"", "0 0 0", "[]", 1.6};

// Gives null when the sweep lacks the metric, which callers have to test. The pointer goes into
// s.columns and is good only while that vector is unchanged.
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
        // NaN holds the place of a missing value, so that index i stays point i for the x values
        // and the colours.
        v.push_back(x ? *x * c.format.table_scale : NAN);
    }
    return v;
}

// False means that a column has nothing to draw. one_name uses it to keep such a column from
// value_range, which needs at least one finite value.
bool any_finite(const std::vector<double>& v)
{
    return std::any_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// lo..hi of the values with a tenth of their spread either side, widened
// to whole steps, never empty.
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
    // A spread below a thousandth of the values' size is drawn flat.
    double size = std::max({1.0, std::fabs(lo), std::fabs(hi)});
    // Values from 40 to 60 get a pad of 1 on each side, so 39 to 61 before rounding. Values all at
    // 50 have no spread and get 5% of their size, 2.5, and values all at 0 get 0.05. The pad is
    // thus above 0, and nice_step gets a width above 0.
    double pad = hi - lo > 1e-3 * size ? (hi - lo) * 0.05 : std::max(std::fabs(lo) * 0.05, 0.05);
    // Noted before lo is moved, because the pad and the rounding can take it below 0.
    bool positive = lo >= 0;
    step = nice_step(hi - lo + 2 * pad);
    // Rounded outwards to multiples of the step: with a step of 5, 39 to 61 becomes 35 to 65.
    lo = std::floor((lo - pad) / step) * step;
    hi = std::ceil((hi + pad) / step) * step;
    // An axis for values that are never negative does not start below 0.
    if (positive && lo < 0)
        lo = 0;
}

// The frames leave the page's right edge to the legends.
constexpr double frame_left = 80, frame_width = 380, legend_left = 472;

// Panel index of panels, taking the shares from..to of all, top down.
frame panel_frame(int from, int to, int all, int index, int panels, double xmin, double xmax)
{
    // The height of one share, after the gaps between panels are taken off. For two panels of 1
    // and 2 shares it is (755 - 60 - 42) / 3 = 217.67. The upper one then starts at 755 - 217.67 =
    // 537.33, and the lower at 755 - 653 - 42 = 60, which is page_bottom.
    double share = (page_top - page_bottom - panel_gap * (panels - 1)) / all;
    double y0 = page_top - to * share - index * panel_gap;
    double h = (to - from) * share;
    // A single x value would give a frame of no width and a division by zero in scaling, so it is
    // put in the middle of a range of 1.
    if (!(xmax > xmin)) {
        xmin -= 0.5;
        xmax += 0.5;
    }
    // The y range 0 to 1 only holds the place; line_panel replaces it with the range of its
    // curves.
    return frame{frame_left, y0, frame_width, h, xmin, xmax, 0, 1};
}

// Panels of equal height: each takes one share, and there are as many shares as panels.
frame panel_frame(int index, int count, double xmin, double xmax)
{
    return panel_frame(index, index + 1, count, index, count, xmin, xmax);
}

// Curves of y against x sorted by x.
void sorted_curve(page& p, const frame& f, std::vector<double> xs, std::vector<double> ys,
                  const curve_style& st)
{
    // Sorts indices instead of the values, so that each y stays with its x. The points may come in
    // any order of x, as --vary takes a free list such as 3,1,2, and unsorted the line would run
    // back and forth. The sort is stable, so points of equal x keep their order.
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

// The curves against x in the frame, scaled to their values; the legend
// right of the frame, clear of every curve.
void line_panel(page& p, frame f, const std::vector<double>& xs,
                const std::vector<std::vector<double>>& ys, const std::vector<curve_style>& styles,
                const std::string& xtitle, const std::string& ytitle, std::optional<double> mark,
                bool percent = false)
{
    double step = 10;
    // f is the function's own copy, so setting its y range leaves the caller's frame alone.
    value_range(ys, f.ymin, f.ymax, step);
    bool over = false;
    // NaN compares false and so does not count as above 100.
    for (const std::vector<double>& c : ys)
        over = over || std::any_of(c.begin(), c.end(), [](double v) { return v > 100; });
    // Percentages that reach 98 could get an axis to 110 by the pad and the rounding; the cap at
    // 105 keeps 100 near the top. With a value above 100 the full axis stays, so that no curve is
    // cut.
    if (percent && !over && f.ymax > 105)
        f.ymax = 105;
    axes(p, f, nice_step(f.xmax - f.xmin), step, xtitle, ytitle);
    if (mark)
        marker(p, f, *mark);
    // Drawn after the axes and the marker, and so on top of them. styles must have an entry for
    // every curve in ys.
    for (std::size_t c = 0; c < ys.size(); ++c)
        sorted_curve(p, f, xs, ys[c], styles[c]);
    // The legend's place is given in fractions of the frame: (472 - 80) / 380 is about 1.03, just
    // beyond the right edge, and the height is 8 units below the top.
    if (styles.size() > 1)
        legend(p, f, styles.data(), static_cast<int>(styles.size()),
               (legend_left - f.x0) / f.w, (f.h - 8.0) / f.h);
}

// The pointers go into s.points, so the result must not change while they are used.
std::vector<const point_result*> all_points(const sweep_result& s)
{
    std::vector<const point_result*> pts;
    for (const point_result& r : s.points)
        pts.push_back(&r);
    return pts;
}

// k is the place of the name in the grid, which is also its place in each point's values.
std::vector<double> name_values(const std::vector<const point_result*>& pts, std::size_t k)
{
    std::vector<double> xs;
    for (const point_result* r : pts)
        xs.push_back(r->values[k]);
    return xs;
}

// The names of more than one value, in their order.
std::vector<std::size_t> varying_names(const grid& g)
{
    std::vector<std::size_t> k;
    for (std::size_t i = 0; i < g.names.size(); ++i) {
        const std::vector<double>& v = g.names[i].values;
        // Compares values and does not count them, so NAME=5,5 is a fixed name. For an empty list
        // the test never runs and v[0] is not read.
        if (std::any_of(v.begin(), v.end(), [&](double x) { return x != v[0]; }))
            k.push_back(i);
    }
    return k;
}

// Draws one panel for each group that has something to show, all against name k. It works in two
// passes: the panels are gathered first, because the height of a share depends on how many there
// are and how tall. s.points must not be empty, which sweep_plot_text makes sure of.
void one_name(page& p, const sweep_result& s, std::size_t k)
{
    std::vector<const point_result*> pts = all_points(s);
    std::vector<double> xs = name_values(pts, k);
    struct drawn {
        const panel_group* group;
        std::vector<std::vector<double>> ys;
        std::vector<curve_style> styles;
    };
    std::vector<drawn> panels;
    // A sweep with either of these columns gets no panel of the best f/D.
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
            // A column without a single value is dropped together with its style, so ys and styles
            // keep the same length.
            if (!any_finite(v))
                continue;
            d.ys.push_back(v);
            d.styles.push_back(style_of(key));
        }
        if (!d.ys.empty())
            panels.push_back(d);
    }
    // lo and hi are iterators into xs, which therefore must be neither empty nor changed before
    // the loop below.
    auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
    std::optional<double> mark;
    if (s.best)
        mark = s.points[*s.best].values[k];
    int all = 0, from = 0;
    for (const drawn& d : panels)
        all += d.group->height;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const panel_group& g = *panels[i].group;
        frame f = panel_frame(from, from + g.height, all, static_cast<int>(i),
                              static_cast<int>(panels.size()), *lo, *hi);
        // from counts shares and not panels, so a panel of height 2 moves the next one down by
        // two.
        from += g.height;
        line_panel(p, f, xs, panels[i].ys, panels[i].styles, s.names.names[k].name, g.title,
                   mark, g.percent);
    }
}

// Cell edges around sorted distinct values: halfway between neighbours.
std::vector<double> cell_edges(std::vector<double> v)
{
    // Sorting and removing duplicates first makes the edges rise strictly, so no cell has zero
    // width. n distinct values give n + 1 edges: 1, 2, 4 give 0.5, 1.5, 3, 5.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    std::vector<double> e;
    // The outer cells reach as far outwards as to the middle of the gap next to them. A single
    // value has no gap and gets a cell of width 1. v must not be empty.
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
    // Stops at the last cell, so i + 1 is still a valid edge for the caller. With edges 0.5, 1.5,
    // 3, 5 the value 2 passes 1.5 but not 3 and gives cell 1.
    while (i + 2 < edges.size() && v > edges[i + 1])
        ++i;
    return i;
}

struct rgb {
    double r, g, b;
};

// A colour from blue through green to red as t goes from 0 to 1.
rgb ramp(double t)
{
    // t = 0 gives (0, 0.2, 1), t = 0.5 gives (0.5, 1, 0.5) and t = 1 gives (1, 0.2, 0). The clamp
    // keeps t outside 0 to 1 at the end colours.
    t = std::clamp(t, 0.0, 1.0);
    return {std::clamp(2 * t - 0.5, 0.0, 1.0), 1 - std::fabs(2 * t - 1) * 0.8,
            std::clamp(1.5 - 2 * t, 0.0, 1.0)};
}

std::string colour_text(const rgb& c)
{
    return fixed_text(c.r, 3) + " " + fixed_text(c.g, 3) + " " + fixed_text(c.b, 3);
}

// The relative luminance of an sRGB colour.
double luminance(const rgb& c)
{
    // Undoes the sRGB transfer curve, as the weights below hold for linear light.
    auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// Black or white, whichever stands out more against the colour: at
// least 4.58:1 for any colour.
const char* label_grey(const rgb& c)
{
    double l = luminance(c);
    // Compares the contrast ratio with black, on the left, to that with white. The blue end of the
    // ramp has a luminance of about 0.10: about 2.9 against black and 7.2 against white, so its
    // label is white. The red end, at about 0.24, gets black.
    return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? "0" : "1";
}

// The distinct values of a name, sorted, and every how many a tick goes.
std::vector<double> distinct(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// Ticks at the cells' values below and left of the map; at most about
// twelve labels, every n-th value.
void cell_ticks(page& p, const frame& f, const std::vector<double>& xs,
                const std::vector<double>& ys, const std::string& xtitle,
                const std::string& ytitle)
{
    p.line("0 setgray [] 0 setdash 0.6 setlinewidth");
    p.line(num(f.x0) + " " + num(f.y0) + " " + num(f.w) + " " + num(f.h) + " rectstroke");
    // The labels are gathered and written after the loops, so that the font is set once for all of
    // them.
    std::string labels;
    // 11 values are all labelled, 12 give every second one and 24 every third. Each value keeps
    // its tick even without a label.
    std::size_t every = xs.size() / 12 + 1;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        double x = f.x(xs[i]);
        p.line(num(x) + " " + num(f.y0) + " m " + num(x) + " " + num(f.y0 - 4) + " l s");
        if (i % every == 0)
            labels += num(x) + " " + num(f.y0 - 13) + " m " + ps_literal(short_text(xs[i])) +
                      " ct\n";
    }
    // The labels on this axis lie above each other and need less room, so up to 20 of them fit.
    every = ys.size() / 20 + 1;
    for (std::size_t i = 0; i < ys.size(); ++i) {
        double y = f.y(ys[i]);
        p.line(num(f.x0) + " " + num(y) + " m " + num(f.x0 - 4) + " " + num(y) + " l s");
        if (i % every == 0)
            labels += num(f.x0 - 6) + " " + num(y - 3) + " m " + ps_literal(short_text(ys[i])) +
                      " rt\n";
    }
    p.line("0 setgray 8 F");
    p.text += labels;
    p.line(num(f.x0 + f.w / 2) + " " + num(f.y0 - 26) + " m " + ps_literal(xtitle) + " ct");
    p.line("gsave " + num(f.x0 - 40) + " " + num(f.y0 + f.h / 2) + " translate 90 rotate 0 0 m " +
           ps_literal(ytitle) + " ct grestore");
}

// The search's path from the best point of the grid and its optimum.
void search_path(page& p, const frame& f, const optimum_result& o, std::size_t kx,
                 std::size_t ky)
{
    // The path is kept as text because it is stroked twice. Its points hold one value for each
    // name in the grid's order, so kx and ky pick the two that are drawn.
    std::string path;
    for (std::size_t i = 0; i < o.path.size(); ++i)
        path += num(f.x(o.path[i][kx])) + " " + num(f.y(o.path[i][ky])) + (i ? " l\n" : " m\n");
    // A wide white line under the dashed black one keeps the path visible on any colour of the
    // map. This gsave is closed by the last grestore of the diamond below, so colour, dash and
    // width do not leak into what follows.
    p.line("gsave 1 setgray [] 0 setdash 2.4 setlinewidth");
    p.text += path + "s\n";
    p.line("0 setgray [3 2] 0 setdash 1 setlinewidth");
    p.text += path + "s\n";
    double x = f.x(o.point.values[kx]), y = f.y(o.point.values[ky]);
    p.line("[] 0 setdash newpath " + num(x) + " " + num(y + 6) + " m " + num(x + 6) + " " +
           num(y) + " l " + num(x) + " " + num(y - 6) + " l " + num(x - 6) + " " + num(y) +
           " l closepath gsave 0 setgray fill grestore 1 setgray 1.2 setlinewidth stroke grestore");
}

// Draws the goal as a grid of coloured cells, name kx across and ky up. The order of the steps
// matters: cells first, then ticks, path and ring, and the numbers last. It is meant for exactly
// two varying names, since points that differ in a third would fall on the same cell.
void two_names(page& p, const sweep_result& s, std::size_t kx, std::size_t ky)
{
    const metric_column* goal = column_of(s, s.goal->key);
    std::vector<const point_result*> pts = all_points(s);
    // Without a goal column every value is NaN: the cells turn grey, no label is made and the
    // colour scale is left out. The isfinite test before the label is also what keeps goal from
    // being used when it is null.
    std::vector<double> gv = goal ? shown_values(*goal, pts) : std::vector<double>(pts.size(), NAN);
    std::vector<double> ex = cell_edges(s.names.names[kx].values),
                        ey = cell_edges(s.names.names[ky].values);
    frame f{80, 200, 400, 540, ex.front(), ex.back(), ey.front(), ey.back()};
    double lo = INFINITY, hi = -INFINITY;
    for (double v : gv)
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    p.line("/cell {rectfill} bind def");
    std::string labels;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        std::size_t cx = cell_of(ex, pts[i]->values[kx]), cy = cell_of(ey, pts[i]->values[ky]);
        double x0 = f.x(ex[cx]), x1 = f.x(ex[cx + 1]), y0 = f.y(ey[cy]), y1 = f.y(ey[cy + 1]);
        // When all values are equal there is no spread to divide by, and every cell takes the
        // middle colour.
        rgb colour = std::isfinite(gv[i]) ? ramp(hi > lo ? (gv[i] - lo) / (hi - lo) : 0.5)
                                          : rgb{0.85, 0.85, 0.85};
        p.line(colour_text(colour) + " setrgbcolor " + num(x0) + " " + num(y0) + " " +
               num(x1 - x0) + " " + num(y1 - y0) + " cell");
        // Only cells of at least 30 by 12 units get their number; in smaller ones the texts would
        // run into each other.
        if (x1 - x0 >= 30 && y1 - y0 >= 12 && std::isfinite(gv[i]))
            labels += std::string(label_grey(colour)) + " setgray " + num((x0 + x1) / 2) + " " +
                      num((y0 + y1) / 2 - 2.5) + " m " +
                      ps_literal(fixed_text(gv[i], goal->format.table_decimals)) + " ct\n";
    }
    cell_ticks(p, f, distinct(s.names.names[kx].values), distinct(s.names.names[ky].values),
               s.names.names[kx].name, s.names.names[ky].name);
    if (s.optimum && !s.optimum->path.empty())
        search_path(p, f, *s.optimum, kx, ky);
    if (s.best) {
        // A ring along the best cell's edge, clear of its value.
        const point_result& b = s.points[*s.best];
        std::size_t cx = cell_of(ex, b.values[kx]), cy = cell_of(ey, b.values[ky]);
        double x0 = f.x(ex[cx]), x1 = f.x(ex[cx + 1]), y0 = f.y(ey[cy]), y1 = f.y(ey[cy + 1]);
        // Moved in by 1.5 on each side, half the width of the white stroke, so that the ring stays
        // within its own cell.
        std::string box = num(x0 + 1.5) + " " + num(y0 + 1.5) + " " + num(x1 - x0 - 3) + " " +
                          num(y1 - y0 - 3) + " rectstroke";
        // White and wide first, then black and thin over it, so the ring shows on dark and light
        // cells alike.
        p.line("[] 0 setdash 1 setgray 3 setlinewidth " + box);
        p.line("0 setgray 1.2 setlinewidth " + box);
    }
    // The values last, over the path.
    p.line("7 F");
    p.text += labels;
    // The colour scale.
    if (hi >= lo) {
        const int steps = 40;
        // 40 strips of 13.5 units fill the height of 540, each in the colour of its middle. The
        // extra 0.3 makes neighbours overlap, so no seam shows between them.
        for (int k = 0; k < steps; ++k)
            p.line(colour_text(ramp((k + 0.5) / steps)) + " setrgbcolor 505 " +
                   num(200 + 540.0 * k / steps) + " 16 " + num(540.0 / steps + 0.3) +
                   " rectfill");
        p.line("0 setgray 0.6 setlinewidth 505 200 16 540 rectstroke 8 F");
        int d = goal ? goal->format.table_decimals : 2;
        p.line("525 197 m " + ps_literal(fixed_text(lo, d)) + " show");
        p.line("525 737 m " + ps_literal(fixed_text(hi, d)) + " show");
        p.line("gsave 545 470 translate 90 rotate 0 0 m " +
               ps_literal(std::string(s.goal->words) + " (" + s.goal->unit + ")") +
               " ct grestore");
    }
    std::string key = "Grey: points that failed. Ringed: the best point.";
    if (s.optimum)
        key += " Dashed: the search's path; diamond: its optimum.";
    p.line("0 setgray 9 F 297.5 150 m " + ps_literal(key) + " ct");
}

// Draws one panel for each varying name, with the goal along the line of grid points that share
// the best point's values in all the other names. Without a goal column or a best point it draws
// nothing, and the page has its heading only.
void many_names(page& p, const sweep_result& s, const std::vector<std::size_t>& names)
{
    const metric_column* goal = column_of(s, s.goal->key);
    if (!goal || !s.best)
        return;
    const point_result& best = s.points[*s.best];
    int n = static_cast<int>(names.size());
    for (int i = 0; i < n; ++i) {
        std::size_t k = names[i];
        std::vector<const point_result*> line;
        for (const point_result& r : s.points) {
            bool through = true;
            // Exact comparison of doubles: a point belongs to the line only if its other values
            // are the very same numbers. The best point always passes, so line has at least one
            // entry for minmax_element below.
            for (std::size_t j = 0; j < r.values.size(); ++j)
                through = through && (j == k || r.values[j] == best.values[j]);
            if (through)
                line.push_back(&r);
        }
        std::vector<double> xs = name_values(line, k);
        auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
        line_panel(p, panel_frame(i, n, *lo, *hi), xs, {shown_values(*goal, line)}, {goal_style},
                   s.names.names[k].name + " (the others at the best point)",
                   std::string(s.goal->words) + " (" + s.goal->unit + ")", best.values[k]);
    }
}

// The goal line with the point's values to six digits, to fit the page.
std::string page_goal_line(const sweep_result& s, const point_result& p)
{
    std::string line = goal_line(s, p), full = point_text(s.names, p.values), brief;
    for (std::size_t k = 0; k < s.names.names.size() && k < p.values.size(); ++k) {
        char buf[32];
        // Six significant digits: 0.123456789 becomes 0.123457. Even with a sign and an exponent
        // such a number is well below 32 characters, so the buffer is large enough.
        auto r = std::to_chars(buf, buf + sizeof buf, p.values[k], std::chars_format::general, 6);
        brief += (k ? ", " : "") + s.names.names[k].name + "=" + std::string(buf, r.ptr);
    }
    // Only the leading list of values is exchanged for the short one. A line that does not begin
    // with that list is returned as it is.
    return line.compare(0, full.size(), full) == 0 ? brief + line.substr(full.size()) : line;
}

// "disc=208": the names of one value.
std::string fixed_names(const sweep_result& s, const std::vector<std::size_t>& varying)
{
    std::string text;
    // Takes the names that varying_names left out. All values of such a name are equal, so the
    // first stands for them; each name must have at least one.
    for (std::size_t k = 0; k < s.names.names.size(); ++k)
        if (std::find(varying.begin(), varying.end(), k) == varying.end())
            text += (text.empty() ? "" : ", ") + s.names.names[k].name + "=" +
                    short_text(s.names.names[k].values[0]);
    return text;
}

}  // namespace

// Returns the whole page as text and writes no file. s.best is an index into s.points and is used
// only when set, so a sweep in which every point failed still gives a page that says so.
std::string sweep_plot_text(const sweep_result& s)
{
    page p;
    p.text = page_prolog("feedsweep");
    p.line(title_line(s.title));
    std::string summary =
        s.best ? "Best: " + page_goal_line(s, s.points[*s.best]) : std::string("No point gave a result");
    const std::vector<std::size_t> varying = varying_names(s.names);
    const std::string fixed = fixed_names(s, varying);
    p.line("0 setgray 9 F 297.5 792 m " + ps_literal(summary) + " ct");
    if (s.optimum)
        p.line("297.5 781 m " + ps_literal("Optimum: " + page_goal_line(s, s.optimum->point)) + " ct");
    // The line for the optimum stands at 781 when there is one, and the fixed names then move down
    // to 770.
    if (!fixed.empty())
        p.line("297.5 " + std::string(s.optimum ? "770" : "781") + " m " +
               ps_literal("Fixed: " + fixed) + " ct");
    // one_name and many_names need at least one point, and with no varying name there is no axis
    // to draw against; the page then has its heading only.
    if (!s.points.empty() && !varying.empty()) {
        if (varying.size() == 1)
            one_name(p, s, varying[0]);
        else if (varying.size() == 2)
            two_names(p, s, varying[0], varying[1]);
        else
            many_names(p, s, varying);
    }
    p.line("showpage");
    p.line("%%EOF");
    return p.text;
}
