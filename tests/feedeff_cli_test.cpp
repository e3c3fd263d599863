// Runs the feedeff command on real files: its output formats, its
// refusals, and the path from the bundled NEC2 models through nec2c.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "farfield/plane_cut.h"
#include "feedeff_support.h"

namespace {

// Gives only the path: feed_dir copies the bundled files from there, so no test writes beside
// them.
std::string fixture(const std::string& name) { return data_path("feedeff/" + name); }

// A folder holding the fixture feed as E.txt and H.txt.
std::string feed_dir()
{
    // The copies are named E.txt and H.txt because the expected messages, JSON inputs and plot
    // titles below quote those names.
    std::string dir = make_scratch_dir();
    write_file(dir + "/E.txt", read_file(fixture("horn-E.txt")));
    write_file(dir + "/H.txt", read_file(fixture("horn-H.txt")));
    return dir;
}

// Builds a pattern file of one description line and then `points` data lines at 0, step, 2 * step
// and so on, all at 0 dB and phase 0. The last angle is (points - 1) * step.
std::string data_file(int points, double step)
{
    std::ostringstream s;
    // Five decimals keep neighbouring angles apart: the step asked for below is about 0.005
    // degrees, and the printed angles must still rise from line to line.
    s << "generated\n" << std::fixed << std::setprecision(5);
    for (int i = 0; i < points; ++i)
        s << i * step << " 0 0\n";
    return s.str();
}

}  // namespace

TEST(FeedeffRun, HelpAndVersion)
{
    std::string dir = make_scratch_dir();
    for (const char* flag : {"-h", "--help"}) {
        run_result r = run_feedeff({flag}, dir);
        EXPECT_EQ(r.status, 0);
        // A position of 0 means the help opens with these lines; finding them further down is not
        // enough.
        EXPECT_EQ(r.out.find("Usage: feedeff [options] EFILE HFILE\n"
                             "       feedeff [options] --nec2 NEC_OUTPUT\n"),
                  0u);
        // The last entry is no option but the limit on data points, which the help must state; the
        // refusal of many.txt below quotes the same number.
        for (const char* option : {"--nec2-phase", "--pol x|y", "--freq MHZ", "--dish D",
                                   "--feed-dia F", "--shift Z", "--fd LIST", "--format F",
                                   "--plot FILE", "--title TEXT", "--version", "36001"})
            EXPECT_NE(r.out.find(option), std::string::npos) << option;
        EXPECT_EQ(r.err, "");
    }
    run_result v = run_feedeff({"--version"}, dir);
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "feedeff 1.0.0\n");
    run_result n = run_program(NEC2CUTS_BIN, {"--version"}, "", dir);
    EXPECT_EQ(n.status, 0);
    EXPECT_EQ(n.out, "nec2cuts 1.0.0\n");
    EXPECT_EQ(n.err, "");
    // Both commands tell --freq in the same words; feedeff's --pol has
    // the circular choices too.
    run_result h = run_program(NEC2CUTS_BIN, {"--help"}, "", dir);
    // Cuts nec2cuts' text from its --freq entry up to its --version entry and looks for that
    // piece, unchanged, in feedeff's help. An option put between the two in nec2cuts' help would
    // become part of the piece, and feedeff's help would have to hold it as well.
    std::string freq = h.out.substr(h.out.find("  --freq MHZ"));
    freq = freq.substr(0, freq.find("  --version"));
    const std::string help = run_feedeff({"--help"}, dir).out;
    EXPECT_NE(help.find(freq), std::string::npos);
    // The space after "auto" is part of the match, so a further choice added to the list fails
    // here.
    EXPECT_NE(h.out.find("  --pol x|y|auto "), std::string::npos);
    EXPECT_NE(help.find("  --pol x|y|rhcp|lhcp|auto "), std::string::npos);
}

