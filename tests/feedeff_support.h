#pragma once

// Helpers of the feedeff tests: the real program, programs on PATH and a
// Ghostscript render of a plot.

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

inline run_result run_feedeff(const std::vector<std::string>& args, const std::string& dir)
{
    return run_program(FEEDEFF_BIN, args, "", dir);
}

// Ghostscript's run of an EPS file at 50 dpi into nothing.
inline run_result render(const std::string& eps, const std::string& dir)
{
    return run_program(program_on_path("gs"),
                       {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r50", "-o",
                        "/dev/null", eps},
                       "", dir);
}
