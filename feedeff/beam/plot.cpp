/*
 * Draws the dish's beam as a one-page EPS with three panels, one for each plane phi, and makes the
 * name of the file it goes to. beam_plot_text turns the summary lines into heading text first,
 * because the heading's depth decides where the top panel goes, then draws the planes in index
 * order. Lines of the summary are fetched by their index in beam_lines, so the two must be changed
 * together. Missing figures are left out of the text along with the words around them.
 */
#include "feedeff/beam/plot.h"

#include <algorithm>
#include <cmath>

#include "chart/page.h"
#include "feedeff/beam/columns.h"
#include "feedeff/plot.h"
#include "model/fixed_text.h"
#include "chart/heading.h"

namespace {

// The floor of the panels' level axis, and also the level a cross-polar curve must exceed
// somewhere to be drawn at all.
constexpr double beam_bottom = -60.0;  // dB below the co-polar peak

const curve_style beam_styles[2] = {
    {"Co-polar", "0 0 0.8", "[]", 1.2},
    {"Cross-polar", "0.8 0 0", "[4 2]", 1.2},
};

// The three planes' names, on a prime-focus dish and on an offset one.
const char* const prime_planes[beam_planes] = {"phi = 0 (E-plane)", "phi = 45",
                                               "phi = 90 (H-plane)"};
// An offset dish's planes are named by its symmetry, not as E and H; summary_parts makes the same
// distinction in the heading.
const char* const offset_planes[beam_planes] = {"phi = 0 (the plane of symmetry)", "phi = 45",
                                                "phi = 90 (across the symmetry)"};

// Draws co and cross of the plane with index q. The cuts must hold at least one angle, since the
// first and last set the horizontal range.
void plane_panel(page& p, const dish_beam& b, int q, const char* plane, frame f)
{
    // The peak is taken over the cuts as a whole and not for plane q, so the three panels share
    // one 0 dB.
    const double peak = co_peak(b.cuts);
    std::vector<double> co, cross;
    bool any_cross = false;
    for (std::size_t i = 0; i < b.cuts.angle.size(); ++i) {
        co.push_back(beam_db(b.cuts.co[q][i], peak));
        cross.push_back(beam_db(b.cuts.cross[q][i], peak));
        // One sample above the floor is enough. If cross stays at, say, -75 dB throughout, both
        // its curve and its legend entry are left out.
        any_cross = any_cross || cross.back() > beam_bottom;
    }
    f = scaled(f, b.cuts.angle.front(), b.cuts.angle.back());
    axes(p, f, tick_step(f.xmax - f.xmin), 10,
         std::string("Angle off the dish's axis (degrees), in the plane ") + plane, "Level (dB)");
    curve(p, f, b.cuts.angle, co, beam_styles[0]);
    if (any_cross)
        curve(p, f, b.cuts.angle, cross, beam_styles[1]);
    placed_legend(p, f, beam_styles, any_cross ? 2 : 1);
}

// The value of line i with its unit; none where the beam has none.
std::optional<std::string> value_text(const dish_beam& b, int i)
{
    // i is not checked, so it must be 0 to 12, a place in beam_lines.
    const beam_line& l = beam_lines[i];
    const std::optional<double> v = l.value(b);
    if (!v)
        return std::nullopt;
    // Scaled as in the text block: an efficiency of 0.7512 reads "75.12 %". A line with an empty
    // unit gets no trailing space.
    return fixed_text(*v * l.table_scale, l.table_scale == 100 ? 2 : l.decimals) +
           (*l.unit ? std::string(" ") + l.unit : "");
}

// "name: first E, second H" of two lines, leaving out what is absent.
std::string pair_text(const dish_beam& b, const char* name, int e, int h, const char* const* planes)
{
    // k = 0 takes line e and k = 1 line h, each with its own plane's name. The comma is written
    // only if something stands before it, so a missing first value leaves no stray one.
    std::string text;
    for (int k = 0; k < 2; ++k) {
        const std::optional<std::string> v = value_text(b, k == 0 ? e : h);
        if (v)
            text += std::string(text.empty() ? "" : ", ") + planes[k] + " " + *v;
    }
    return text.empty() ? "" : std::string(name) + ": " + text;
}

// Makes two heading strings: beamwidths with nulls, then side lobes with cross-polar level,
// efficiency and peak. Either is empty when the beam has none of its figures.
std::vector<std::string> summary_parts(const dish_beam& b, bool offset)
{
    const char* const prime[2] = {"E-plane", "H-plane"};
    const char* const off[2] = {"phi 0", "phi 90"};
    const char* const* planes = offset ? off : prime;
    std::string widths = pair_text(b, "Half-power beamwidth", 0, 2, planes);
    const std::optional<std::string> e_wl = value_text(b, 1), h_wl = value_text(b, 3);
    // The lambda/D widths are added only as a pair, since the wording names both without saying
    // which plane is which.
    if (e_wl && h_wl)
        widths += " (" + *e_wl + " and " + *h_wl + " lambda/D)";
    std::string nulls = pair_text(b, "first null off the peak", 4, 5, planes);
    std::string lobes = pair_text(b, "First side lobe", 6, 7, planes);
    std::string last;
    // The angle and plane are asked for only inside this branch, so they cannot appear without the
    // level they describe.
    if (const std::optional<std::string> x = value_text(b, 8)) {
        last = "peak cross-polar level " + *x;
        if (const std::optional<std::string> at = value_text(b, 9))
            last += " at " + *at;
        if (const std::optional<std::string> phi = value_text(b, 10))
            last += " in the plane phi " + *phi;
    }
    if (const std::optional<std::string> eff = value_text(b, 11))
        last += (last.empty() ? "" : "; ") + std::string("beam efficiency ") + *eff;
    // The shift across the symmetry is reported for an offset dish only, even where a prime-focus
    // beam has a value.
    if (const std::optional<std::string> peak = value_text(b, 12); peak && offset)
        last += (last.empty() ? "" : "; ") + std::string("beam peak across the symmetry ") + *peak;
    // Joins two texts with "; " only when neither is empty.
    auto joined = [](std::string a, const std::string& c) {
        return a.empty() ? c : c.empty() ? a : a + "; " + c;
    };
    return {joined(widths, nulls), joined(lobes, last)};
}

}  // namespace