// Every refusal: one line on the error stream, status 1, nothing on the
// console and no plot left behind.
TEST(FeedeffRun, RefusalsLeaveNoPlot)
{
    std::string dir = feed_dir();
    mkdir((dir + "/folder").c_str(), 0755);
    write_file(dir + "/one.txt", "only one point\n0 0 0\n");
    write_file(dir + "/down.txt", "0 0 0\n90 1 0\n60 2 0\n180 3 0\n");
    write_file(dir + "/angle.txt", "0 0 0\n9e99999 1 0\n180 3 0\n");
    write_file(dir + "/loud.txt", "0 0 0\n90 -9999 0\n180 3 0\n");
    write_file(dir + "/spin.txt", "0 0 0\n90 0 2e9\n180 3 0\n");
    write_file(dir + "/short.txt", "0 0 0\n90 3 0\n");
    write_file(dir + "/zero.txt", "0 7000 0\n180 7000 0\n");
    write_file(dir + "/turned.txt", "0 0 180\n180 0 180\n");  // against flat.txt: CO = 0
    write_file(dir + "/flat.txt", "0 0 0\n180 0 0\n");
    write_file(dir + "/many.txt", data_file(feedeff_max_points + 1, 180.0 / feedeff_max_points));
    const std::string tiny = data_path("nec2/tiny.out");
    const std::string norp = data_path("nec2/tiny-norp.out");
    const std::string help = " (feedeff --help tells the options)\n";
    struct {
        std::vector<std::string> args;
        std::string message;  // the whole error line after "feedeff: "
    } cases[] = {
        {{"missing.txt", "H.txt"}, "missing.txt: cannot read: No such file or directory\n"},
        {{"E.txt", "folder"}, "folder: is a folder, not a pattern file\n"},
        {{"one.txt", "H.txt"}, "one.txt: needs at least 2 data points, has 1\n"},
        {{"E.txt", "down.txt"},
         "down.txt: angles must increase from one data line to the next; the data line with "
         "angle 60 does not\n"},
        {{"angle.txt", "H.txt"},
         "angle.txt: the data line \"9e99999 1 0\" has no angle that reads as a number\n"},
        {{"loud.txt", "H.txt"},
         "loud.txt: the data line with angle 90 has a dB value out of range\n"},
        {{"spin.txt", "H.txt"}, "spin.txt: the data line with angle 90 has a phase out of range\n"},
        {{"E.txt", "many.txt"},
         "many.txt: more than 36001 data points; the limit is 36001\n"},
        {{"short.txt", "H.txt"},
         "short.txt: the pattern covers 0 to 90 degrees; feedeff needs 0 to 180\n"},
        {{"zero.txt", "zero.txt"}, "the co-polar field is zero within the half-angle 20 degrees\n"},
        {{"flat.txt", "turned.txt"},
         "the co-polar field is zero within the half-angle 20 degrees\n"},
        {{"--fd", "0.5,100", "E.txt", "H.txt"},
         "the half-angle 0.286478 degrees (f/D 100) is outside 1 to 179 degrees (f/D 0.00218172 "
         "to 28.6472)\n"},
        {{"-x", "E.txt", "H.txt"}, "unknown option -x" + help},
        {{"--dish", "abc", "E.txt", "H.txt"},
         "--dish takes a diameter above 0: a number of wavelengths or a length with a unit, "
         "not 'abc'" + help},
        {{"--dish", "0", "E.txt", "H.txt"},
         "--dish takes a diameter above 0: a number of wavelengths or a length with a unit, "
         "not '0'" + help},
        {{"E.txt", "H.txt", "--dish"}, "--dish needs a diameter" + help},
        {{"--shift", "1e999", "E.txt", "H.txt"},
         "--shift takes a feed position: a number of wavelengths or a length with a unit, not "
         "'1e999'" + help},
        {{"--feed-dia", "1", "E.txt", "H.txt"}, "--feed-dia needs --dish" + help},
        {{"--dish", "2", "--feed-dia", "2", "E.txt", "H.txt"},
         "--feed-dia must be smaller than --dish" + help},
        {{"--fd", "0.3,,0.4", "E.txt", "H.txt"},
         "--fd takes f/D values above 0, separated by commas, not '0.3,,0.4'" + help},
        {{"--format", "xml", "E.txt", "H.txt"},
         "--format takes table, csv or json, not 'xml'" + help},
        {{"--pol", "y", "E.txt", "H.txt"},
         "--pol and --time-sign go with a field file (FILE or --nec2)" + help},
        {{"--nec2", tiny, "--pol", "z"}, "--pol takes x, y, rhcp, lhcp or auto, not 'z'" + help},
        {{"--nec2", tiny, "--freq", "-3"},
         "--freq takes a frequency in MHz above 0, not '-3'" + help},
        {{"--nec2", tiny, "E.txt"}, "--nec2 reads its own cuts; no EFILE HFILE with it" + help},
        {{"--nec2", tiny, "--nec2-phase"},
         "--nec2-phase is for pattern files; --nec2 knows its phases' sign" + help},
        {{"E.txt"},
         "E.txt: not a field file feedeff knows (NEC-2 output, openEMS, GRASP cut or .grd, CST, FEKO or HFSS export, grid); a "
         "pattern file needs its partner: EFILE HFILE\n"},
        {{"E.txt", "H.txt", "E.txt"},
         "too many file names; one field file FILE or two pattern files EFILE HFILE" + help},
        {{"E.txt", ""}, "an empty file name" + help},
        {{"--nec2", "missing.out"}, "missing.out: cannot read: No such file or directory\n"},
        {{"--nec2", norp}, norp + ": no RADIATION PATTERNS table; the model needs RP cards\n"},
        {{"--nec2", tiny, "--freq", "1300"},
         tiny + ": no RADIATION PATTERNS table at 1300 MHz; its tables are at 1296 MHz\n"},
        {{"--plot", "none/p.eps", "E.txt", "H.txt"},
         "none/p.eps: cannot write: No such file or directory\n"},
        {{"--plot", "folder", "E.txt", "H.txt"}, "folder: is a folder\n"},
        {{"--plot", "./H.txt", "E.txt", "H.txt"}, "--plot ./H.txt would overwrite the input HFILE H.txt\n"},
        // Derived page names against the other outputs and the inputs.
        {{"--nec2", tiny, "--dish", "20", "--plot", "b.eps", "--beam", "--beam-csv", "b-beam.eps"},
         "the beam page of --plot b-beam.eps and --beam-csv b-beam.eps are one file; one would "
         "be lost\n"},
        {{"--nec2", tiny, "--dish", "20", "--noise", "--plot", "c.eps", "--write-cut",
          "./c-noise.eps"},
         "the noise page of --plot c-noise.eps and --write-cut ./c-noise.eps are one file; one "
         "would be lost\n"},
        {{"--nec2", tiny, "--dish", "20", "--plot", "E.txt", "--beam-csv", "E-beam.txt"},
         "the beam page of --plot E-beam.txt and --beam-csv E-beam.txt are one file; one would "
         "be lost\n"},
        {{"--nec2", tiny, "--write-cut", tiny}, "--write-cut " + tiny +
                                                     " would overwrite the input of --nec2 " + tiny + "\n"},
    };
    const std::vector<std::string> before = names_in(dir);
    const std::string e_before = read_file(dir + "/E.txt");
    for (auto& c : cases) {
        std::string what = ::testing::PrintToString(c.args);
        c.args.insert(c.args.begin(), {"--plot", "p.eps"});
        run_result r = run_feedeff(c.args, dir);
        EXPECT_EQ(r.status, 1) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_EQ(r.err, "feedeff: " + c.message) << what;
        EXPECT_EQ(names_in(dir), before) << what;
    }
    EXPECT_EQ(read_file(dir + "/E.txt"), e_before);
}

