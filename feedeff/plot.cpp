/*
 * Builds the one-page EPS report as text, in memory, from a finished analysis. plot_text starts
 * the page with the prolog, stacks a heading and three panels down it and closes it with showpage;
 * the panel helpers append to the same page, so the order of calls is the order of drawing. The
 * analysis must have been made with its position sweep, which the lowest panel plots.
 */
#include "feedeff/plot.h"

#include <algorithm>
#include <cmath>

#include "chart/feed_panels.h"
#include "chart/heading.h"
#include "chart/page.h"
#include "chart/title_text.h"
#include "cli/columns.h"
#include "dish/analysis.h"
#include "dish/lengths.h"
#include "feedeff/best_text.h"
#include "feedeff/formats.h"
#include "model/fixed_text.h"

namespace {

void efficiency_panel(page& p, const feed_analysis& a, frame f)
{
    // Sorted as a copy, since curves are drawn through the points in the order given and the
    // analysis is const. At least one row is needed.
    std::vector<efficiency_row> rows = a.rows;
    std::sort(rows.begin(), rows.end(),
              [](const efficiency_row& x, const efficiency_row& y) {
                  return x.f_over_d < y.f_over_d;
              });
    std::vector<double> fd, eff[6];
    for (const efficiency_row& r : rows) {
        fd.push_back(r.f_over_d);
        // Fractions become percent, 0.6717 to 67.17; a figure the row lacks is drawn as 0, which
        // keeps each curve as long as fd.
        for (int c = 0; c < 6; ++c)
            eff[c].push_back(100.0 * column_named(efficiency_curves[c]).value(r).value_or(0.0));
    }
    // One row has no f/D range: xmax - xmin would be 0 and the x scale would divide by it, so bars
    // are drawn instead.
    if (rows.size() == 1) {
        double percent[6];
        for (int c = 0; c < 6; ++c)
            percent[c] = eff[c][0];
        value_bars(p, f, efficiency_styles, percent, 6,
                   "Efficiency (%) at f/D " + fixed_text(fd[0], 4));
        return;
    }
    f = scaled(f, fd.front(), fd.back());
    axes(p, f, tick_step(f.xmax - f.xmin), 10, "f/D", "Efficiency (%)");
    marker(p, f, a.best.f_over_d);
    for (int c = 0; c < 6; ++c)
        curve(p, f, fd, eff[c], efficiency_styles[c]);
    placed_legend(p, f, efficiency_styles, 6);
}

void sweep_panel(page& p, const feed_analysis& a, frame f)
{
    position_panel(p, a.z, a.aperture, a.best.phase_center,
                   "Feed position, toward the dish (wavelengths), at f/D " +
                       fixed_text(a.best.f_over_d, 4),
                   f);
}

}  // namespace

std::string input_line(const page_facts& facts, const feed_analysis& a)
{
    const std::string kind = input_summary(a);
    return facts.input + (kind.empty() ? "" : ": " + kind);
}

std::string plot_text(const feed_analysis& a, const page_facts& facts, const std::string& title)
{
    page p;
    p.text = page_prolog("feedeff");
    p.line(title_line(title));
    const efficiency_row& best = a.best;
    std::string summary = "Best: f/D " + fixed_text(best.f_over_d, 4) + ", half-angle " +
                          fixed_text(best.half_angle, 2) + " degrees, aperture efficiency " +
                          fixed_text(100.0 * best.aperture, 2) + " %";
    if (best.gain_dbi)
        summary += ", gain " + fixed_text(*best.gain_dbi, 2) + " dBi";
    summary += ", " + best_position_text(a);
    if (best.frequency_mhz)
        summary = mhz_text(*best.frequency_mhz) + " MHz. " + summary;
    const double top = heading(p, {summary, input_line(facts, a), facts.dish}, 792);
    pattern_panel(p, a.fields, under(frame{80, 560, 460, 200, 0, 180, db_bottom, 0}, top));
    efficiency_panel(p, a, frame{80, 320, 460, 190, 0, 1, 0, 100});
    sweep_panel(p, a, frame{80, 70, 460, 190, 0, 1, 0, 100});
    p.line("showpage");
    p.line("%%EOF");
    return p.text;
}
