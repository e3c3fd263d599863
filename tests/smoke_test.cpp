/*
 * Runs one minimal session, the same two-point file serving both planes, and quits at the menu.
 */
#include <gtest/gtest.h>

#include "run_program.h"

TEST(Smoke, QuitAtFirstMenu)
{
    std::string dir = make_scratch_dir();
    write_file(dir + "/e.txt", "0 0 0\n180 10 20\n");
    run_result r = run_talveros({"e.txt", "e.txt"}, "P\n10\n1\nQ\n", dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.substr(0, 17), "2 files specified");
}
