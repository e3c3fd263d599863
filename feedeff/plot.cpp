/*
 * Builds the one-page EPS report as a single string. plot_text writes the prolog, the title and a
 * summary line, then stacks three panels down the page: patterns, efficiencies against f/D, and
 * aperture efficiency against feed position. The short operators that the drawing code emits (m,
 * l, s, F, ct, rt, cts) are defined in the prolog, so it must come first on every page. Free text
 * goes through ps_literal, which keeps it from breaking the PostScript syntax.
 */
#include "feedeff/plot.h"

#include <algorithm>
#include <cmath>

#include "feedeff/analysis.h"
#include "feedeff/best_text.h"
#include "feedeff/columns.h"
#include "feedeff/plot_parts.h"
#include "feedeff/title_text.h"
#include "model/fixed_text.h"

namespace {

void efficiency_panel(page& p, const feed_analysis& a, frame f)
{
    // A sorted copy, because curve joins points in the order given and the rows may come in any
    // order of f/D.
    std::vector<efficiency_row> rows = a.rows;
    std::sort(rows.begin(), rows.end(),
              [](const efficiency_row& x, const efficiency_row& y) {
                  return x.f_over_d < y.f_over_d;
              });
    std::vector<double> fd, eff[6];
    for (const efficiency_row& r : rows) {
        fd.push_back(r.f_over_d);
        // A column without a value for this row is drawn at 0 %. Columns are looked up by name, so
        // efficiency_curves must match names known to column_named.
        for (int c = 0; c < 6; ++c)
            eff[c].push_back(100.0 * column_named(efficiency_curves[c]).value(r).value_or(0.0));
    }
    // Needs at least one row; a single f/D is widened by scaled.
    f = scaled(f, fd.front(), fd.back());
    axes(p, f, nice_step(f.xmax - f.xmin), 10, "f/D", "Efficiency (%)");
    marker(p, f, a.best.f_over_d);
    for (int c = 0; c < 6; ++c)
        curve(p, f, fd, eff[c], efficiency_styles[c]);
    legend(p, f, efficiency_styles, 6, 0.03, 0.36);
}

void sweep_panel(page& p, const feed_analysis& a, frame f)
{
    // The analysis must have been made with its sweep, since position_panel reads the first and
    // last of a.z.
    position_panel(p, a.z, a.aperture, a.best.phase_center,
                   "Feed position, toward the dish (wavelengths), at f/D " +
                       fixed_text(a.best.f_over_d, 4),
                   f);
}

// Helvetica is copied without its FID, as a re-encoded font requires, and given the Latin-1
// encoding with codes 39, 45 and 96 set to the plain ASCII glyphs. cts takes an array of font and
// string pairs and a size: its first loop adds up the widths to find the start, its second shows
// the runs. Anything drawn outside the BoundingBox may be clipped where the page is embedded.
const char* const prolog =
    "%!PS-Adobe-3.0 EPSF-3.0\n"
    "%%BoundingBox: 20 30 570 825\n"
    "%%Creator: feedeff\n"
    "%%Pages: 1\n"
    "%%EndComments\n"
    "/m {moveto} bind def /l {lineto} bind def /s {stroke} bind def\n"
    "/Helvetica findfont dup length dict begin\n"
    "{1 index /FID ne {def} {pop pop} ifelse} forall\n"
    "/Encoding ISOLatin1Encoding 256 array copy\n"
    "dup 39 /quotesingle put dup 45 /hyphen put dup 96 /grave put def currentdict end\n"
    "/Helvetica-Latin1 exch definefont pop\n"
    "/F {/Helvetica-Latin1 findfont exch scalefont setfont} bind def\n"
    "/cts {/sz exch def /runs exch def\n"
    " 0 0 2 runs length 2 sub {/i exch def runs i get findfont sz scalefont setfont\n"
    " runs i 1 add get stringwidth pop add} for 2 div neg 0 rmoveto\n"
    " 0 2 runs length 2 sub {/i exch def runs i get findfont sz scalefont setfont\n"
    " runs i 1 add get show} for} bind def\n"
    "/ct {dup stringwidth pop 2 div neg 0 rmoveto show} bind def\n"
    "/rt {dup stringwidth pop neg 0 rmoveto show} bind def\n"
    "1 setlinecap 1 setlinejoin\n";

}  // namespace

// One font: as every other text line. Greek in it: runs of the Latin-1
// and the Symbol font, centred together.
std::string title_line(const std::string& title)
{
    const std::vector<title_run> runs = title_runs(title);
    if (runs.empty() || (runs.size() == 1 && !runs[0].symbol))
        return "0 setgray 14 F 297.5 808 m " + ps_literal(runs.empty() ? "" : runs[0].bytes) +
               " ct";
    // A Latin run "a" and a Symbol run "b" give [ /Helvetica-Latin1 (a) /Symbol (b)] 14 cts.
    std::string line = "0 setgray 297.5 808 m [";
    for (const title_run& r : runs)
        line += (r.symbol ? " /Symbol " : " /Helvetica-Latin1 ") + ps_literal(r.bytes);
    return line + "] 14 cts";
}

std::string ps_literal(const std::string& text)
{
    std::string out = "(";
    // Unsigned, so bytes above 127 stay positive in the comparisons and shifts.
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            // Always three octal digits, so a digit following in the text isn't taken into the
            // escape. Byte 233 gives 3, 5 and 1: \351.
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

std::string plot_prolog() { return prolog; }

std::string plot_text(const feed_analysis& a, const std::string& title)
{
    page p;
    p.text = plot_prolog();
    p.line(title_line(title));
    const efficiency_row& best = a.best;
    std::string summary = "Best: f/D " + fixed_text(best.f_over_d, 4) + ", half-angle " +
                          fixed_text(best.half_angle, 2) + " degrees, aperture efficiency " +
                          fixed_text(100.0 * best.aperture, 2) + " %";
    if (best.gain_dbi)
        summary += ", gain " + fixed_text(*best.gain_dbi, 2) + " dBi";
    summary += ", " + best_position_text(a);
    // Put in front last, so the frequency opens the line whatever optional parts follow.
    if (best.frequency_mhz)
        summary = short_text(*best.frequency_mhz) + " MHz. " + summary;
    p.line("9 F 297.5 792 m " + ps_literal(summary) + " ct");
    pattern_panel(p, a.fields, frame{80, 560, 460, 200, 0, 180, db_bottom, 0});
    // The x range 0 to 1 here, and both ranges of the sweep panel below, are placeholders that the
    // panels replace from the data.
    efficiency_panel(p, a, frame{80, 320, 460, 190, 0, 1, 0, 100});
    sweep_panel(p, a, frame{80, 70, 460, 190, 0, 1, 0, 100});
    p.line("showpage");
    p.line("%%EOF");
    return p.text;
}