std::string beam_plot_path(const std::string& plot_path)
{
    const std::string::size_type slash = plot_path.find_last_of('/');
    const std::string::size_type dot = plot_path.find_last_of('.');
    // A dot counts as the start of an ending only within the last path component and not as its
    // first character. So "out/a.eps" gives "out/a-beam.eps", while "runs.v2/plot" gives
    // "runs.v2/plot-beam" and ".eps" gives ".eps-beam".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return plot_path + "-beam";
    return plot_path.substr(0, dot) + "-beam" + plot_path.substr(dot);
}

std::string beam_plot_text(const dish_beam& b, const beam_page& kind, const page_facts& facts,
                           const std::string& title)
{
    page p;
    p.text = page_prolog("feedeff");
    p.line(title_line(title + ": the dish's beam"));
    std::vector<std::string> parts = {kind.dish_line, facts.input, facts.dish};
    for (const std::string& s : summary_parts(b, kind.offset))
        parts.push_back(s);
    // The first panel is fitted under the heading, whose depth depends on the text; the other two
    // have fixed places.
    const double top = heading(p, parts, 792);
    const char* const* planes = kind.offset ? offset_planes : prime_planes;
    plane_panel(p, b, 0, planes[0], under(frame{80, 530, 460, 190, 0, 1, beam_bottom, 0}, top));
    plane_panel(p, b, 1, planes[1], frame{80, 300, 460, 190, 0, 1, beam_bottom, 0});
    plane_panel(p, b, 2, planes[2], frame{80, 60, 460, 190, 0, 1, beam_bottom, 0});
    p.line("showpage");
    p.line("%%EOF");
    return p.text;
}
