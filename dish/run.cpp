/*
 * Settles the input's frequency first, because the f/D, the dish in wavelengths and the match all
 * depend on it, then runs the analysis.
 */
#include "dish/run.h"

#include "dish/dish_lengths.h"

feed_analysis prime_focus_analysis(const feed_input& in, const feed_request& opts, bool sweep)
{
    const std::optional<double> freq = input_frequency(in, opts);
    std::vector<double> f_over_d = opts.f_over_d;
    // A focal length replaces the whole f/D list with its one value.
    if (std::optional<double> fd = focal_f_over_d(opts.lengths, freq))
        f_over_d = {*fd};
    dish_setup dish = dish_at(opts.lengths, freq);
    dish.match = input_match(in, opts, freq);
    return analyse_input(in, opts, dish, f_over_d, freq, sweep);
}
