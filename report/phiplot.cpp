/*
 * Appends the graph of feed phase against rotation angle, and the phase centre caption, to a
 * report that already has its header. phiplot opens a gsave block, draws frame, grid and labels,
 * then runs phase_curve and phase_legend for the E-plane and again for the H-plane. The gsave and
 * grestore pairs cross function borders: plot_frame opens one that phiplot closes, and
 * phase_legend closes the one phiplot opens for a curve. Coordinates are in mm from the graph's
 * lower-left corner.
 */
#include <cmath>
#include <fstream>

#include "model/feedphase.h"
#include "model/number_text.h"
#include "report/PS.h"
#include "report/plot_common.h"
#include "report/plot_parts.h"
#include "report/report_file.h"

// One phase curve over 0..90 degrees. The boresight sample starts the
// curve; a later sample beyond 100 degrees of phase is left out and
// bridged.
static void phase_curve(std::ostream& out, const angle_table& phi, float phiwidth, float phiheight)
{
    const double S = phiheight / pi;  // mm per radian: the grid's -90..90 labels hold
    ps_path path(out);
    bool started = false;
    for (int ang = 0; ang <= 90; ++ang) {
        // Written as a negated <= so that a NaN phase is skipped too. The boresight sample is
        // exempt from this limit but must still be drawable.
        if (ang > 0 && !(std::fabs(phi[ang]) * crad <= 100))
            continue;
        const double x = static_cast<double>(ang) * phiwidth / 90;
        // Phase 0 lies at mid-height. With a height of 52, a phase of pi/4 gives 26 + 13 = 39 mm,
        // which is the grid line labelled 45.
        const double y = phiheight / 2 + phi[ang] * S;
        if (!drawable(x, y))
            continue;
        // The first sample that gets this far starts the path, so a boresight sample that is not
        // drawable hands the start to a later one.
        if (!started)
            path.moveto(x, y);
        else
            path.lineto(x, y);
        started = true;
    }
    // The caller writes "stroke" directly to out, so the path has to be there first.
    path.flush();
}

// A curve's legend in the frame's upper-left corner: a sample line at
// line_h and its text at text_h, in fractions of the height; then the
// grestore that ends the curve's block.
static void phase_legend(std::ostream& out, float phiwidth, float phiheight, double line_h,
                         double text_h, const char* text)
{
    out << PS_moveto(phiwidth * 0.1, phiheight * line_h) << nl
        << PS_lineto(phiwidth * 0.2, phiheight * line_h) << nl << "stroke" << nl;
    select_font(out, "Times-Bold", 12);
    // text is PostScript code, the string together with its show operator.
    out << PS_moveto(phiwidth * 0.21, phiheight * text_h) << nl << text << nl << "grestore" << nl;
}

void feedphase::phiplot(const char* ofname)
{
    const float phiwidth = 52.0f;
    const float phiheight = 52.0f;

    std::ofstream out = append_report_file(ofname);
    out << "gsave" << nl << "122 mm 180 mm translate" << nl << "%start drawing phase graph" << nl;
    plot_frame(out, phiwidth, phiheight);  // its corners at the stream's 6 digits

    out.precision(4);
    out << "1 setlinewidth" << nl;
    for (int j = 0; j <= 9; ++j) {
        const float x = j * phiwidth * 10 / 90;
        out << PS_moveto(x, 0) << nl << PS_lineto(x, phiheight) << " stroke" << nl
            << PS_moveto(x - 2, -4) << nl << " (" << j * 10 << ") show " << nl;
    }
    out << "1 setlinewidth" << nl;
    for (int j = -4; j <= 4; ++j) {
        // j = -4 gives 0 mm and the label -90; j = 4 gives the full 52 mm and the label 90.
        const float y = j * phiheight / 8 + phiheight / 2;
        out << PS_moveto(0, y) << nl << PS_lineto(phiwidth, y) << " stroke" << nl
            << PS_moveto(-9, y - 1) << nl;
        // Labels such as 67.5 need three digits; coordinates go back to four afterwards.
        out.precision(3);
        out << " (" << num{j * 22.5} << ") show " << nl;
        out.precision(4);
    }

    select_font(out, "Helvetica-Bold", 14);
    // The inner gsave confines the 90 degree rotation to the vertical label. The second grestore
    // closes the block that plot_frame opened.
    out << " -8 mm -10 mm moveto " << nl << " (Rotation Angle around) show " << nl
        << "gsave" << nl << " -11 mm 4.5 mm moveto " << nl << "90 rotate" << nl
        << " (Feed Phase Angle) show " << nl << "grestore" << nl << "grestore" << nl;

    // Without colour the setrgbcolor line is still written, but as a PostScript comment. The line
    // width is 2, or 3 for slides.
    out << "%start E-plane phase data curve" << nl << "gsave" << nl
        << (colorplot ? "1 0 0 setrgbcolor" : "% 1 0 0 setrgbcolor") << nl
        << slide + 2 << " setlinewidth" << nl;
    phase_curve(out, Ephi, phiwidth, phiheight);
    out << "stroke" << nl;
    phase_legend(out, phiwidth, phiheight, 0.9375, 0.92, "(E-plane) show");

    out << "%start H-plane phase data curve" << nl << "gsave" << nl;
    // In black and white the dashes tell this curve from the solid E-plane one; in colour the dash
    // command is commented out.
    if (colorplot)
        out << "0 0 1 setrgbcolor" << nl << "%[3 3] 0 setdash" << nl;
    else
        out << "% 0 0 1 setrgbcolor" << nl << "[3 3] 0 setdash" << nl;
    out << slide + 2 << " setlinewidth" << nl;
    phase_curve(out, Hphi, phiwidth, phiheight);
    out << "stroke" << nl;
    phase_legend(out, phiwidth, phiheight, 0.8125, 0.795, "(H-plane) show");

    out << "grestore" << nl;
}

// The sign of pc goes into words and the number is printed without it: -0.4 gives 0.4 and "inside
// aperture". Zero counts as beyond. A plottype other than 'E' is captioned as estimated.
void feedphase::print_phase_center(const char* ofname, double pc, char plottype)
{
    std::ofstream out = append_report_file(ofname);
    select_font(out, "Helvetica-Bold", 14);
    out << " 169 mm 170 mm moveto " << nl
        << (plottype == 'E' ? "(specified) show" : "(estimated) show") << nl;
    select_font(out, "Helvetica-Bold", 12);
    out << "  4.5 in 6.5 in  moveto " << nl;
    out.precision(3);
    out << " (Phase Center = " << num{std::fabs(pc)} << ") show" << nl
        << "/Symbol findfont 12 scalefont setfont ( l) show " << nl;
    select_font(out, "Helvetica-Bold", 12);
    out << (pc < 0 ? " ( inside aperture) show" : " ( beyond aperture) show") << nl;
}