// Values whose results would not be finite numbers are refused, naming
// the value as typed; the largest that are taken give finite figures.
TEST(FeedeffRun, ValuesPastWhatComputesAreRefused)
{
    const std::string dir = make_scratch_dir();
    const std::string help = " (feedeff --help tells the options)\n";
    const std::string sphere = data_path("openems/waveguide-5deg.h5");
    const std::string too_large = " is too large to compute its gain (the most is 1e+12 wavelengths)\n";
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--dish", "1e308"}, "the dish of 1e308 wavelengths" + too_large},
        {{"--dish", "1e308wl", "--beam"}, "the dish of 1e308 wavelengths" + too_large},
        {{"--dish", "3e300m"}, "the dish of 3e300m (1.00069e+302 wavelengths)" + too_large},
        {{"--noise", "--dish", "20", "--t-sky", "1e308"},
         "--t-sky takes a temperature of at most 1e+09 kelvin, not '1e308'" + help},
        {{"--noise", "--dish", "20", "--t-ground", "1e15"},
         "--t-ground takes a temperature of at most 1e+09 kelvin, not '1e15'" + help},
        {{"--noise", "--dish", "20", "--feed-roll", "1e20"},
         "--feed-roll takes an angle of -360 to 360 degrees, not '1e20'" + help},
        {{"--freq", "1e-305"}, "--freq takes a frequency in MHz from 1e-06 (1 Hz) to 1e+10, not "
                               "'1e-305'" + help},
        {{"--fd", "0.4,1e308"}, "--fd 1e308 is outside f/D 0.00218172 to 28.6472 (dish "
                                "half-angles 179 to 1 degrees)" + help},
        {{"--offset", "--measured", "1e308,1e308,1"},
         "--measured 1e308 is too large (the most is 1e+12 wavelengths)\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(sphere);
        const run_result r = run_feedeff(args, dir);
        EXPECT_EQ(r.status, 1) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "feedeff: " + c.message);
    }
    const std::vector<std::string> largest[] = {
        {"--dish", "1e12", "--beam", "--fd", "0.4"},
        {"--noise", "--dish", "20", "--fd", "0.4", "--t-sky", "1e9", "--t-ground", "1e9",
         "--feed-roll", "-360"},
    };
    for (std::vector<std::string> args : largest) {
        args.push_back(sphere);
        const run_result r = run_feedeff(args, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        for (const char* word : {"inf", "nan"})
            EXPECT_EQ(r.out.find(word), std::string::npos) << word << " in\n" << r.out;
    }
}

