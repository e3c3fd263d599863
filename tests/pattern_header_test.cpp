// Pattern files written by nec2cuts state their phase sign and frequency
// in their header; feedeff reads both, and refuses an option or a second
// file that says otherwise.

#include <gtest/gtest.h>

#include <string>

#include "feedeff_support.h"
#include "run_program.h"

// Runs feedeff on the E.txt and H.txt of one model and on altered copies, and compares its output
// with that of the NEC-2 output of the same model. The header must carry enough for the results to
// be identical, and a contradiction in frequency must end with status 1 and a single line. The
// second test cuts the header off and gives the same facts by options instead.
TEST(PatternHeader, NecCutsFilesReadAsTheirOutput)
{
    const std::string dir = model_dir("dipole-reflector");
    const std::vector<std::string> csv = {"--format", "csv", "--dish", "3m", "--feed-dia", "208mm"};
    // Puts the shared options in front, so the runs differ only in how the pattern is given.
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin(), csv.begin(), csv.end());
        return run_feedeff(args, dir);
    };
    run_result nec = with({"--nec2", "model.out"});
    run_result files = with({"E.txt", "H.txt"});
    run_result told = with({"--nec2-phase", "E.txt", "H.txt"});
    ASSERT_EQ(nec.status, 0) << nec.err;
    ASSERT_EQ(files.status, 0) << files.err;
    EXPECT_EQ(files.err, "");
    EXPECT_EQ(files.out, nec.out);
    // Repeating by option what the header already says is accepted and changes nothing.
    EXPECT_EQ(told.out, nec.out);

    run_result json = run_feedeff({"--format", "json", "--fd", "0.4", "E.txt", "H.txt"}, dir);
    EXPECT_NE(json.out.find("\"nec2_phase\": true,"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"frequency_mhz\": 1296.0,"), std::string::npos) << json.out;

    run_result same = run_feedeff({"--freq", "1296", "--fd", "0.4", "E.txt", "H.txt"}, dir);
    EXPECT_EQ(same.status, 0) << same.err;
    run_result other = run_feedeff({"--freq", "1300", "E.txt", "H.txt"}, dir);
    EXPECT_EQ(other.status, 1);
    EXPECT_EQ(other.out, "");
    EXPECT_EQ(other.err, "feedeff: --freq 1300 MHz contradicts the pattern files' header, "
                         "Frequency 1296 MHz\n");

    std::string h = read_file(dir + "/H.txt");
    // The text replaced is 18 characters long. Were it absent, replace would throw and the test
    // would fail instead of comparing an unchanged file.
    h.replace(h.find("Frequency 1296 MHz"), 18, "Frequency 1300 MHz");
    write_file(dir + "/H1300.txt", h);
    run_result two = run_feedeff({"E.txt", "H1300.txt"}, dir);
    EXPECT_EQ(two.status, 1);
    EXPECT_EQ(two.err, "feedeff: E.txt says Frequency 1296 MHz and H1300.txt Frequency 1300 MHz: "
                       "the two planes of one feed are at one frequency\n");
}

// A file without the header keeps talveros' sign and names no frequency.
TEST(PatternHeader, PlainFilesAsBefore)
{
    const std::string dir = model_dir("dipole-reflector");
    auto strip = [&](const std::string& name) {
        std::string text = read_file(dir + "/" + name);
        // Keeps the file from its column titles on, dropping everything above them.
        write_file(dir + "/plain-" + name, text.substr(text.find("angle(deg)")));
    };
    strip("E.txt");
    strip("H.txt");
    run_result plain = run_feedeff({"--format", "csv", "plain-E.txt", "plain-H.txt"}, dir);
    run_result told = run_feedeff({"--format", "csv", "--nec2-phase", "--freq", "1296",
                                   "plain-E.txt", "plain-H.txt"},
                                  dir);
    run_result files = run_feedeff({"--format", "csv", "E.txt", "H.txt"}, dir);
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Guards the next check: if the header made no difference, equal output there would prove
    // nothing.
    EXPECT_NE(plain.out, files.out);
    EXPECT_EQ(told.out, files.out);
}
