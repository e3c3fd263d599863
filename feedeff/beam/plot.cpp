#include "feedeff/beam/plot.h"

#include <algorithm>
#include <cmath>

#include "chart/page.h"
#include "feedeff/beam/columns.h"
#include "feedeff/plot.h"
#include "model/fixed_text.h"

namespace {

constexpr double beam_bottom = -60.0;  // dB below the co-polar peak

const curve_style beam_styles[2] = {
    {"Co-polar", "0 0 0.8", "[]", 1.2},
    {"Cross-polar", "0.8 0 0", "[4 2]", 1.2},
};

const char* const plane_titles[beam_planes] = {
    "Angle off the dish's axis (degrees), in the plane phi = 0 (E-plane, of the symmetry)",
    "Angle off the dish's axis (degrees), in the plane phi = 45",
    "Angle off the dish's axis (degrees), in the plane phi = 90 (H-plane, across the symmetry)"};

void plane_panel(page& p, const dish_beam& b, int q, frame f)
{
    const double peak = co_peak(b.cuts);
    std::vector<double> co, cross;
    for (std::size_t i = 0; i < b.cuts.angle.size(); ++i) {
        co.push_back(beam_db(b.cuts.co[q][i], peak));
        cross.push_back(beam_db(b.cuts.cross[q][i], peak));
    }
    f = scaled(f, b.cuts.angle.front(), b.cuts.angle.back());
    axes(p, f, nice_step(f.xmax - f.xmin), 10, plane_titles[q], "Level (dB)");
    curve(p, f, b.cuts.angle, co, beam_styles[0]);
    curve(p, f, b.cuts.angle, cross, beam_styles[1]);
    legend(p, f, beam_styles, 2, 0.75, 0.92);
}

std::string summary_text(const dish_beam& b, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        const beam_line& l = beam_lines[i];
        std::optional<double> v = l.value(b);
        if (!text.empty())
            text += ", ";
        text += std::string(l.label) + " " +
                (v ? fixed_text(*v * l.table_scale, l.table_scale == 100 ? 2 : l.decimals) : "-") +
                (*l.unit ? std::string(" ") + l.unit : "");
    }
    return text;
}

}  // namespace

std::string beam_plot_path(const std::string& plot_path)
{
    const std::string::size_type slash = plot_path.find_last_of('/');
    const std::string::size_type dot = plot_path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return plot_path + "-beam";
    return plot_path.substr(0, dot) + "-beam" + plot_path.substr(dot);
}

std::string beam_plot_text(const dish_beam& b, const std::string& title)
{
    page p;
    p.text = page_prolog("feedeff");
    p.line(title_line(title + ": the dish's beam"));
    const std::size_t breaks[] = {0, 4, 8, 11, 13};
    for (int k = 0; k < 4; ++k)
        p.line("8 F 297.5 " + num(794 - 10 * k) + " m " +
               ps_literal(summary_text(b, breaks[k], breaks[k + 1])) + " ct");
    plane_panel(p, b, 0, frame{80, 530, 460, 190, 0, 1, beam_bottom, 0});
    plane_panel(p, b, 1, frame{80, 300, 460, 190, 0, 1, beam_bottom, 0});
    plane_panel(p, b, 2, frame{80, 60, 460, 190, 0, 1, beam_bottom, 0});
    p.line("showpage");
    p.line("%%EOF");
    return p.text;
}