// The whole path for each bundled model: nec2c, then feedeff on its
// output and on nec2cuts' files of it, and the plot through Ghostscript.
TEST(FeedeffRun, BundledModelsGiveTheSameRowsBothWaysAndPlots)
{
    // A machine without Ghostscript fails the test here instead of skipping the plots unnoticed.
    ASSERT_NE(program_on_path("gs"), "") << "Ghostscript is needed";
    for (const char* model : {"dipole-disc", "dipole-reflector"}) {
        SCOPED_TRACE(model);
        // The folder comes with the model's nec2c output as model.out and with nec2cuts' E.txt and
        // H.txt made from it.
        std::string dir = model_dir(model);
        // Both runs share these options, so their outputs can differ only by the way the field
        // came in.
        const std::vector<std::string> dish = {"--dish", "20", "--feed-dia", "1", "--format",
                                               "csv"};
        std::vector<std::string> from_nec = dish, from_files = dish;
        // The two ways need different options. Pattern files must be told the sign of their phases
        // and the frequency, without which the frequency and millimetre columns stay empty. With
        // --nec2 both come from the file, and --nec2-phase would be refused.
        from_nec.insert(from_nec.end(), {"--nec2", "model.out", "--plot", "nec.eps"});
        from_files.insert(from_files.end(), {"--nec2-phase", "--freq", "1296", "E.txt", "H.txt"});
        run_result a = run_feedeff(from_nec, dir);
        run_result b = run_feedeff(from_files, dir);
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(a.err, "");
        EXPECT_EQ(split(a.out, '\n').size(), 17u);  // heading, 15 rows, the end
        // The whole text is compared, so the rounding of the numbers in nec2cuts' files must not
        // reach the last digit printed here.
        EXPECT_EQ(a.out, b.out);

        run_result g = render("nec.eps", dir);
        EXPECT_EQ(g.status, 0) << g.out << g.err;
        EXPECT_EQ(g.err, "");
        // Ghostscript can report a PostScript error on its standard output, so the status and an
        // empty error stream do not settle it.
        EXPECT_EQ(g.out.find("Error"), std::string::npos) << g.out;
        // Without --title the plot is headed by the name of the NEC output.
        EXPECT_NE(read_file(dir + "/nec.eps").find("(model.out) ct\n"), std::string::npos);
    }
}

