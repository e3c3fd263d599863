#include "feedeff/plot.h"

#include <algorithm>
#include <cmath>

#include "feedeff/columns.h"
#include "feedeff/plot_parts.h"
#include "model/fixed_text.h"

namespace {

const curve_style efficiency_styles[6] = {
    {"Spillover", "0 0 0.8", "[6 2]", 1},
    {"Taper", "0 0.55 0", "[2 2]", 1},
    {"Polarisation", "0.8 0 0.8", "[6 2 2 2]", 1},
    {"Phase", "0.8 0 0", "[4 4]", 1},
    {"Blockage", "0.6 0.4 0", "[1 3]", 1},
    {"Aperture", "0 0 0", "[]", 1.8},
};

// The output columns the efficiency curves draw, in the order of
// efficiency_styles.
const char* const efficiency_curves[6] = {"spillover", "taper",    "polarization",
                                          "phase",     "blockage", "aperture"};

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
    marker(p, f, a.rows[a.best].f_over_d);
    for (int c = 0; c < 6; ++c)
        curve(p, f, fd, eff[c], efficiency_styles[c]);
    legend(p, f, efficiency_styles, 6, 0.03, 0.36);
}

}  // namespace

std::string ps_literal(const std::string& text)
{
    std::string out = "(";
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            const char digits[] = {'\\', static_cast<char>('0' + (c >> 6)),
                                   static_cast<char>('0' + ((c >> 3) & 7)),
                                   static_cast<char>('0' + (c & 7))};
            out.append(digits, 4);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + ")";
}

std::string plot_text(const feed_analysis& a, const std::string& title)
{
    page p;
    p.text = plot_prolog;
    p.line("0 setgray 14 F 297.5 808 m " + ps_literal(title) + " ct");
    const efficiency_row& best = a.rows[a.best];
    std::string summary = "Best: f/D " + fixed_text(best.f_over_d, 4) + ", half-angle " +
                          fixed_text(best.half_angle, 2) + " degrees, aperture efficiency " +
                          fixed_text(100.0 * best.aperture, 2) + " %";
    if (best.gain_dbi)
        summary += ", gain " + fixed_text(*best.gain_dbi, 2) + " dBi";
    summary += ", phase centre " + fixed_text(best.phase_center, 3) + " wavelengths";
    p.line("9 F 297.5 792 m " + ps_literal(summary) + " ct");
    pattern_panel(p, a.fields, frame{80, 560, 460, 200, 0, 180, db_bottom, 0});
    efficiency_panel(p, a, frame{80, 320, 460, 190, 0, 1, 0, 100});
    position_panel(p, a.z, a.aperture, a.rows[a.best].phase_center,
                   "Feed position, toward the dish (wavelengths), at f/D " +
                       fixed_text(a.rows[a.best].f_over_d, 4),
                   frame{80, 70, 460, 190, 0, 1, 0, 100});
    p.line("showpage");
    p.line("%%EOF");
    return p.text;
}
