// feedeff on one field file: NEC-2 full-sphere output of nec2c, the
// bundled openEMS file, GRASP cuts it writes itself, grids; and the
// refusals of hostile files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "farfield/field_file.h"
#include "farfield/nec2_field.h"
#include "farfield/openems_field.h"
#include "feedeff_support.h"

namespace {

// Turns the radians of std::arg into the degrees of the NEC table, and the degrees of the
// synthetic grid below into radians.
constexpr double pi = 3.14159265358979323846;

// The deck with its RP cards replaced by one over the whole sphere:
// theta 0..180 by 1 degree, phi 0..355 by 5.
std::string full_sphere_deck(const std::string& model)
{
    // The new card goes in where the first RP card stood, so the cards before it still precede the
    // pattern request and EN still follows it. A deck with no RP card would come back without a
    // pattern request.
    std::istringstream in(read_file(std::string(EXAMPLES_DIR) + "/nec2/" + model + ".nec"));
    std::string line, deck;
    bool written = false;
    while (std::getline(in, line)) {
        // rfind with position 0 looks at the start of the line alone, so a comment card that
        // mentions RP further on is kept.
        if (line.rfind("RP", 0) == 0) {
            if (!written)
                deck += "RP 0 181 72 1000 0 0 1 5\n";
            // The flag makes a deck with several RP cards ask for the sphere once; a second copy
            // would list the same directions twice, which the field reader refuses.
            written = true;
            continue;
        }
        // getline drops the line end, so it is put back here.
        deck += line + "\n";
    }
    return deck;
}

// One direction: angles and phases in degrees, magnitudes as printed. The order of the members
// matters, because table_rows fills them by position.
struct nec_row {
    double theta, phi, eth_mag, eth_phase, eph_mag, eph_phase;
};

// The rows of the RADIATION PATTERNS table, read here on their own: the
// numbers after the DEGREES heading line, the last four of each row.
std::vector<nec_row> table_rows(const std::string& text)
{
    std::vector<nec_row> rows;
    std::istringstream in(text);
    std::string line;
    // Two flags because the word DEGREES counts only once the table's title has been seen; an
    // earlier line of the output that holds it must not start the rows.
    bool table = false, rows_begun = false;
    while (std::getline(in, line)) {
        if (line.find("RADIATION PATTERNS") != std::string::npos) {
            table = true;
            continue;
        }
        if (table && !rows_begun) {
            // The heading line is consumed by the continue, so the next line read is the first
            // row.
            rows_begun = line.find("DEGREES") != std::string::npos;
            continue;
        }
        if (!rows_begun)
            continue;
        std::istringstream s(line);
        std::vector<std::string> tokens;
        std::string t;
        while (s >> t)
            tokens.push_back(t);
        // A blank line gives 0 tokens and ends the table, so a file with several patterns yields
        // the rows of the first one.
        if (tokens.size() < 11)
            break;
        // The field columns are counted from the end because the number of columns before them can
        // vary: with 12 tokens they are 8 to 11, with 11 tokens 7 to 10.
        const std::size_t n = tokens.size();
        rows.push_back({std::stod(tokens[0]), std::stod(tokens[1]), std::stod(tokens[n - 4]),
                        std::stod(tokens[n - 3]), std::stod(tokens[n - 2]),
                        std::stod(tokens[n - 1])});
    }
    return rows;
}

}  // namespace

