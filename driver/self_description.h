#pragma once

#include <string>

// What talveros prints for a command line that is only "--help", "-h" or
// "--version". Every other command line, these words among others
// included, gets an empty reply and starts the dialog.
std::string self_description(int argc, const char* const* argv);

extern const char* const talveros_usage;
