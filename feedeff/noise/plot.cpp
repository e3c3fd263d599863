/*
 * Draws the noise page as PostScript: temperatures and G/T against elevation, and for a
 * prime-focus dish also G/T and aperture efficiency against f/D. The two page functions write the
 * prolog and title, then the heading, whose returned height limits the top panel, and then the
 * panels from the top down. A panel with a single point prints its values in a box, as one point
 * makes no curve. The block must hold at least one elevation.
 */
#include "feedeff/noise/plot.h"

#include <algorithm>

#include "chart/page.h"
#include "feedeff/plot.h"
#include "model/fixed_text.h"
#include "chart/heading.h"
#include "dish/lengths.h"
#include "feedeff/best_text.h"

namespace {

// The order is that of t[0] to t[3] in temperature_panel, which picks the style by index; change
// both together.
const curve_style temperature_styles[4] = {
    {"Antenna temperature T_A", "0 0 0", "[]", 1.8},
    {"Spillover on the ground", "0.6 0.4 0", "[6 2]", 1.2},
    {"Spillover on the sky", "0 0 0.8", "[2 2]", 1.2},
    {"Reflected to the sky", "0 0.55 0", "[4 4]", 1.2},
};

// Shared by the elevation and the f/D panel, so G/T looks the same in both.
const curve_style g_over_t_style = {"G/T", "0.8 0 0", "[]", 1.8};
const curve_style aperture_style = {"Aperture efficiency", "0 0 0", "[]", 1.8};

using block_list = std::vector<elevation_noise>;

std::vector<double> elevations(const block_list& n)
{
    std::vector<double> el;
    for (const elevation_noise& e : n)
        el.push_back(e.elevation);
    return el;
}

// Searches for the smallest and largest elevation, so the list need not be sorted for the axis. An
// empty list would dereference the end iterator.
frame elevation_frame(frame f, const block_list& n)
{
    const std::vector<double> el = elevations(n);
    return scaled(f, *std::min_element(el.begin(), el.end()), *std::max_element(el.begin(), el.end()));
}

// Splits the block into four series, T_A first and then its three listed parts, and draws them on
// one pair of axes.
void temperature_panel(page& p, const block_list& n, frame f)
{
    std::vector<double> t[4];
    for (const elevation_noise& e : n) {
        t[0].push_back(e.noise.t_ant);
        t[1].push_back(e.noise.t_spill_ground);
        t[2].push_back(e.noise.t_spill_sky);
        t[3].push_back(e.noise.t_main);
    }
    if (n.size() == 1) {
        value_box(p, f,
                  {"At elevation " + fixed_text(n[0].elevation, 1) + " degrees:",
                   "T_A " + fixed_text(t[0][0], 2) + " K: spillover on the ground " +
                       fixed_text(t[1][0], 2) + " K, on the sky " + fixed_text(t[2][0], 2) +
                       " K,",
                   "reflected to the sky " + fixed_text(t[3][0], 2) + " K"});
        return;
    }
    // The vertical range comes from T_A and zero alone. The other three curves are not looked at,
    // so the scale relies on none of them exceeding T_A.
    std::vector<double> all = t[0];
    all.push_back(0);
    f = fitted(elevation_frame(f, n), all);
    f.ymin = std::max(f.ymin, 0.0);  // no temperature is below zero
    axes(p, f, tick_step(f.xmax - f.xmin), tick_step(f.ymax - f.ymin), "Elevation (degrees)",
         "Temperature (K)");
    for (int c = 0; c < 4; ++c)
        curve(p, f, elevations(n), t[c], temperature_styles[c]);
    placed_legend(p, f, temperature_styles, 4);
}

// Unlike the temperatures, G/T in dB may be negative, so its range is fitted to the values alone,
// with no zero added.
void elevation_g_over_t_panel(page& p, const block_list& n, frame f)
{
    std::vector<double> g;
    for (const elevation_noise& e : n)
        g.push_back(e.g_over_t_db);
    if (n.size() == 1) {
        value_box(p, f, {"G/T " + fixed_text(g[0], 2) + " dB/K at elevation " +
                         fixed_text(n[0].elevation, 1) + " degrees"});
        return;
    }
    f = fitted(elevation_frame(f, n), g);
    axes(p, f, tick_step(f.xmax - f.xmin), tick_step(f.ymax - f.ymin), "Elevation (degrees)",
         "G/T (dB/K)");
    curve(p, f, elevations(n), g, g_over_t_style);
}

// The values against f/D, in any order, the best marked.
void f_over_d_panel(page& p, frame f, const std::vector<double>& fd, const std::vector<double>& y,
                    double best, const curve_style& st, const std::string& ytitle,
                    const std::string& unit)
{
    // One row gives no range of f/D to draw, so the axis title serves as the label of the value.
    if (fd.size() == 1) {
        value_box(p, f, {ytitle + ":", fixed_text(y[0], 2) + " " + unit + " at f/D " +
                                           fixed_text(fd[0], 4)});
        return;
    }
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < fd.size() && i < y.size(); ++i)
        points.push_back({fd[i], y[i]});
    // Sorting the pairs keeps each value with its f/D and lets the curve run from left to right:
    // rows given as 0.5, 0.3, 0.4 are drawn as 0.3, 0.4, 0.5.
    std::sort(points.begin(), points.end());
    std::vector<double> xs, ys;
    for (const auto& [x, v] : points) {
        xs.push_back(x);
        ys.push_back(v);
    }
    // After the sort the first and last x are the smallest and largest.
    f = fitted(scaled(f, xs.front(), xs.back()), ys);
    axes(p, f, tick_step(f.xmax - f.xmin), tick_step(f.ymax - f.ymin), "f/D", ytitle);
    marker(p, f, best);
    curve(p, f, xs, ys, st);
}

}  // namespace

