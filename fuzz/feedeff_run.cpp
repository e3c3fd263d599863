/*
 * Drives feedeff's analysis and its writers in memory, on one cut pair or on a whole band, and has
 * each text checked for non-finite numbers. Remainders of the seed choose the settings, so the
 * same seed repeats the same case. Neither function catches a feed_error; it passes to the caller.
 */
#include "cli/lengths.h"
#include "feedeff_run.h"

#include <optional>

#include "dish/analysis.h"
#include "dish/band.h"
#include "dish/noise_analysis.h"
#include "feedeff/band/formats.h"
#include "feedeff/band/plot.h"
#include "feedeff/formats.h"
#include "feedeff/plot.h"
#include "harness.h"

void run_feedeff_outputs(const cut_pair& cuts, std::size_t seed)
{
    feedeff_options opts;
    opts.e_path = "E.txt";
    opts.h_path = "H.txt";
    dish_setup dish;
    // The divisors 3, 5, 7 and 2 share no factor, so the choices combine freely. Seed 10 gives a
    // dish of 20 without a feed diameter, a shift of 0.3, no f_over_d list, and noise.
    if (seed % 3 > 0)
        dish.dish = 20.0;
    if (seed % 3 == 2)
        dish.feed_dia = 1.0;
    if (seed % 5 == 0)
        dish.shift = 0.3;
    if (seed % 7 == 0)
        opts.f_over_d = {0.3, 0.5, 2.0};
    feed_analysis a = analyse_feed(cuts, dish, opts.f_over_d, true);
    std::optional<noise_report> noise;
    // Noise is analysed only with a dish: seed 6 is even but divisible by 3, so it gets none.
    if (dish.dish && seed % 2 == 0) {
        opts.noise.on = true;
        opts.noise.t_rx = 30;
        noise = analyse_noise(a, opts.noise);
    }
    const noise_report* n = noise ? &*noise : nullptr;
    check_finite_text(table_text(a, n), "the table");
    check_finite_text(csv_text(a, n), "the CSV");
    check_finite_text(json_text(opts, a, nullptr, n), "the JSON");
    check_finite_text(plot_text(a, page_facts{"Input fuzz", ""}, "fuzz"), "the plot");
}

void run_feedeff_band_outputs(const nec_output& nec, std::size_t seed)
{
    feedeff_options opts;
    opts.nec_path = "model.out";
    opts.band.on = true;
    std::string error;
    dish_lengths lengths;
    read_length("3m", lengths.dish.emplace(), error);
    if (seed % 3 > 0)
        read_length("90mm", lengths.feed_dia.emplace(), error);
    if (seed % 5 == 0)
        read_length("-12.5mm", lengths.shift.emplace(), error);
    // The last argument runs from 0.2 to 0.8; seed 10 leaves 3 and gives 0.5.
    band_analysis b = analyse_band(nec_band_samples(nec, "model.out", opts.request, opts.band),
                                   lengths, {0.2 + 0.1 * static_cast<double>(seed % 7)});
    check_finite_text(band_table_text(b, true), "the band table");
    check_finite_text(band_csv_text(b), "the band CSV");
    check_finite_text(band_json_text(opts, b), "the band JSON");
    check_finite_text(band_plot_text(b, page_facts{"Input fuzz", ""}, "fuzz"), "the band page");
}
