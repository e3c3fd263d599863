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

// The named program's path on PATH, or "".
inline std::string program_on_path(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

// The names in dir but the run's own dot files.
inline std::vector<std::string> names_in(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        closedir(d);
    }
    return names;
}

// Ghostscript's run of an EPS file at 50 dpi into nothing.
inline run_result render(const std::string& eps, const std::string& dir)
{
    return run_program(program_on_path("gs"),
                       {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r50", "-o",
                        "/dev/null", eps},
                       "", dir);
}
