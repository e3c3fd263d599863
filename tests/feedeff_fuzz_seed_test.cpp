// feedeff's fuzzers' seed inputs, run through the real program.

#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feedeff_support.h"

namespace {

// Lists the seeds of one corpus folder as full paths, so a run in a scratch folder can open them;
// names with a leading dot are not taken as seeds.
std::vector<std::string> feedeff_seeds(const std::string& folder)
{
    std::vector<std::string> paths;
    const std::string dir = std::string(FUZZ_DIR) + "/corpus/" + folder;
    for (const std::string& name : names_in(dir))
        if (name[0] != '.')
            paths.push_back(dir + "/" + name);
    return paths;
}

// The seed's bytes after its first, which picks the reader, written to
// dir/field; the first byte.
unsigned char seed_field(const std::string& seed, const std::string& dir)
{
    const std::string bytes = read_file(seed);
    EXPECT_FALSE(bytes.empty()) << seed;
    write_file(dir + "/field", bytes.empty() ? "" : bytes.substr(1));
    return bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
}

// A seed may be refused, but it must end with status 0 or 1 and print no number that is not
// finite. The search is for bare letters, so no word on the console may contain "nan" or "inf"
// either.
void expect_clean_end(const run_result& r, const std::string& seed)
{
    EXPECT_TRUE(r.status == 0 || r.status == 1) << seed << " status " << r.status;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << seed << "\n" << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << seed << "\n" << r.err;
    EXPECT_EQ(r.out.find("nan"), std::string::npos) << seed;
    EXPECT_EQ(r.out.find("inf"), std::string::npos) << seed;
}

}  // namespace

TEST(FeedeffFuzzSeeds, PatternFiles)
{
    const std::vector<std::string> paths = feedeff_seeds("feedeff_pattern");
    // Without this an empty folder would pass, the loop never having run.
    ASSERT_FALSE(paths.empty());
    for (const std::string& seed : paths) {
        std::string dir = make_scratch_dir();
        std::string bytes = read_file(seed);
        // A form feed parts the seed into the two files: "a\fb" gives E.txt "a" and H.txt "b". A
        // seed without one goes whole into both.
        std::string::size_type split = bytes.find('\f');
        write_file(dir + "/E.txt", bytes.substr(0, split));
        write_file(dir + "/H.txt", split == std::string::npos ? bytes : bytes.substr(split + 1));
        run_result r = run_feedeff({"--dish", "20", "--feed-dia", "1", "--plot", "p.eps", "E.txt",
                                    "H.txt"},
                                   dir);
        expect_clean_end(r, seed);
    }
}

TEST(FeedeffFuzzSeeds, Nec2Outputs)
{
    const std::vector<std::string> paths = feedeff_seeds("feedeff_nec2");
    ASSERT_FALSE(paths.empty());
    for (const std::string& seed : paths) {
        std::string dir = make_scratch_dir();
        run_result r = run_feedeff({"--format", "json", "--plot", "p.eps", "--nec2", seed}, dir);
        expect_clean_end(r, seed);
        // The second run uses the same folder, so its plot meets the one the first run may have
        // left.
        run_result band = run_feedeff({"--band", "--dish", "3m", "--fd", "0.4", "--feed-dia",
                                       "90mm", "--plot", "p.eps", "--nec2", seed},
                                      dir);
        expect_clean_end(band, seed);
    }
}

TEST(FeedeffFuzzSeeds, FieldTextFiles)
{
    // The first byte picks the reader: even a GRASP cut, odd a grid.
    const std::vector<std::string> paths = feedeff_seeds("field_text");
    ASSERT_FALSE(paths.empty());
    for (const std::string& seed : paths) {
        std::string dir = make_scratch_dir();
        const unsigned char pick = seed_field(seed, dir);
        run_result r = run_feedeff({"--input", pick % 2 == 0 ? "grasp" : "grid", "--write-cut",
                                    "w.cut", "--plot", "p.eps", "field"},
                                   dir);
        expect_clean_end(r, seed);
        EXPECT_EQ(r.status, 0) << seed << ": " << r.err;
    }
}

TEST(FeedeffFuzzSeeds, SolverTextFiles)
{
    // The first byte picks the reader as the fuzzer does: grasp, cst, feko,
    // hfss or told by content; a GRASP file of two sets gets their
    // frequencies.
    const char* const kinds[5] = {"grasp", "cst", "feko", "hfss", ""};
    const std::vector<std::string> paths = feedeff_seeds("solver_text");
    ASSERT_FALSE(paths.empty());
    for (const std::string& seed : paths) {
        std::string dir = make_scratch_dir();
        const unsigned char pick = seed_field(seed, dir);
        std::vector<std::string> args = {"--format", "json", "--plot", "p.eps", "--freq",
                                         pick / 10 % 2 == 1 ? "1000,1100" : "1000"};
        if (*kinds[pick % 5])
            args.insert(args.end(), {"--input", kinds[pick % 5]});
        if (pick % 5 == 2 || pick % 5 == 3)
            args.erase(args.begin() + 4, args.begin() + 6);  // the file's own frequency
        args.push_back("field");
        run_result r = run_feedeff(args, dir);
        expect_clean_end(r, seed);
        EXPECT_EQ(r.status, 0) << seed << ": " << r.err;
    }
}
