#include "feedeff/plot.h"

#include <algorithm>
#include <cmath>

#include "feedeff/best_text.h"
#include "feedeff/columns.h"
#include "feedeff/plot_parts.h"
#include "feedeff/title_text.h"
#include "model/fixed_text.h"

namespace {

// The plot's lowest level, in dB below the files' 0 dB.
constexpr double db_bottom = -50.0;
// At most this many points of a pattern curve.
constexpr std::size_t pattern_points = 361;
constexpr double degrees_per_radian = 57.295779513082320876;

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

const curve_style sweep_style = {"Aperture", "0 0 0", "[]", 1.8};

void pattern_panel(page& p, const feed_fields& ff, const frame& f)
{
    pattern_levels all = levels_of(ff);
    std::size_t n = ff.theta.size();
    std::size_t step = std::max<std::size_t>(1, (n + pattern_points - 2) / (pattern_points - 1));
    std::vector<double> deg, levels[4];
    auto take = [&](std::size_t i) {
        deg.push_back(ff.theta[i] * degrees_per_radian);
        for (int c = 0; c < 4; ++c)
            levels[c].push_back((all.*pattern_curves[c])[i]);
    };
    for (std::size_t i = 0; i < n; i += step)
        take(i);
    if (n > 0 && (n - 1) % step != 0)
        take(n - 1);
    axes(p, f, 30, 10, "Angle off the axis (degrees)", "Level (dB)");
    for (int c = 0; c < 4; ++c)
        curve(p, f, deg, levels[c], pattern_styles[c]);
    legend(p, f, pattern_styles, 4, 0.66, 0.92);
}

frame scaled(frame f, double lo, double hi)
{
    if (!(hi > lo)) {
        lo -= 0.05;
        hi += 0.05;
    }
    f.xmin = lo;
    f.xmax = hi;
    return f;
}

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

void sweep_panel(page& p, const feed_analysis& a, frame f)
{
    std::vector<double> pct;
    for (double e : a.aperture)
        pct.push_back(100.0 * e);
    double lo = 100.0, hi = 0.0;
    for (double v : pct)
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    f.ymin = std::clamp(std::floor(lo / 10.0) * 10.0, 0.0, 90.0);
    f.ymax = std::clamp(std::ceil(hi / 10.0) * 10.0, f.ymin + 10.0, 100.0);
    if (!(f.ymax > f.ymin))
        f.ymin = f.ymax - 10.0;
    f = scaled(f, a.z.front(), a.z.back());
    axes(p, f, nice_step(f.xmax - f.xmin), nice_step(f.ymax - f.ymin),
         "Feed position, toward the dish (wavelengths), at f/D " +
             fixed_text(a.rows[a.best].f_over_d, 4),
         "Aperture efficiency (%)");
    marker(p, f, a.rows[a.best].phase_center);
    curve(p, f, a.z, pct, sweep_style);
}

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
static std::string title_line(const std::string& title)
{
    const std::vector<title_run> runs = title_runs(title);
    if (runs.empty() || (runs.size() == 1 && !runs[0].symbol))
        return "0 setgray 14 F 297.5 808 m " + ps_literal(runs.empty() ? "" : runs[0].bytes) +
               " ct";
    std::string line = "0 setgray 297.5 808 m [";
    for (const title_run& r : runs)
        line += (r.symbol ? " /Symbol " : " /Helvetica-Latin1 ") + ps_literal(r.bytes);
    return line + "] 14 cts";
}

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

std::string plot_prolog() { return prolog; }

std::string plot_text(const feed_analysis& a, const std::string& title)
{
    page p;
    p.text = plot_prolog();
    p.line(title_line(title));
    const efficiency_row& best = a.rows[a.best];
    std::string summary = "Best: f/D " + fixed_text(best.f_over_d, 4) + ", half-angle " +
                          fixed_text(best.half_angle, 2) + " degrees, aperture efficiency " +
                          fixed_text(100.0 * best.aperture, 2) + " %";
    if (best.gain_dbi)
        summary += ", gain " + fixed_text(*best.gain_dbi, 2) + " dBi";
    summary += ", " + best_position_text(a);
    p.line("9 F 297.5 792 m " + ps_literal(summary) + " ct");
    pattern_panel(p, a.fields, frame{80, 560, 460, 200, 0, 180, db_bottom, 0});
    efficiency_panel(p, a, frame{80, 320, 460, 190, 0, 1, 0, 100});
    sweep_panel(p, a, frame{80, 70, 460, 190, 0, 1, 0, 100});
    p.line("showpage");
    p.line("%%EOF");
    return p.text;
}
