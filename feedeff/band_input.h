#pragma once

#include <vector>

#include "feedeff/options.h"
#include "reflector/efficiency.h"

// The feed at one frequency of a band.
struct band_sample {
    double freq_mhz;
    feed_fields fields;
};

// The feed at every frequency of the input that the band request takes,
// in rising frequency. feed_error when the input cannot be read, holds
// one frequency or none named, or none within the band.
std::vector<band_sample> band_inputs(const feedeff_options& opts);

// The frequencies within lo..hi MHz (inclusive, either bound open when
// missing), rising. feed_error naming source and listing the
// frequencies there are when it holds none.
std::vector<double> band_frequencies(std::vector<double> frequencies, const band_request& band,
                                     const std::string& source);
