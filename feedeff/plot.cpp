#include "feedeff/plot.h"

#include <algorithm>
#include <cmath>

#include "chart/feed_panels.h"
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
    std::vector<efficiency_row> rows = a.rows;
    std::sort(rows.begin(), rows.end(),
              [](const efficiency_row& x, const efficiency_row& y) {
                  return x.f_over_d < y.f_over_d;
              });
    std::vector<double> fd, eff[6];
    for (const efficiency_row& r : rows) {
        fd.push_back(r.f_over_d);
        for (int c = 0; c < 6; ++c)
            eff[c].push_back(100.0 * column_named(efficiency_curves[c]).value(r).value_or(0.0));
    }
    f = scaled(f, fd.front(), fd.back());
    axes(p, f, nice_step(f.xmax - f.xmin), 10, "f/D", "Efficiency (%)");
    marker(p, f, a.best.f_over_d);
    for (int c = 0; c < 6; ++c)
        curve(p, f, fd, eff[c], efficiency_styles[c]);
    legend(p, f, efficiency_styles, 6, 0.03, 0.36);
}

void sweep_panel(page& p, const feed_analysis& a, frame f)
{
    position_panel(p, a.z, a.aperture, a.best.phase_center,
                   "Feed position, toward the dish (wavelengths), at f/D " +
                       fixed_text(a.best.f_over_d, 4),
                   f);
}

}  // namespace

std::string plot_text(const feed_analysis& a, const std::string& title)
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
    p.line("9 F 297.5 792 m " + ps_literal(summary) + " ct");
    const std::string input = input_summary(a);
    if (!input.empty())
        p.line("297.5 780 m " + ps_literal(input) + " ct");
    pattern_panel(p, a.fields, frame{80, 560, 460, 200, 0, 180, db_bottom, 0});
    efficiency_panel(p, a, frame{80, 320, 460, 190, 0, 1, 0, 100});
    sweep_panel(p, a, frame{80, 70, 460, 190, 0, 1, 0, 100});
    p.line("showpage");
    p.line("%%EOF");
    return p.text;
}
