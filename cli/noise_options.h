#pragma once

#include <string>
#include <vector>

#include "cli/dish_options.h"
#include "dish/request.h"
#include "reflector/noise.h"

namespace CLI {
class App;
}

// The noise options as typed.
struct noise_option_text {
    bool noise = false;
    std::string elevation, t_ground, t_sky, t_rx, feed_roll;
};

// Adds --noise, --elevation, --t-ground, --t-sky, --t-rx and --feed-roll.
void add_noise_options(CLI::App& app, noise_option_text& text);

// Reads them into noise; false, with a message in error, when one does
// not read or comes without --noise.
bool read_noise_options(const CLI::App& app, const noise_option_text& text, noise_setup& noise,
                        std::string& error);

// False, with a message in error, for --noise without a dish to give
// the gain (an offset dish has one), or with --band.
bool noise_fits(const noise_setup& noise, const dish_lengths& lengths, const band_request& band,
                bool offset, std::string& error);

// The lines of --help that tell them.
extern const char* const noise_options_help;
