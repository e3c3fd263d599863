#pragma once

#include <string>

// Writes "talveros: " and why on the error stream and ends the run with
// exit status 1.
[[noreturn]] void analysis_fail(const std::string& why);

// "E-plane" for the first pattern file, "H-plane" for any later one.
const char* plane_name(int npatt);
