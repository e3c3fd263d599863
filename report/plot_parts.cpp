/*
 * Writes the frame, scales and curve points that several graphs share, as PostScript text in mm
 * from the graph's lower-left corner.
 */
#include "report/plot_parts.h"

#include <cmath>

#include "model/constants.h"
#include "report/PS.h"
#include "report/plot_common.h"

void plot_frame(std::ostream& out, float width, float height)
{
    out << "gsave" << nl << "2 setlinewidth" << nl << PS_moveto(0, 0) << nl
        << PS_lineto(width, 0) << nl << PS_lineto(width, height) << nl
        << PS_lineto(0, height) << nl << PS_lineto(0, 0) << nl << "stroke" << nl;
    select_font(out, "Helvetica-Bold", 10);
}

void efficiency_scales(std::ostream& out, float ewidth, float eheight)
{
    out << "1 setlinewidth" << nl;
    for (int j = 1; j <= 9; ++j) {
        // The full height stands for 100 %. The label's baseline lies 1 mm below the line, which
        // brings the digits level with it.
        const double y = j * 0.1 * eheight;
        out << PS_moveto(0, y) << nl << PS_lineto(ewidth, y) << " stroke" << nl
            << PS_moveto(-6, y - 1) << nl << " (" << 10 * j << ") show " << nl;
    }

    out << "1 setlinewidth" << nl;
    for (int j = 1; j <= 8; ++j) {
        // A level of j dB down as a fraction of the height: 3 dB gives 0.501 of it.
        const float y = to_single(std::pow(10.0, -0.1 * j) * eheight);
        out << PS_moveto(ewidth, y) << nl << PS_lineto(ewidth + 1, y) << " stroke" << nl
            << PS_moveto(ewidth + 2, y - 1) << nl << " (" << j << " dB) show " << nl;
    }
}

void curve_through(std::ostream& out, double x, double y, bool& started)
{
    if (!drawable(x, y))
        return;
    // The caller passes started as false for a new curve. A rejected point leaves it unchanged, so
    // the next drawable one begins the path.
    if (!started)
        put_moveto_line(out, x, y);
    started = true;
    put_lineto_line(out, x, y);
}
