#include "report/aplot.h"

#include <cmath>
#include <fstream>

#include "model/feedphase.h"
#include "model/number_text.h"
#include "report/PS.h"
#include "report/plot_parts.h"
#include "report/plot_common.h"
#include "report/report_file.h"

// 0.5 up to a maxshift of 3, 1 up to 8, then growing with its root.
float tick_spacing(int maxshift)
{
    float div_spacing = static_cast<int>(std::sqrt(static_cast<double>(maxshift))) * 0.5f;
    if (div_spacing > 1)
        div_spacing = std::trunc(div_spacing + 1);
    return div_spacing;
}

void feedphase::aplot(const char* ofname, int maxshift)
{
    if (maxshift < 1)
        return;  // no axis to draw; the dialog takes only whole numbers from 1 on
    const float ewidth = 140;
    const float eheight = 125;
    // In float, so that 2 * maxshift cannot overflow.
    const float escale = ewidth / (2.0f * static_cast<float>(maxshift));
    const float div_spacing = tick_spacing(maxshift);

    std::ofstream out = append_report_file(ofname);
    out.precision(4);
    out << "gsave" << nl << "40 mm 37 mm translate" << nl << "%start drawing graph" << nl;

    plot_frame(out, ewidth, eheight);

    out << "1 setlinewidth" << nl;
    // The spacing is at least 0.5 and always more than half a float step
    // of the tick values (its root grows faster than their step), so every
    // addition moves j on; the test on it only makes the end certain.
    for (float j = static_cast<float>(-maxshift); j <= static_cast<float>(maxshift);) {
        const float x = (maxshift + j) * escale;
        out << PS_moveto(x, 0) << nl << PS_lineto(x, eheight) << " stroke" << nl
            << PS_moveto(x - 2, -4) << nl;
        out.precision(2);
        out << "(" << num{j} << ") show " << nl;
        out.precision(4);
        const float next = j + div_spacing;
        if (!(next > j))
            break;
        j = next;
    }

    efficiency_scales(out, ewidth, eheight);
    out << "grestore" << nl;

    out << "%start efficiency curve with axial shift error" << nl << "gsave" << nl
        << (colorplot ? "1 0 0 setrgbcolor" : "% 1 0 0 setrgbcolor") << nl
        << slide + 2 << " setlinewidth" << nl;
    bool started = false;
    for (int index = 0; index <= shiftsteps; ++index) {
        const double x = (axial_shift[index] + maxshift) * escale;
        const double y = phase_eff[index] * eheight;
        curve_through(out, x, y, started);
    }
    out << "stroke" << nl;
    out << PS_moveto(0.02 * ewidth, 0.95 * eheight) << nl
        << PS_lineto(0.08 * ewidth, 0.95 * eheight) << nl << "stroke" << nl;
    select_font(out, "Times-Bold", 14);
    out << PS_moveto(0.1 * ewidth, 0.94 * eheight) << nl;
    out.precision(3);
    out << "(MAX Possible Efficiency with Phase error " << "for f/D = " << num{f_over_D[0]} << ") show"
        << nl;
    out.precision(4);
    select_font(out, "Times-BoldItalic", 14);
    out << PS_moveto(0.1 * ewidth, 0.84 * eheight) << nl
        << "(REAL WORLD at least 15% lower) show" << nl << "grestore" << nl;

    select_font(out, "Helvetica-Bold", 18);
    out << " -8 mm -10 mm moveto " << nl
        << " (Axial Displacement of Feed Aperture from Focus, in) show " << nl
        << "/Symbol findfont 18 scalefont setfont ( l) show " << nl;
    select_font(out, "Helvetica-Bold", 18);
    out << "gsave" << nl << " -10 mm 22 mm moveto " << nl << "90 rotate" << nl
        << " (Parabolic Dish Efficiency %) show " << nl << "grestore" << nl;
    out << "grestore" << nl;
}