TEST(FieldInputRun, Nec2FullSphereOfTheBundledModelsIsTheGrid)
{
    const std::string nec2c = program_on_path("nec2c");
    // A missing nec2c fails the test instead of skipping it, so a machine without the program
    // can't pass unnoticed.
    ASSERT_NE(nec2c, "") << "nec2c (Debian package nec2c) is needed";
    for (const char* model : {"dipole-disc", "dipole-reflector"}) {
        SCOPED_TRACE(model);
        const std::string dir = make_scratch_dir();
        write_file(dir + "/sphere.nec", full_sphere_deck(model));
        run_result nec = run_program(nec2c, {"-i", "sphere.nec", "-o", "sphere.out"}, "", dir);
        ASSERT_EQ(nec.status, 0) << nec.err;
        const std::vector<nec_row> rows = table_rows(read_file(dir + "/sphere.out"));
        // 181 x 72 = 13032 directions. Without this check an empty or shortened table would leave
        // the loop below with little or nothing to compare, and the test would pass.
        ASSERT_EQ(rows.size(), 181u * 72u);

        // The kind is left to be guessed and the options are the defaults, so finding out that
        // this is a NEC-2 output is part of what is tested.
        const far_field f = read_field_file(dir + "/sphere.out", input_kind::guess, {});
        EXPECT_EQ(f.kind, field_kind::nec2);
        EXPECT_EQ(f.convention, time_sign::plus_jwt);
        ASSERT_EQ(f.theta.size(), 181u);
        ASSERT_EQ(f.phi.size(), 72u);
        ASSERT_EQ(f.samples.size(), 1u);
        EXPECT_EQ(f.samples[0].freq_mhz, 1296);
        for (const nec_row& r : rows) {
            // The row's angles give its place in the grid: theta = 37, phi = 355 is t = 37, p =
            // 355 / 5 = 71. lround keeps a quotient just under a whole number from dropping to the
            // index below, and the two equalities after it prove the place is right.
            const std::size_t t = static_cast<std::size_t>(std::lround(r.theta));
            const std::size_t p = static_cast<std::size_t>(std::lround(r.phi / 5));
            ASSERT_EQ(f.theta[t], r.theta);
            ASSERT_EQ(f.phi[p], r.phi);
            const std::complex<double> et = f.samples[0].e_theta[field_index(f, p, t)];
            const std::complex<double> ep = f.samples[0].e_phi[field_index(f, p, t)];
            // The tolerance is relative, a few units in the last place of a double, enough for the
            // trip from magnitude and phase to a complex number and back. A printed magnitude of 0
            // leaves a tolerance of 0, so the field must be exactly 0 there.
            ASSERT_NEAR(std::abs(et), r.eth_mag, 1e-15 * r.eth_mag) << r.theta << ' ' << r.phi;
            ASSERT_NEAR(std::abs(ep), r.eph_mag, 1e-15 * r.eph_mag) << r.theta << ' ' << r.phi;
            // At magnitude 0 the phase is lost in the complex number, std::arg gives 0 whatever
            // the table printed, so phases are compared where there is a field.
            if (r.eth_mag > 0) {
                // remainder folds the difference into -180 to 180: a table phase of -180 read back
                // as +180 differs by 360, which folds to 0.
                ASSERT_NEAR(std::remainder(std::arg(et) * 180 / pi - r.eth_phase, 360), 0, 1e-9);
            }
            if (r.eph_mag > 0) {
                ASSERT_NEAR(std::remainder(std::arg(ep) * 180 / pi - r.eph_phase, 360), 0, 1e-9);
            }
        }

        // The whole command on it, the cut file it writes, and that file
        // read back: the same rows.
        run_result a = run_feedeff({"--format", "csv", "--write-cut", "sphere.cut", "sphere.out"}, dir);
        ASSERT_EQ(a.status, 0) << a.err;
        // No --fd is passed, so this is the header and the 15 rows the command gives by default.
        EXPECT_EQ(lines_of(a.out).size(), 16u);
        // A GRASP cut names no frequency; --freq gives it.
        run_result b = run_feedeff({"--format", "csv", "--freq", "1296", "sphere.cut"}, dir);
        ASSERT_EQ(b.status, 0) << b.err;
        // The text must agree to the last character: the source is already a whole sphere, so
        // nothing is rebuilt from two cuts on the way.
        EXPECT_EQ(b.out, a.out);
    }
}

// The comma-separated cells of a CSV line, empty ones kept.
static std::vector<std::string> csv_cells(const std::string& line)
{
    // Starting with one empty cell means back() is valid from the first character. "a,,b" gives
    // "a", "", "b", a comma at the end gives a last empty cell, and an empty line gives one empty
    // cell. Quotes have no special meaning here.
    std::vector<std::string> cells(1);
    for (char ch : line) {
        if (ch == ',')
            cells.emplace_back();
        else
            cells.back() += ch;
    }
    return cells;
}

