/*
 * Runs talveros once per file of the fuzz corpus and checks for an ordinary exit status and no
 * sanitizer report; one test varies the dialog answers over fixed patterns, the other the pattern
 * under fixed answers.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace {

std::vector<std::string> seeds(const std::string& folder)
{
    std::vector<std::string> paths;
    const std::string dir = std::string(FUZZ_DIR) + "/corpus/" + folder;
    // A folder that cannot be opened gives an empty list, which the callers' ASSERT_FALSE turns
    // into a failure rather than a pass with nothing run.
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                paths.push_back(dir + "/" + e->d_name);
        closedir(d);
    }
    return paths;
}

void expect_clean_end(const run_result& r, const std::string& seed)
{
    EXPECT_TRUE(r.status == 0 || r.status == 1) << seed << " status " << r.status;
    // Status alone is not enough: AddressSanitizer exits with 1 by default, and UBSan by default
    // prints its error and lets the program go on.
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << seed << "\n" << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << seed << "\n" << r.err;
}

// The fuzzers' seed inputs, run through the real program.
TEST(FuzzSeeds, DialogAnswers)
{
    const std::vector<std::string> paths = seeds("dialog");
    ASSERT_FALSE(paths.empty());
    for (const std::string& seed : paths) {
        std::string dir = make_scratch_dir();
        write_file(dir + "/e.txt", read_file(std::string(EXAMPLES_DIR) + "/feed-E.txt"));
        write_file(dir + "/h.txt", read_file(std::string(EXAMPLES_DIR) + "/feed-H.txt"));
        expect_clean_end(run_talveros({"e.txt", "h.txt"}, read_file(seed), dir), seed);
    }
}

TEST(FuzzSeeds, PatternFiles)
{
    const std::vector<std::string> paths = seeds("pattern");
    ASSERT_FALSE(paths.empty());
    for (const std::string& seed : paths) {
        std::string dir = make_scratch_dir();
        write_file(dir + "/p.txt", read_file(seed));
        // One seed serves as both pattern arguments.
        run_result r = run_talveros({"p.txt", "p.txt", "out.eps"},
                                    "P\n10\n1.5\nP\nT\nY\n120\n2\nE\nagain.eps\nT\nN\n0.1\nQ\n", dir);
        expect_clean_end(r, seed);
    }
}

}  // namespace
