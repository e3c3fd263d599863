#pragma once

#include <optional>
#include <vector>

#include "dish/request.h"
#include "farfield/far_field.h"
#include "farfield/nec_output.h"
#include "reflector/efficiency.h"

// The feed at one frequency of a band.
struct band_sample {
    double freq_mhz;
    feed_fields fields;
    polarisation pol = polarisation::x;  // the one taken
    std::optional<feed_match> match;     // with --z0
    double linear_deg = 0.0;             // with pol linear: from x, degrees
};

// The feed at every frequency of the input that the band request takes,
// in rising frequency. feed_error when the input cannot be read, holds
// one frequency or none named, or none within the band.
std::vector<band_sample> band_inputs(const feed_request& opts);

// The same of a NEC-2 output already read, named source.
std::vector<band_sample> nec_band_samples(const nec_output& nec, const std::string& source,
                                          const cut_request& request, const band_request& band);

// The same of a field's samples, each as field_feed takes it in the
// polarisation that field_polarisation takes on the band's first
// frequency of pol (and asked_deg, with linear).
std::vector<band_sample> field_band_samples(const far_field& field, polarisation pol,
                                            double asked_deg, const band_request& band);

// The frequencies within lo..hi MHz (inclusive, either bound open when
// missing), rising. feed_error naming source and listing the
// frequencies there are when it holds none.
std::vector<double> band_frequencies(std::vector<double> frequencies, const band_request& band,
                                     const std::string& source);