TEST(FieldInputRun, WrittenCutsReadBackToTheSameRows)
{
    const std::string dir = make_scratch_dir();
    const std::string horn_e = data_path("feedeff/horn-E.txt"), horn_h = data_path("feedeff/horn-H.txt");
    const std::string h5 = data_path("openems/waveguide-5deg.h5");
    // The source holds the arguments that name the input, options included; the flag marks the
    // case that depends on how the program was built.
    struct {
        std::vector<std::string> source;
        bool openems;
    } cases[] = {
        {{horn_e, horn_h}, false},
        {{h5}, true},
        {{"--nec2", data_path("nec2/tiny.out")}, false},
        {{"--nec2", data_path("nec2/tiny-turned.out")}, false},  // along y
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.back());
        // A continue, not a skip of the whole test, so the other sources are still checked in a
        // build without openEMS support.
        if (c.openems && !openems_supported())
            continue;
        std::vector<std::string> args = {"--format", "csv", "--fd", "0.3,0.4,0.5", "--write-cut",
                                         "out.cut"};
        args.insert(args.end(), c.source.begin(), c.source.end());
        run_result a = run_feedeff(args, dir);
        ASSERT_EQ(a.status, 0) << a.err;
        const std::vector<std::string> ra = lines_of(a.out);
        // The header and at least one row, since ra[1] is read below.
        ASSERT_GE(ra.size(), 2u);
        const std::vector<std::string> keys = csv_cells(ra[0]);
        // The column is found by its name, so a reordered header doesn't break the test. If the
        // name is missing, find returns the end, the index equals keys.size() and the assertion
        // after it stops the test.
        const std::size_t freq_column =
            std::find(keys.begin(), keys.end(), "frequency_mhz") - keys.begin();
        ASSERT_LT(freq_column, keys.size());
        // The cut file names no frequency: the source's is given.
        std::vector<std::string> back = {"--format", "csv", "--fd", "0.3,0.4,0.5", "out.cut"};
        const std::string freq = csv_cells(ra[1]).at(freq_column);
        // An empty cell means the source gave no frequency either; --freq is then left out so that
        // both runs start from the same knowledge.
        if (!freq.empty())
            back.insert(back.begin(), {"--freq", freq});
        run_result b = run_feedeff(back, dir);
        ASSERT_EQ(b.status, 0) << b.err;
        const std::vector<std::string> rb = lines_of(b.out);
        // Equal counts come first because rb is indexed by the rows of ra.
        ASSERT_EQ(ra.size(), rb.size());
        EXPECT_EQ(ra[0], rb[0]);
        for (std::size_t i = 1; i < ra.size(); ++i) {
            const std::vector<std::string> x = csv_cells(ra[i]), y = csv_cells(rb[i]);
            // Both rows need as many cells as the header before they are indexed by its columns.
            ASSERT_EQ(x.size(), keys.size()) << ra[i];
            ASSERT_EQ(y.size(), keys.size()) << rb[i];
            for (std::size_t k = 0; k < keys.size(); ++k) {
                SCOPED_TRACE(keys[k]);
                // A two-cut source assumes BOR1 and leaves bor1 empty; its
                // cut file is a whole sphere and measures it.
                if (keys[k] == "bor1" && x[k].empty()) {
                    EXPECT_FALSE(y[k].empty());
                    continue;
                }
                // Columns of 4 and more decimals: the two-cut forms come back
                // through the BOR1 sphere and may differ in the last digit.
                if (x[k] == y[k])
                    continue;
                // A cell filled in one output and empty in the other is a real difference, and
                // std::stod would throw on the empty one.
                ASSERT_FALSE(x[k].empty() || y[k].empty()) << ra[i] << "\n" << rb[i];
                // The tolerance is one step of the fourth decimal plus room for rounding: 0.4000
                // against 0.4001 passes. A column of two decimals must in effect match as text,
                // since its smallest step, 0.01, is far larger.
                EXPECT_NEAR(std::stod(x[k]), std::stod(y[k]), 1.01e-4) << ra[i] << "\n" << rb[i];
            }
        }
        std::string text = read_file(dir + "/out.cut");
        EXPECT_EQ(guess_kind(text), input_kind::grasp);
    }
}

TEST(FieldInputRun, OpenemsFileGivesStableRows)
{
    // The build decides which half of the test runs: without openEMS support the file must be
    // refused with a clear message, with it the numbers are checked.
    if (!openems_supported()) {
        run_result r = run_feedeff({data_path("openems/waveguide-5deg.h5")}, make_scratch_dir());
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("openEMS files are not read by this build"), std::string::npos);
        return;
    }
    run_result r = run_feedeff(
        {"--format", "csv", "--fd", "0.4", data_path("openems/waveguide-5deg.h5")}, make_scratch_dir());
    ASSERT_EQ(r.status, 0) << r.err;
    // The numbers hang together. The aperture efficiency is the product of the five before it,
    // 0.809878 x 0.864565 x 0.998071 x 0.999668 x 1 = 0.698609, and the phase centre of -0.0784
    // wavelength is -2.35 mm at 10000 MHz, where a wavelength is 29.98 mm. The gain cell is empty.
    EXPECT_EQ(r.out, "half_angle,f_over_d,edge_e_db,edge_h_db,spillover,taper,polarization,phase,"
                     "blockage,aperture,gain_dbi,phase_center,cross_pol_db,bor1,frequency_mhz,"
                     "phase_center_mm\n"
                     "64.0108,0.4000,-11.21,-11.05,0.809878,0.864565,0.998071,0.999668,1.000000,"
                     "0.698609,,-0.0784,-28.68,0.996960,10000.000,-2.35\n");
}

