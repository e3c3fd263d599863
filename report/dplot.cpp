/*
 * Appends the polar radiation pattern to the PostScript report: the dB circles first, then the
 * E-plane curve above the axis and the H-plane curve mirrored below it. The circles are stored
 * text, while the curves are worked out from Ep and Hp on each call. Both take their size from
 * height and xcircles, but the level labels stand at fixed positions and must be moved by hand if
 * either changes.
 */
#include <cmath>
#include <fstream>
#include <string>

#include "model/feedphase.h"
#include "report/PS.h"
#include "report/plot_common.h"
#include "report/report_file.h"

// One plane of the polar plot: radius 7.5 mm per decade above -40 dB,
// angle_sign +1 for the upper half, -1 for the mirrored lower half.
static void polar_curve(std::ostream& out, const angle_table& power, int angle_sign,
                        float height, double xcircles, double mscale)
{
    ps_path path(out);
    bool started = false;
    for (int d = 0; d < max_ang; ++d) {
        float m = to_single(power[d] * mscale);
        // Also drops NaN and a value that became infinite in single precision. The next kept point
        // is joined to the last one by a straight line across the gap.
        if (!(m > 1) || std::isinf(m))
            continue;
        m = to_single(std::log10(static_cast<double>(m)));
        if (!(m > 0))
            continue;
        // A power of 1 times the mscale of 10^4 has log10 4, and 4 * 30 / 4 = 30 mm is the outer
        // circle; a power of 0.1 gives 3 and 22.5 mm.
        m = to_single(m * height / xcircles);
        const float ang = to_single(angle_sign * d / crad);
        const float x = to_single(m * std::cos(static_cast<double>(ang)));
        const float y = to_single(m * std::sin(static_cast<double>(ang)));
        if (!started)
            path.moveto(x, y);
        else
            path.lineto(x, y);
        started = true;
    }
    // The gathered points must reach the stream before the caller writes its stroke straight to
    // it.
    path.flush();
}

namespace {

const int circles = 4;
const float height = 30.0f;
const double xcircles = circles;

// The dB circles in the stream's default number format. They are the same
// in every report, so their text is made once per process.
std::string make_circles()
{
    std::string text;
    text.reserve(circles * 370 * 32);  // some 32 characters a line: the text grows in place
    for (int j = 1; j <= circles; ++j) {
        const double R = height * j / xcircles;
        text += "newpath\n";
        append_ps_line(text, R, 0, "moveto\n");
        // The line at d = 0 repeats the start point and the one at 360 closes the circle.
        for (int d = 0; d <= 360; ++d) {
            const float ang = to_single(d / crad);
            const float m = to_single(R);
            const float x = to_single(m * std::cos(static_cast<double>(ang)));
            const float y = to_single(m * std::sin(static_cast<double>(ang)));
            append_ps_line(text, x, y, "lineto\n");
        }
        text += "stroke\n";
    }
    return text;
}

const std::string& circles_text()
{
    static const std::string text = make_circles();
    return text;
}

}  // namespace

void feedphase::dplot(const char* ofname)
{
    const double mscale = std::pow(10.0, xcircles);

    std::ofstream out = append_report_file(ofname);
    out << "gsave" << nl << "68.5 mm 202 mm translate" << nl << "%start dB circles" << nl
        << "gsave" << nl << circles_text() << "grestore" << nl;

    out << PS_moveto(height, 0) << nl << PS_lineto(-height, 0) << nl << "stroke" << nl;
    select_font(out, "Helvetica-Bold", 10);
    out << "-4 mm 25 mm moveto " << nl << " (E-plane ) show " << nl
        << "-4 mm -27 mm moveto " << nl << " (H-plane ) show " << nl;
    select_font(out, "Helvetica-Bold", 8);
    out << "-36.5 mm 1 mm moveto " << nl << " (0 dB) show " << nl
        << "-27 mm 1 mm moveto " << nl << " (-10 ) show " << nl
        << "-19.5 mm 1 mm moveto " << nl << " (-20 ) show " << nl
        << "-12 mm 1 mm moveto " << nl << " (-30 ) show " << nl;

    out << "%start polar plots" << nl << "gsave" << nl << slide + 2 << " setlinewidth" << nl;
    out << (colorplot ? "1 0 0  setrgbcolor" : "%1 0 0  setrgbcolor") << nl;
    polar_curve(out, Ep, +1, height, xcircles, mscale);
    out << "stroke" << nl;
    // Without colour the H-plane curve is told apart by its dashes; with colour the leading %
    // makes the dash line a PostScript comment.
    if (colorplot)
        out << "0 0 1 setrgbcolor" << nl << "%[3 3] 0 setdash" << nl;
    else
        out << "% 0 0 1 setrgbcolor" << nl << "[3 3] 0 setdash" << nl;
    polar_curve(out, Hp, -1, height, xcircles, mscale);
    out << "stroke" << nl << "grestore" << nl;

    select_font(out, "Helvetica-Bold", 14);
    out << "gsave" << nl << " -39 mm -27 mm moveto " << nl << "90 rotate" << nl
        << " (Feed Radiation Pattern) show " << nl << "grestore" << nl;
    out << "grestore" << nl;

    // The plot's translation is undone by now, so this position no longer counts from the centre
    // of the circles.
    select_font(out, "Helvetica-Bold", 12);
    out << "6.2 in 0.85 in moveto " << nl << " (TALVEROS 1.0) show " << nl;
}