// The fixture feed: E-plane field cos^8(theta/2), H-plane cos^11(theta/2),
// phase centre 0.2 wavelength, every 5 degrees.
TEST(FeedeffRun, TableAndCsvOfTheFixtureFeed)
{
    std::string dir = feed_dir();
    // f/D 0.3 is a half-angle of 2 * atan(1 / 1.2) = 79.61 degrees. The edge levels include the
    // longer way to the rim, cos^2(theta/2) in amplitude: the E-plane falls as cos^10 in all, 200
    // * log10(0.7682) = -22.90 dB, and the H-plane as cos^13, -29.77 dB.
    run_result t = run_feedeff({"E.txt", "H.txt", "--dish", "10", "--feed-dia", "1", "--fd",
                                "0.3,0.4,0.5"},
                               dir);
    EXPECT_EQ(t.status, 0) << t.err;
    EXPECT_EQ(t.err, "");
    // Apert is the product of the efficiencies before it: 0.9943 * 0.5761 * 0.9907 * 1.0000 *
    // 0.9316 = 0.5287 in the first row. The gain follows from the dish of 10 wavelengths: (10 *
    // pi)^2 * 0.5287 = 522, or 27.17 dBi. The efficiency still rises at f/D 0.5, the largest value
    // given, and the best f/D stays at that end.
    EXPECT_EQ(t.out,
              "Frequency: not known (--freq MHZ gives it)\n"
              "  Half     f/D   Edge E   Edge H   Spill   Taper     Pol   Phase   Block   Apert    "
              "Gain   Centre       XP\n"
              "   deg               dB       dB       %       %       %       %       %       %    "
              " dBi       wl       dB\n"
              " 79.61  0.3000   -22.90   -29.77   99.43   57.61   99.07  100.00   93.16   52.87   "
              "27.17    0.200   -24.68\n"
              " 64.01  0.4000   -14.33   -18.61   96.24   77.45   99.30  100.00   95.45   70.64   "
              "28.43    0.200   -24.68\n"
              " 53.13  0.5000    -9.69   -12.60   89.39   88.15   99.53  100.00   96.44   75.64   "
              "28.73    0.200   -24.68\n"
              "Best: f/D 0.5000 (half-angle 53.13 deg): aperture efficiency 75.64 %, gain 28.73 "
              "dBi, phase centre 0.200 wavelengths; nearest row f/D 0.5000\n");

    // This run has no --dish, --feed-dia or --freq. Blockage is therefore 1, and the gain, the
    // frequency and the phase centre in millimetres are empty fields, not zeros.
    run_result c = run_feedeff({"--format", "csv", "--fd", "0.3,0.4,0.5", "E.txt", "H.txt"}, dir);
    EXPECT_EQ(c.status, 0) << c.err;
    // The CSV gives the efficiencies as fractions where the table has per cent. With blockage 1
    // the first row's aperture is 0.994271 * 0.576090 * 0.990693 = 0.567458.
    EXPECT_EQ(c.out,
              "half_angle,f_over_d,edge_e_db,edge_h_db,spillover,taper,polarization,phase,"
              "blockage,aperture,gain_dbi,phase_center,cross_pol_db,bor1,frequency_mhz,"
              "phase_center_mm\n"
              "79.6111,0.3000,-22.90,-29.77,0.994271,0.576090,0.990693,1.000000,1.000000,0.567458,,"
              "0.2002,-24.68,,,\n"
              "64.0108,0.4000,-14.33,-18.61,0.962437,0.774465,0.992974,1.000000,1.000000,0.740137,,"
              "0.2001,-24.68,,,\n"
              "53.1301,0.5000,-9.69,-12.60,0.893902,0.881484,0.995343,1.000000,1.000000,0.784290,,"
              "0.2000,-24.68,,,\n");

    // Without --fd: the half-angles 20, 25, ..., 90 degrees.
    run_result d = run_feedeff({"--format", "csv", "E.txt", "H.txt"}, dir);
    std::vector<std::string> lines = split(d.out, '\n');
    ASSERT_EQ(lines.size(), 17u);
    // Eight characters reach to the first comma, as in "20.0000,", so the number of decimals is
    // checked along with the angle.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(lines[1 + i].substr(0, 8), std::to_string(20 + 5 * i) + ".0000,") << i;
}