TEST(FieldInputRun, GuessInputOverrideAndTimeSign)
{
    // A BOR1 grid of a feed whose phase centre is 0.3 wavelength toward
    // the dish: e^{+jwt} phase 360 * 0.3 cos(theta) degrees.
    const std::string dir = make_scratch_dir();
    std::string grid = "# a BOR1 grid\n";
    for (int p = 0; p < 360; p += 45)
        for (int t = 0; t <= 180; t += 5) {
            // The same amplitude serves both planes, so the field is E_theta = a cos(phi), E_phi =
            // -a sin(phi), with a falling from 1 at theta = 0 to 0 at 180.
            const double th = t * pi / 180, a = std::pow(std::cos(th / 2), 4);
            const double c = std::cos(p * pi / 180), sn = std::sin(p * pi / 180);
            // The phase runs from 108 degrees at theta = 0 to -108 at theta = 180.
            const double phase = 360 * 0.3 * std::cos(th);
            std::ostringstream s;
            s.precision(17);
            // The grid form refuses a negative amplitude, so a minus sign is written as 180
            // degrees of phase: at phi = 135 the cosine is -0.707 and E_theta gets 0.707 a with
            // the phase turned by 180. At steps of 45 degrees the cosine and sine are near 0,
            // 0.707 or 1 in size, so the 0.5 limits tell a true sign from rounding noise.
            s << t << ' ' << p << ' ' << a * std::fabs(c) << ' ' << phase + (c < -0.5 ? 180 : 0)
              << ' ' << a * std::fabs(sn) << ' ' << phase + (sn > 0.5 ? 180 : 0) << '\n';
            grid += s.str();
        }
    write_file(dir + "/g.txt", grid);
    const std::vector<std::string> row = {"--format", "csv", "--fd", "0.4"};
    // Puts the common options in front and the file name last; the argument is taken by value, so
    // the caller's list stays as it was.
    auto run = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), row.begin(), row.end());
        extra.push_back("g.txt");
        return run_feedeff(extra, dir);
    };
    const run_result guessed = run({}), told = run({"--input", "grid"}),
                     plus = run({"--time-sign", "plus"}), minus = run({"--time-sign", "minus"});
    ASSERT_EQ(guessed.status, 0) << guessed.err;
    EXPECT_EQ(guessed.out, told.out);
    EXPECT_EQ(guessed.out, plus.out);  // grids are e^{+jwt} unless told
    // The phase centre is the CSV's twelfth field.
    auto centre_of = [](const std::string& csv_line) {
        std::istringstream in(csv_line);
        std::string field;
        // Twelve reads, each overwriting the one before, leave the phase_center cell.
        for (int k = 0; k < 12; ++k)
            std::getline(in, field, ',');
        return field;
    };
    EXPECT_EQ(centre_of(lines_of(plus.out).at(1)), "0.3000");
    // Reading the same phases under the other time convention conjugates the field, which mirrors
    // the phase centre to the other side of the origin.
    EXPECT_EQ(centre_of(lines_of(minus.out).at(1)), "-0.3000");

    run_result wrong = run_feedeff({"--input", "grasp", "g.txt"}, dir);
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.err, "feedeff: g.txt: line 2: not a cut's line \"V_INI V_INC V_NUM C ICOMP "
                         "ICUT NCOMP\" of 7 numbers\n");
}

