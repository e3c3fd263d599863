#pragma once

#include <optional>
#include <string>

#include "cli/feed_options.h"

// What every page of a run says of its input and its dish.
struct page_facts {
    std::string input;  // the files read
    std::string dish;   // the lengths as typed and in wavelengths; "" without any
};

page_facts page_facts_of(const feedeff_options& opts, std::optional<double> freq_mhz);

// A length as typed and in wavelengths (a bare one in metres too, where
// the frequency is known).
std::string length_text(const length_value& v, std::optional<double> freq_mhz);
