/*
 * Builds the EPS page of an offset dish as one string. The page is laid out from the top down:
 * heading returns the height from which the geometry block starts, and the pattern panel is placed
 * below that block, while the panel of feed positions has a fixed frame. The analysis must have
 * been made with its sweep, since the lower panel draws a.z and a.aperture.
 */
#include "feedeff/offset/plot.h"

#include "chart/feed_panels.h"
#include "chart/page.h"
#include "feedeff/offset/columns.h"
#include "feedeff/plot.h"
#include "model/fixed_text.h"
#include "chart/heading.h"
#include "dish/lengths.h"

namespace {

// The geometry block in two columns of lines from top down; its lengths
// in millimetres too where the frequency is known.
void geometry_text(page& p, const offset_analysis& a, double top)
{
    const int n = sizeof geometry_lines / sizeof geometry_lines[0];
    for (int i = 0; i < n; ++i) {
        const geometry_line& g = geometry_lines[i];
        // With 15 lines, (15 + 1) / 2 is 8: entries 0 to 7 stand at x 80 and entries 8 to 14 at
        // 320, where i % 8 starts again from the top.
        const double x = i < (n + 1) / 2 ? 80 : 320;
        const double y = top - 11 * (i % ((n + 1) / 2));
        // An empty unit has the terminator as its first character, so a ratio gets no trailing
        // space.
        std::string value = fixed_text(g.value(a), g.decimals) + (*g.unit ? " " : "") + g.unit;
        if (a.frequency_mhz && std::string(g.unit) == "wl")
            value += " (" + fixed_text(g.value(a) * wavelength_m(*a.frequency_mhz) * 1000, 1) +
                     " mm)";
        p.line("8 F " + num(x) + " " + num(y) + " m " + ps_literal(g.label) + " show " +
               num(x + 220) + " " + num(y) + " m " + ps_literal(value) + " rt");
    }
}

}  // namespace

std::string offset_summary(const offset_analysis& a, const std::string& dish)
{
    std::string summary = dish + ": aperture efficiency " +
                          fixed_text(100.0 * a.row.aperture, 2) + " %";
    // Put in front once the first clause is built; the clauses after it are appended.
    if (a.frequency_mhz)
        summary = mhz_text(*a.frequency_mhz) + " MHz. " + summary;
    if (a.gain_dbi)
        summary += ", gain " + fixed_text(*a.gain_dbi, 2) + " dBi";
    summary += ", phase centre " + fixed_text(a.row.phase_center, 3) + " wavelengths";
    if (a.phase_center_mm)
        summary += " (" + fixed_text(*a.phase_center_mm, 2) + " mm)";
    summary += " along the feed's axis";
    if (a.cross_pol_db)
        summary += ", cross-polar " + fixed_text(*a.cross_pol_db, 2) + " dB";
    return summary;
}

std::string offset_plot_text(const offset_analysis& a, const page_facts& facts,
                             const std::string& title)
{
    page p;
    p.text = page_prolog("feedeff");
    p.line(title_line(title));
    const double top = heading(p, {offset_summary(a, "Offset dish"), facts.input, facts.dish}, 792);
    geometry_text(p, a, top - 8);
    // 11 * 8 is the height of the geometry block, eight lines at the step used in geometry_text. A
    // seventeenth geometry line would make nine and need this changed too.
    const frame patterns =
        under(frame{80, 420, 460, 240, 0, 180, db_bottom, 0}, top - 8 - 11 * 8);
    pattern_panel(p, a.fields, patterns, {a.geometry.half_angle});
    position_panel(p, a.z, a.aperture, a.row.phase_center,
                   "Feed position along its axis, toward the dish (wavelengths), tilt " +
                       fixed_text(a.geometry.feed_tilt, 2) + " degrees",
                   frame{80, 90, 460, 240, 0, 1, 0, 100});
    p.line("showpage");
    p.line("%%EOF");
    return p.text;
}