// The JSON holds the inputs and the rows of the CSV, key by key, with
// null for its empty fields, and the best f/D.
TEST(FeedeffRun, JsonReadsBackAsTheCsv)
{
    std::string dir = feed_dir();
    struct {
        std::vector<std::string> args;
        const char* inputs;
    } cases[] = {
        {{"--fd", "0.4", "--dish", "8", "--shift", "-0.25", "E.txt", "H.txt"},
         R"({"e_file":"E.txt","h_file":"H.txt","nec2_phase":false,"db_sign":"auto",)"
         R"("e_db_negative":false,"h_db_negative":false,"frequency_mhz":null,"dish_wl":8.0,)"
         R"("dish_m":null,"feed_dia_wl":null,"feed_dia_m":null,"shift_wl":-0.25,"shift_m":null,)"
         R"("fd":[0.4]})"},
        {{"--nec2-phase", "E.txt", "H.txt"},
         R"({"e_file":"E.txt","h_file":"H.txt","nec2_phase":true,"db_sign":"auto",)"
         R"("e_db_negative":false,"h_db_negative":false,"frequency_mhz":null,"dish_wl":null,)"
         R"("dish_m":null,"feed_dia_wl":null,"feed_dia_m":null,"shift_wl":null,"shift_m":null,)"
         R"("fd":null})"},
        {{"--nec2", data_path("nec2/tiny-freqs.out"), "--freq", "1320", "--pol", "x", "--dish",
          "5", "--feed-dia", "0.5"},
         nullptr},
    };
    for (const auto& c : cases) {
        std::string what = ::testing::PrintToString(c.args);
        std::vector<std::string> json_args = c.args, csv_args = c.args;
        json_args.insert(json_args.end(), {"--format", "json"});
        csv_args.insert(csv_args.end(), {"--format", "csv"});
        run_result j = run_feedeff(json_args, dir);
        run_result v = run_feedeff(csv_args, dir);
        ASSERT_EQ(j.status, 0) << what << j.err;
        ASSERT_EQ(v.status, 0) << what << v.err;
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(j.out);
        if (c.inputs)
            EXPECT_EQ(doc["inputs"].dump(), c.inputs) << what;
        else
            EXPECT_EQ(doc["inputs"].dump(),
                      R"({"nec2":")" + data_path("nec2/tiny-freqs.out") +
                          R"(","polarization":"x","frequency_mhz":1320.0,"dish_wl":5.0,)"
                          R"("dish_m":1.135577,"feed_dia_wl":0.5,)"
                          R"("feed_dia_m":0.113558,"shift_wl":null,"shift_m":null,)"
                          R"("fd":null,"input":"NEC-2 output","full_grid":false,)"
                          R"("polarization_auto":false,"bor1":null})");

        std::vector<std::string> lines = split(v.out, '\n');
        std::vector<std::string> keys = split(lines[0], ',');
        ASSERT_EQ(doc["rows"].size(), lines.size() - 2) << what;
        std::size_t best = 0;
        for (std::size_t r = 0; r < doc["rows"].size(); ++r) {
            const nlohmann::ordered_json& row = doc["rows"][r];
            std::vector<std::string> fields = split(lines[1 + r], ',');
            ASSERT_EQ(row.size(), keys.size());
            std::size_t k = 0;
            for (auto it = row.begin(); it != row.end(); ++it, ++k) {
                EXPECT_EQ(it.key(), keys[k]);
                if (fields[k].empty())
                    EXPECT_TRUE(it.value().is_null()) << what << " " << keys[k];
                else
                    EXPECT_EQ(it.value().get<double>(), std::stod(fields[k]))
                        << what << " " << keys[k];
            }
            if (row["aperture"].get<double>() > doc["rows"][best]["aperture"].get<double>())
                best = r;
        }
        // The best f/D lies between the rows' and beats every row; the row
        // named nearest is the one of the closest half-angle.
        const nlohmann::ordered_json& top = doc["best"];
        EXPECT_EQ(top.size(), keys.size() + 1) << what;
        EXPECT_GE(top["aperture"].get<double>(), doc["rows"][best]["aperture"].get<double>())
            << what;
        std::size_t nearest = 0;
        for (std::size_t r = 0; r < doc["rows"].size(); ++r)
            if (std::fabs(doc["rows"][r]["half_angle"].get<double>() - top["half_angle"].get<double>()) <
                std::fabs(doc["rows"][nearest]["half_angle"].get<double>() -
                          top["half_angle"].get<double>()))
                nearest = r;
        EXPECT_EQ(top["nearest_row"], nearest) << what;
    }
}

