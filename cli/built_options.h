#pragma once

#include <string>

#include "dish/request.h"

namespace CLI {
class App;
}

// The options of the dish as built, as typed.
struct built_option_text {
    std::string struts, strut_phi, hub, surface_rms, z0, tau, t_atm;
};

// Adds --struts, --strut-phi, --hub, --surface-rms, --z0, --tau and --t-atm.
void add_built_options(CLI::App& app, built_option_text& text);

// Reads them into the request: the legs and the surface into its
// lengths, the line into z0, the atmosphere into its noise setup (read
// before). False, with a message in error, when one does not read or
// does not go with the rest.
bool read_built_options(const CLI::App& app, const built_option_text& text, feed_request& opts,
                        std::string& error);

// Whether the request asks for any of the dish as built: legs, surface or
// line.
bool as_built_asked(const feed_request& opts);

// The lines of --help that tell them.
extern const char* const built_options_help;
