/*
 * Draws a one-page EPS about a band as three panels over a common frequency axis, below a heading
 * of summary text. band_plot_text owns the page and hands it by reference to the panel functions,
 * which add to it in the order they are called. Each panel collects one value a row, in row order,
 * then scales its own copy of the frame before it draws axes, curves and dots with it. The band
 * needs at least one row, and each row a frequency, because the first and last rows set the axis.
 */
#include "feedeff/band/plot.h"

#include <algorithm>
#include <cmath>

#include "chart/feed_panels.h"
#include "chart/page.h"
#include "cli/columns.h"
#include "feedeff/plot.h"
#include "model/fixed_text.h"
#include "chart/heading.h"
#include "dish/lengths.h"

namespace {

const curve_style gain_style = {"Gain", "0 0 0", "[]", 1.8};
// centre_panel picks these by index, own position first, and passes both to the legend, so the
// order ties each name to its curve.
const curve_style centre_styles[2] = {
    {"Own best position", "0.8 0 0", "[]", 1.4},
    {"Position used", "0 0 0.8", "[4 2]", 1.2},
};

std::vector<double> frequencies(const band_analysis& b)
{
    std::vector<double> f;
    // The frequency is dereferenced unchecked, so a row without one must not get this far.
    for (const band_row& r : b.rows)
        f.push_back(*r.row.frequency_mhz);
    return f;
}

void efficiency_panel(page& p, const band_analysis& b, frame f)
{
    std::vector<double> freq = frequencies(b), eff[6];
    // One index c ties together the column, its values and its style. The fractions become per
    // cent, so 0.65 is drawn at 65, and a missing value is drawn at 0.
    for (const band_row& r : b.rows)
        for (int c = 0; c < 6; ++c)
            eff[c].push_back(100.0 * column_named(efficiency_curves[c]).value(r.row).value_or(0.0));
    // Only the frequency range is given here. The 0 to 100 scale comes from the caller's frame and
    // is not fitted to the data, unlike in the other two panels.
    f = scaled(f, freq.front(), freq.back());
    axes(p, f, tick_step(f.xmax - f.xmin), 10, "Frequency (MHz)", "Efficiency (%)");
    for (int c = 0; c < 6; ++c)
        curve(p, f, freq, eff[c], efficiency_styles[c]);
    // Dots go on the sixth curve alone, which is enough to show the sampled frequencies.
    sample_marks(p, f, freq, eff[5], efficiency_styles[5]);
    placed_legend(p, f, efficiency_styles, 6);
}

void gain_panel(page& p, const band_analysis& b, frame f)
{
    std::vector<double> freq = frequencies(b), gain;
    // A missing gain becomes NAN and is not skipped, so that gain stays as long as freq and the
    // two still match index by index.
    for (const band_row& r : b.rows)
        gain.push_back(r.row.gain_dbi.value_or(NAN));
    f = fitted(scaled(f, freq.front(), freq.back()), gain);
    axes(p, f, tick_step(f.xmax - f.xmin), tick_step(f.ymax - f.ymin), "Frequency (MHz)",
         "Gain (dBi)");
    curve(p, f, freq, gain, gain_style);
    sample_marks(p, f, freq, gain, gain_style);
}

void centre_panel(page& p, const band_analysis& b, frame f)
{
    std::vector<double> freq = frequencies(b), own, used;
    for (const band_row& r : b.rows) {
        own.push_back(r.own_center_mm);
        used.push_back(b.position_m * 1000);
    }
    // The used position joins the fit so that its line stays on the panel even when it lies beyond
    // the rows' own positions, say 16 mm against 10 to 14 mm.
    std::vector<double> all = own;
    all.push_back(b.position_m * 1000);
    f = fitted(scaled(f, freq.front(), freq.back()), all);
    axes(p, f, tick_step(f.xmax - f.xmin), tick_step(f.ymax - f.ymin), "Frequency (MHz)",
         "Feed position, toward the dish (mm)");
    curve(p, f, freq, own, centre_styles[0]);
    sample_marks(p, f, freq, own, centre_styles[0]);
    // The used position is the same at each frequency, so two points suffice, and they run over
    // the axis's full width, not just from first to last sample.
    curve(p, f, {f.xmin, f.xmax}, {used.front(), used.front()}, centre_styles[1]);
    placed_legend(p, f, centre_styles, 2);
}

}  // namespace

std::string band_plot_text(const band_analysis& b, const page_facts& facts,
                           const std::string& title)
{
    page p;
    p.text = page_prolog("feedeff");
    p.line(title_line(title));
    std::string summary = "Dish " + short_text(b.dish_m) + " m, f/D " + fixed_text(b.f_over_d, 4) +
                          (b.feed_dia_m ? ", feed diameter " +
                                              fixed_text(*b.feed_dia_m * 1000, 1) + " mm"
                                        : "") +
                          ", feed at " + fixed_text(b.position_m * 1000, 2) +
                          " mm: aperture efficiency " + fixed_text(100 * b.aperture.min, 2) +
                          " to " + fixed_text(100 * b.aperture.max, 2) + " %";
    if (b.gain_dbi)
        summary += ", gain " + fixed_text(b.gain_dbi->min, 2) + " to " +
                   fixed_text(b.gain_dbi->max, 2) + " dBi";
    // The rows come in rising frequency, so the first and last give the band's limits.
    const double lo = *b.rows.front().row.frequency_mhz, hi = *b.rows.back().row.frequency_mhz;
    // The dish's size in wavelengths is its diameter over the wavelength: 3 m at a wavelength of
    // 0.3 m reads 10.00.
    const std::string samples = std::to_string(b.rows.size()) + " frequencies (the dots), " +
                                mhz_text(lo) + " to " + mhz_text(hi) + " MHz: the dish " +
                                fixed_text(b.dish_m / wavelength_m(lo), 2) + " to " +
                                fixed_text(b.dish_m / wavelength_m(hi), 2) + " wavelengths";
    // Only the top panel is placed from the heading's returned value; the two below keep fixed
    // frames. Their 0 to 1 ranges are placeholders which the panels replace by fitted ones.
    const double top = heading(p, {summary, facts.input + ", " + samples}, 792);
    efficiency_panel(p, b, under(frame{80, 540, 460, 220, 0, 1, 0, 100}, top));
    gain_panel(p, b, frame{80, 305, 460, 180, 0, 1, 0, 1});
    centre_panel(p, b, frame{80, 70, 460, 180, 0, 1, 0, 1});
    p.line("showpage");
    p.line("%%EOF");
    return p.text;
}