// Puts "-noise" before the extension: "out/plot.ps" gives "out/plot-noise.ps".
std::string noise_plot_path(const std::string& plot_path)
{
    const std::string::size_type slash = plot_path.find_last_of('/');
    const std::string::size_type dot = plot_path.find_last_of('.');
    // The suffix goes at the end when the file name has no extension: no dot at all, a dot only in
    // a directory ("run.d/plot" gives "run.d/plot-noise"), or a dot that starts the name (".plot"
    // gives ".plot-noise").
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return plot_path + "-noise";
    return plot_path.substr(0, dot) + "-noise" + plot_path.substr(dot);
}

// Puts the caller's lines first in the heading and the temperatures last. There are no f/D panels,
// so the two elevation panels share the page.
std::string offset_noise_plot_text(const noise_setup& setup, const std::vector<elevation_noise>& block,
                                   const std::vector<std::string>& about, const std::string& title)
{
    page p;
    p.text = page_prolog("feedeff");
    p.line(title_line(title));
    std::vector<std::string> parts = about;
    parts.push_back("The offset dish: T_ground " + fixed_text(setup.temperatures.t_ground, 2) +
                    " K, T_sky " + fixed_text(setup.temperatures.t_sky, 2) + " K, T_rx " +
                    fixed_text(setup.t_rx, 2) + " K");
    const double top = heading(p, parts, 792);
    // The frame reaches up to 480 + 260 = 740, where a long heading could run into it; under fits
    // it to the height the heading left.
    temperature_panel(p, block, under(frame{80, 480, 460, 260, 0, 1, 0, 1}, top));
    elevation_g_over_t_panel(p, block, frame{80, 120, 460, 260, 0, 1, 0, 1});
    p.line("showpage");
    p.line("%%EOF");
    return p.text;
}

// Sets two best rows side by side: n.best for G/T and a.best for gain, the latter with its own G/T
// from best_gain_noise.
std::string noise_plot_text(const feed_analysis& a, const noise_setup& setup,
                            const noise_report& n, const page_facts& facts,
                            const std::string& title)
{
    page p;
    p.text = page_prolog("feedeff");
    p.line(title_line(title));
    std::string summary = "T_ground " + fixed_text(setup.temperatures.t_ground, 2) + " K, T_sky " +
                          fixed_text(setup.temperatures.t_sky, 2) + " K, T_rx " +
                          fixed_text(setup.t_rx, 2) + " K. Best for G/T: f/D " +
                          fixed_text(n.best.f_over_d, 4) + ", G/T " +
                          fixed_text(n.best_noise.g_over_t_db, 2) + " dB/K; for gain: f/D " +
                          fixed_text(a.best.f_over_d, 4) + ", G/T " +
                          fixed_text(n.best_gain_noise.g_over_t_db, 2) + " dB/K";
    // Built from what is known: the frequency, the gain, both or neither. With no frequency the
    // text starts with "Gain "; with one, ", gain " continues the line.
    std::string gain = a.freq_mhz ? mhz_text(*a.freq_mhz) + " MHz" : "";
    if (a.best.gain_dbi)
        gain += (gain.empty() ? "Gain " : ", gain ") + fixed_text(*a.best.gain_dbi, 2) +
                " dBi at f/D " + fixed_text(a.best.f_over_d, 4) + ", " + best_position_text(a);
    const double top = heading(p, {gain, summary, input_line(facts, a), facts.dish}, 792);
    temperature_panel(p, n.block, under(frame{80, 560, 460, 200, 0, 1, 0, 1}, top));
    elevation_g_over_t_panel(p, n.block, frame{80, 330, 460, 170, 0, 1, 0, 1});
    std::vector<double> fd, g, aperture;
    // n.rows is indexed by the rows of a, so the report must come from this same analysis, with
    // one noise row for each of its rows in the same order.
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        fd.push_back(a.rows[i].f_over_d);
        g.push_back(n.rows[i].g_over_t_db);
        // The efficiency is held as a fraction and drawn in percent: 0.55 becomes 55.
        aperture.push_back(100 * a.rows[i].aperture);
    }
    // This panel marks the best f/D for G/T and the next one the best for gain, so the two markers
    // can stand at different places.
    f_over_d_panel(p, frame{80, 70, 200, 190, 0, 1, 0, 1}, fd, g, n.best.f_over_d, g_over_t_style,
                   n.block.size() > 1 ? "G/T of the mean T_A (dB/K)" : "G/T (dB/K)", "dB/K");
    f_over_d_panel(p, frame{350, 70, 200, 190, 0, 1, 0, 1}, fd, aperture, a.best.f_over_d,
                   aperture_style, "Aperture efficiency (%)", "%");
    // showpage makes a PostScript interpreter put out the page; it must come after the last panel.
    p.line("showpage");
    p.line("%%EOF");
    return p.text;
}
