#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dish/dish_lengths.h"
#include "dish/request.h"

namespace CLI {
class App;
}

// The options of the dish and the band as typed.
struct dish_option_text {
    std::string dish, feed_dia, shift, focal, band;
};

// Adds --dish, --feed-dia, --shift, --focal and --band.
void add_dish_options(CLI::App& app, dish_option_text& text);

// A --band followed by anything but a range LO:HI takes no value: the
// word after it stays a file name.
std::vector<std::string> band_arguments(const std::vector<std::string>& args);

// Reads the lengths and the band and checks them against each other and
// against --fd (f_over_d) and --freq. False, with a message in error,
// when they do not fit.
bool read_dish_options(const CLI::App& app, const dish_option_text& text,
                       const std::vector<double>& f_over_d, dish_lengths& lengths,
                       band_request& band, std::string& error);

// The named length, if given, into value; above 0 where positive. False,
// with a message in error, when it does not read.
bool read_length_option(const CLI::App& app, const char* name, const std::string& text,
                        const char* what, bool positive, std::optional<length_value>& value,
                        std::string& error);

extern const char* const dish_options_help;
