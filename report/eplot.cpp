/*
 * Appends to the PostScript report a graph of five efficiency curves against f/D from 0.25 to 1.0.
 * eplot draws the frame, ticks and scales, then goes through curve_styles, writing for each entry
 * its pen, its curve through efficiency_curve and its legend. An entry's index is also the case
 * number in curve_height, which picks the member to plot, so the two must keep the same order.
 * Each curve's colour, width and dash are set inside its own gsave and grestore, so none carries
 * over to the next.
 */
#include <cmath>
#include <fstream>

#include "model/feedphase.h"
#include "report/PS.h"
#include "report/plot_parts.h"
#include "report/plot_common.h"
#include "report/report_file.h"

namespace {

// What tells one efficiency curve from the others.
struct curve_style {
    const char* comment;  // nullptr: none
    const char* color;
    // Written when colorplot is off: the same command behind a %, which PostScript skips as a
    // comment, so the current colour stays.
    const char* color_off;
    int width;
    const char* dash;  // nullptr: solid
    int last;          // the curve runs from index 90 down to this one
    // A step of 5 from 90 to 30 gives 13 points; a step of 1 down to 28 gives 63.
    int step;
    // The line runs from a to b at height h: 0.02 and 0.08 times escale are about 3.7 and 14.9 mm,
    // and 0.97 times 125 is 121.25 mm.
    double a, b, h;  // legend sample line, in units of escale and eheight
    double c, t;     // legend text position
    const char* label;
};

const curve_style curve_styles[5] = {
    {nullptr, "1 0 0 setrgbcolor", "% 1 0 0 setrgbcolor", 2, nullptr, 28, 1,
     0.02, 0.08, 0.97, 0.09, 0.96, "(MAX Possible Efficiency with Phase error) show"},
    {"%start efficiency curve without phase error", "1 0 0 setrgbcolor", "% 1 0 0 setrgbcolor", 2,
     "[3 3] 0 setdash", 28, 1, 0.02, 0.08, 0.92, 0.09, 0.91,
     "(MAX Efficiency without phase error) show"},
    {"%start illumination curve", "0 1 0 setrgbcolor", "% 0 1 0 setrgbcolor", 1,
     "[8 7] 0 setdash", 30, 5, 0.47, 0.53, 0.87, 0.56, 0.86, "(Illumination ) show"},
    {"%start spillover curve", "0 0 1 setrgbcolor", "% 0 0 1 setrgbcolor", 1, "[2 2] 0 setdash",
     30, 5, 0.47, 0.53, 0.83, 0.56, 0.82, "(Spillover ) show"},
    {"%start blockage curve", "1 0.5 0.5 setrgbcolor", "% 1 0.5 0.5 setrgbcolor", 1,
     "[6 3 2 3] 0 setdash", 30, 5, 0.47, 0.53, 0.77, 0.56, 0.76, "(Feed Blockage ) show"},
};

// Heights of the five curves, as fractions of the frame height.
double curve_height(const feedphase& g, int block, int i)
{
    switch (block) {
    case 0: return g.phase_eff[i];
    case 1: return g.efficiency[i];
    // From here on the curve is one minus the member, so a stored 0.1 is plotted at 0.9 of the
    // frame height.
    case 2: return 1 - g.illum_eff[i];
    case 3: return 1 - g.spill_eff[i];
    default: return 1 - g.blockage_eff[i];
    }
}

}  // namespace

// Starts at index 90 and draws to every index down to the style's last; a
// point that PostScript cannot take is left out.
static void efficiency_curve(std::ostream& out, const feedphase& g, int block, float escale,
                             float eheight)
{
    const curve_style& st = curve_styles[block];
    bool started = false;
    for (int ang = 90; ang >= st.last; ang -= st.step) {
        const double x = (g.f_over_D[ang] - 0.25) * escale;
        const double y = curve_height(g, block, ang) * eheight;
        curve_through(out, x, y, started);
    }
    out << "stroke" << nl;
}

void feedphase::eplot(const char* ofname)
{
    const float ewidth = 140;
    const float eheight = 125;
    // The axis spans 1.0 - 0.25 = 0.75, so one unit of f/D takes 140 / 0.75, about 186.7 mm.
    const float escale = ewidth * 4 / 3;

    std::ofstream out = append_report_file(ofname);
    out.precision(4);
    out << "gsave" << nl << "40 mm 37 mm translate" << nl << "%start drawing efficiency graph" << nl;

    plot_frame(out, ewidth, eheight);

    out << "1 setlinewidth" << nl;
    for (int j = 3; j <= 9; ++j) {
        // For j = 3, f/D 0.3, this is 0.05 past the left edge, about 9.3 mm.
        const float x = to_single((j - 2.5) * 0.1 * escale);
        out << PS_moveto(x, 0) << nl << PS_lineto(x, eheight) << " stroke" << nl
            << PS_moveto(x - 2, -4) << nl << " (0." << j << ") show " << nl;
    }
    // These two values fall on the sides of the frame, so they get labels but no grid line.
    out << PS_moveto(-2, -4) << nl << " (0.25) show " << nl
        << PS_moveto(ewidth - 2, -3) << nl << " (1.0) show " << nl;

    efficiency_scales(out, ewidth, eheight);
    out << "grestore" << nl;

    for (int block = 0; block < 5; ++block) {
        const curve_style& st = curve_styles[block];
        if (st.comment)
            out << st.comment << nl;
        out << "gsave" << nl << (colorplot ? st.color : st.color_off) << nl
            << slide + st.width << " setlinewidth" << nl;
        if (st.dash)
            out << st.dash << nl;
        efficiency_curve(out, *this, block, escale, eheight);
        out << PS_moveto(st.a * escale, st.h * eheight) << nl
            << PS_lineto(st.b * escale, st.h * eheight) << nl << "stroke" << nl;
        select_font(out, "Times-Bold", 12);
        out << PS_moveto(st.c * escale, st.t * eheight) << nl << st.label << nl;
        if (block == 0) {
            select_font(out, "Times-BoldItalic", 12);
            out << PS_moveto(0.06 * escale, 0.86 * eheight) << nl
                << "(REAL WORLD at least 15% lower) show" << nl;
        } else if (block == 3) {
            // Heads the legends of blocks 2 to 4, whose texts lie below it at 0.86, 0.82 and 0.76;
            // it takes the font and colour of block 3.
            out << PS_moveto(0.47 * escale, 0.92 * eheight) << nl << "(AFTER LOSSES:) show" << nl;
        }
        out << "grestore" << nl;
    }

    select_font(out, "Helvetica-Bold", 18);
    out << " 45 mm -12 mm moveto " << nl << " (Parabolic Dish f/D) show " << nl << "gsave" << nl
        << " -10 mm 23 mm moveto " << nl << "90 rotate" << nl
        << " (Parabolic Dish Efficiency %) show " << nl << "grestore" << nl;
    out << "grestore" << nl;
}