// The dipole-disc feed in a dish of 20 wavelengths with a feed of 1: the
// aperture efficiency, and the cross-polar loss the classic table
// cannot see.
TEST(FeedeffRun, DipoleDiscFigures)
{
    std::string dir = model_dir("dipole-disc");
    // The figures below rely on the rows keeping the order of the list: index 0 is f/D 0.357 and
    // index 1 is 0.25.
    run_result r = run_feedeff({"--nec2-phase", "--dish", "20", "--feed-dia", "1", "--fd",
                                "0.357,0.25", "--format", "json", "E.txt", "H.txt"},
                               dir);
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json doc = nlohmann::json::parse(r.out);
    ASSERT_EQ(doc["rows"].size(), 2u);
    const double aperture[2] = {0.67, 0.57};
    // Lower and upper bound of the loss, 1 - polarization, for each row: 3 to 4 % at f/D 0.357 and
    // 6 to 6.6 % in the deeper dish of 0.25.
    const double pol_loss[2][2] = {{0.03, 0.04}, {0.06, 0.066}};
    for (int i = 0; i < 2; ++i) {
        const nlohmann::json& row = doc["rows"][i];
        EXPECT_NEAR(row["aperture"].get<double>(), aperture[i], 0.01) << row;
        double loss = 1.0 - row["polarization"].get<double>();
        EXPECT_GE(loss, pol_loss[i][0]) << row;
        EXPECT_LE(loss, pol_loss[i][1]) << row;
    }
    // The list's order does not matter to the search for the best: it keeps between the smallest
    // and the largest f/D given and ends here at the upper one.
    EXPECT_EQ(doc["best"]["f_over_d"], 0.357);
}

// The plot renders whatever the options: one row, a feed position at the
// edge of what the analysis takes, a title of PostScript's special
// characters, the default title; it replaces an older file of that name.
TEST(FeedeffRun, PlotsRenderWhateverTheOptions)
{
    ASSERT_NE(program_on_path("gs"), "") << "Ghostscript is needed";
    std::string dir = feed_dir();
    // An older plot to be replaced. The header must later be found at position 0, which text added
    // to the end of this file would not give.
    write_file(dir + "/p.eps", "older\n");
    // The third title shows each rule for a PostScript string: parentheses and the backslash get a
    // backslash before them, the control character 1 becomes a question mark, and the two UTF-8
    // bytes c3 a9 become the single Latin-1 code e9, octal 351. The default title is the first
    // file's name, while an empty --title stays empty.
    struct {
        std::vector<std::string> args;
        std::string title;  // as the plot's PostScript string
    } cases[] = {
        {{"--fd", "0.4"}, "(E.txt)"},
        {{"--shift", "999.9", "--fd", "0.4,0.5", "--dish", "30"}, "(E.txt)"},
        {{"--title", "Horn (dual mode) \\ \x01\xc3\xa9)"},
         "(Horn \\(dual mode\\) \\\\ ?\\351\\))"},
        {{"--dish", "10", "--feed-dia", "1", "--title", ""}, "()"},
    };
    for (auto& c : cases) {
        std::string what = ::testing::PrintToString(c.args);
        c.args.insert(c.args.end(), {"--plot", "p.eps", "E.txt", "H.txt"});
        run_result r = run_feedeff(c.args, dir);
        ASSERT_EQ(r.status, 0) << what << r.err;
        EXPECT_EQ(r.err, "") << what;
        std::string eps = read_file(dir + "/p.eps");
        EXPECT_EQ(eps.find("%!PS-Adobe-3.0 EPSF-3.0\n"), 0u) << what;
        // The drawing commands around the title are part of the match, so the same text elsewhere
        // in the file does not count. A new place or size for the title has to be entered here
        // too.
        EXPECT_NE(eps.find("\n0 setgray 14 F 297.5 808 m " + c.title + " ct\n"), std::string::npos)
            << what;
        // Rendered inside the loop because the next case overwrites p.eps. Rendering must leave no
        // file in the folder either, or the count at the end is wrong.
        run_result g = render("p.eps", dir);
        EXPECT_EQ(g.status, 0) << what << g.out << g.err;
        EXPECT_EQ(g.err, "") << what;
        EXPECT_EQ(g.out.find("Error"), std::string::npos) << what << g.out;
    }
    EXPECT_EQ(names_in(dir).size(), 3u);  // E.txt, H.txt, p.eps: no temporaries
}