TEST(FieldInputRun, HostileFilesGetOneLine)
{
    const std::string dir = make_scratch_dir();
    // The header announces 3 values but 2 follow. trunc.cut drops another 8 characters, one whole
    // "1 0 0 0" line with its end, and so has 1 of 3.
    const std::string cut = "t\n0 90 3 0 1 1 2\n1 0 0 0\n1 0 0 0\n";
    // The message is the start of what must follow "feedeff: ". fake.h5 carries the HDF5 signature
    // and nothing valid after it, so it is recognized by content and must then fail in the HDF5
    // reader. plain.txt is a grid forced to the openEMS kind.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {"trunc.cut", cut.substr(0, cut.size() - 8), {}, "trunc.cut: the file ends after 1 of the cut's 3 values (line 2)"},
        {"nan.cut", "t\n0 90 3 0 1 1 2\n1 0 0 0\nnan 0 0 0\n1 0 0 0\n", {}, "nan.cut: line 4: not 4 numbers"},
        {"gap.txt", "0 0 1 0 0 0\n0 90 1 0 0 0\n0 180 1 0 0 0\n10 0 1 0 0 0\n10 90 1 0 0 0\n10 180 1 0 0 0\n", {},
         "gap.txt: the phi cuts 0, 90, 180 are neither"},
        {"word.txt", "0 0 1 0 0 0\n0 90 one 0 0 0\n", {}, "word.txt: line 2: not 6 numbers"},
        {"fake.h5", std::string("\x89HDF\r\n\x1a\n", 8) + "not really", {},
         openems_supported() ? "fake.h5: not a readable HDF5 file"
                             : "fake.h5: openEMS files are not read by this build"},
        {"plain.txt", "0 0 1 0 0 0\n0 90 1 0 0 0\n", {"--input", "openems"},
         openems_supported() ? "plain.txt: not an HDF5 file"
                             : "plain.txt: openEMS files are not read by this build"},
        {"sign.out", read_file(data_path("nec2/tiny.out")), {"--time-sign", "plus"},
         "--time-sign is for text field files (GRASP, CST, FEKO, HFSS, grid); a NEC-2 output is e^{+jwt}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(dir + "/" + c.name, c.text);
        std::vector<std::string> args = c.options;
        // Asking for a cut file in each case shows that a refusal leaves no output file behind.
        args.insert(args.end(), {"--write-cut", "w.cut", c.name});
        run_result r = run_feedeff(args, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // A prefix test, because some of the messages listed above are only the beginning of the
        // full line.
        EXPECT_EQ(r.err.rfind("feedeff: " + c.message, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // The cases share one directory, so a w.cut written by one case would also fail those
        // after it.
        EXPECT_FALSE(file_exists(dir + "/w.cut"));
    }
}

TEST(FieldInputRun, Nec2TwoCutsBeyond181Angles)
{
    // 0.1-degree cuts (1801 angles, past talveros' 181) give the rows of
    // the 1-degree cuts of the same model.
    const std::string nec2c = program_on_path("nec2c");
    ASSERT_NE(nec2c, "") << "nec2c (Debian package nec2c) is needed";
    const std::string dir = make_scratch_dir();
    std::string deck = full_sphere_deck("dipole-disc");
    const std::string card = "RP 0 181 72 1000 0 0 1 5\n";
    // The two new cards cover theta 0 to 180 (1800 steps of 0.1) at phi 0 and 90; the rest of the
    // deck is untouched. The card text must match the one full_sphere_deck writes: if find fails,
    // replace throws std::out_of_range.
    deck.replace(deck.find(card), card.size(),
                 "RP 0 1801 1 1000 0 0 0.1 0\nRP 0 1801 1 1000 0 90 0.1 0\n");
    write_file(dir + "/fine.nec", deck);
    ASSERT_EQ(run_program(nec2c, {"-i", "fine.nec", "-o", "fine.out"}, "", dir).status, 0);
    const std::string coarse = std::string(EXAMPLES_DIR) + "/nec2/dipole-disc.nec";
    ASSERT_EQ(run_program(nec2c, {"-i", coarse, "-o", "coarse.out"}, "", dir).status, 0);
    run_result fine = run_feedeff({"--format", "csv", "--nec2", "fine.out"}, dir);
    run_result one = run_feedeff({"--format", "csv", "--nec2", "coarse.out"}, dir);
    ASSERT_EQ(fine.status, 0) << fine.err;
    ASSERT_EQ(one.status, 0) << one.err;
    const std::vector<std::string> a = lines_of(fine.out), b = lines_of(one.out);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 1; i < a.size(); ++i) {
        std::istringstream sa(a[i]), sb(b[i]);
        std::string x, y;
        // Columns count from 0, so 9 is the tenth. Finer sampling changes the integrals slightly,
        // hence a tolerance and not equal text.
        for (int column = 0; std::getline(sa, x, ',') && std::getline(sb, y, ','); ++column)
            if (column == 9) {  // the aperture efficiency
                EXPECT_NEAR(std::stod(x), std::stod(y), 2e-4) << a[i] << "\n" << b[i];
            }
    }
}

TEST(FieldInputRun, Nec2GridsOfEveryFrequencyAndTheirRefusals)
{
    const std::string nec2c = program_on_path("nec2c");
    ASSERT_NE(nec2c, "") << "nec2c (Debian package nec2c) is needed";
    // A driven wire over a parallel one, drawn in millimetres: the GS card scales by 0.001 to
    // metres, making the 106 unit wire 0.106 m long. The frequency and pattern cards are added by
    // each use.
    const std::string head = "CM tiny\nCE\nGW 1 5 -53 0 0 53 0 0 2\nGW 2 5 -58 0 -30 58 0 -30 2\n"
                             "GS 0 0 0.001\nGE 0\nEX 0 1 3 0 1 0\n";
    const std::string dir = make_scratch_dir();
    // Runs nec2c on the head plus the given cards and returns the name of the output, relative to
    // the scratch directory. The same name used again overwrites the earlier files.
    auto output = [&](const std::string& name, const std::string& cards) {
        write_file(dir + "/" + name + ".nec", head + cards + "EN\n");
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
        // string.
        EXPECT_EQ(run_program(nec2c, {"-i", name + ".nec", "-o", name + ".out"}, "", dir).status, 0);
        std::istringstream in(read_file(dir + "/" + name + ".out"));
        return name + ".out";
    };
    // Three frequencies, falling in the deck, a 30 x 90 degree grid.
    const std::string freqs = output("freqs", "FR 0 3 0 0 1400 -50\nRP 0 7 4 1000 0 0 30 90\n");
    const std::string text = read_file(dir + "/" + freqs);
    freq_choice all;
    all.which = freq_choice::all;
    const far_field f = read_nec2_field(text, freqs, all);
    ASSERT_EQ(f.samples.size(), 3u);
    // The deck steps down, 1400, 1350, 1300, yet the samples must come out rising.
    EXPECT_EQ(f.samples[0].freq_mhz, 1300);
    EXPECT_EQ(f.samples[2].freq_mhz, 1400);
    EXPECT_EQ(f.phi, (std::vector<double>{0, 90, 180, 270}));
    field_options at;
    at.freq_mhz = 1350;
    EXPECT_EQ(read_field_file(dir + "/" + freqs, input_kind::guess, at).samples.at(0).freq_mhz, 1350);
    // With no frequency asked for, the answer is 1400, the first in the deck although the last of
    // the sorted samples.
    EXPECT_EQ(read_field_file(dir + "/" + freqs, input_kind::guess, {}).samples.at(0).freq_mhz, 1400);

    // An empty message marks a grid that must be accepted. Steps of 45 degrees are fine over the
    // full circle, as the last entry shows, while 0, 45, 90 stops short of it. In the second entry
    // the cut at phi = 270 ends at theta = 90, so theta = 120 is the first hole.
    const struct {
        std::string cards, message;
    } refused[] = {
        {"FR 0 1 0 0 1296 0\nRP 0 7 1 1000 0 0 30 0\nRP 0 7 1 1000 0 45 30 0\nRP 0 7 1 1000 0 90 30 0\n",
         "at 1296 MHz: the phi cuts 0, 45, 90 are neither the two cuts 0 and 90 nor an even grid"},
        {"FR 0 1 0 0 1296 0\nRP 0 7 3 1000 0 0 30 90\nRP 0 4 1 1000 0 270 30 0\n",
         "at 1296 MHz: no field at theta = 120, phi = 270; the grid has a gap"},
        {"FR 0 1 0 0 1296 0\nRP 0 7 4 1000 0 0 30 90\nRP 0 1 1 1000 0 0 30 0\n",
         "theta = 0, phi = 0 again (first at line"},
        {"FR 0 1 0 0 1296 0\nRP 0 7 8 1000 0 0 30 45\n", ""},
    };
    for (const auto& c : refused) {
        const std::string name = output("bad", c.cards);
        run_result r = run_feedeff({name}, dir);
        if (c.message.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("feedeff: bad.out at 1296 MHz: "), std::string::npos) << r.err;
        // The message is searched for separately from the prefix, since one of them ends before a
        // line number that depends on the layout of nec2c's output.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}
