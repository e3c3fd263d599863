#pragma once

// Helpers of the feedeff tests: the real program, programs on PATH and a
// Ghostscript render of a plot.

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"

inline run_result run_feedeff(const std::vector<std::string>& args, const std::string& dir)
{
    return run_program(FEEDEFF_BIN, args, "", dir);
}

// A folder holding nec2c's output of the bundled model, model.out, and
// nec2cuts' files of it, E.txt and H.txt.
inline std::string model_dir(const std::string& model)
{
    const std::string nec2c = program_on_path("nec2c");
    EXPECT_NE(nec2c, "") << "nec2c (Debian package nec2c) is needed";
    std::string dir = make_scratch_dir();
    std::string deck = std::string(EXAMPLES_DIR) + "/nec2/" + model + ".nec";
    run_result nec = run_program(nec2c, {"-i", deck, "-o", "model.out"}, "", dir);
    EXPECT_EQ(nec.status, 0) << nec.out << nec.err;
    run_result cut = run_program(NEC2CUTS_BIN, {"model.out", "E.txt", "H.txt"}, "", dir);
    EXPECT_EQ(cut.status, 0) << cut.err;
    return dir;
}

// Ghostscript's run of an EPS file at 50 dpi into nothing.
inline run_result render(const std::string& eps, const std::string& dir)
{
    return run_program(program_on_path("gs"),
                       {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r50", "-o",
                        "/dev/null", eps},
                       "", dir);
}
