#pragma once

// The bundled dipole-disc model run through nec2c (dd.out) and nec2cuts
// (E.txt, H.txt), once per test run, copied into a fresh folder per call.

#include <gtest/gtest.h>

#include <string>

#include "run_program.h"

inline std::string dipole_disc_dir()
{
    static const std::string made = [] {
        const std::string nec2c = program_on_path("nec2c");
        EXPECT_NE(nec2c, "") << "nec2c (Debian package nec2c) is needed";
        std::string dir = make_lasting_scratch_dir();
        run_result nec = run_program(
            nec2c, {"-i", std::string(EXAMPLES_DIR) + "/nec2/dipole-disc.nec", "-o", "dd.out"},
            "", dir);
        EXPECT_EQ(nec.status, 0) << nec.err;
        run_result cut = run_program(NEC2CUTS_BIN, {"dd.out", "E.txt", "H.txt"}, "", dir);
        EXPECT_EQ(cut.status, 0) << cut.err;
        return dir;
    }();
    std::string dir = make_scratch_dir();
    for (const char* name : {"dd.out", "E.txt", "H.txt"})
        write_file(dir + "/" + name, read_file(made + "/" + name));
    return dir;
}
