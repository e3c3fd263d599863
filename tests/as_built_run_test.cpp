// The dish as built through the programs: nec2c's models for the match
// and the ohmic loss, read here from nec2c's own output, the columns'
// order, Ruze at the frequency of pattern files, the atmosphere left out
// by a zero opacity, feedsweep's --max-vswr and every refusal.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "feedeff_support.h"

namespace {

// Runs the built feedeff and feedsweep as separate processes and checks exit status, output and
// error text. Models go through nec2c in a scratch folder first; the impedance and power figures
// are then parsed from its output by a reader of the test's own. Expected match, VSWR, surface and
// ohmic factors are worked out from those figures with closed formulas and compared with CSV cells
// looked up by heading. Each test makes its own scratch folder, so the tests share no files, but
// within a test the model must be run before feedeff reads it.
const double pi_ = 3.14159265358979323846;

// A dipole along x of the length (metres) at 1296 MHz, both cuts; load
// adds its cards after GE.
std::string dipole_deck(double length, const std::string& load = "",
                        const std::string& sources = "EX 0 1 11 0 1 0\n")
{
    // The wire has 21 segments, so the default source on segment 11 sits exactly at its middle. A
    // length of 0.111 gives ends at -0.0555 and 0.0555. The load text goes in as it stands, so it
    // must consist of whole cards, each ending in a newline.
    std::ostringstream s;
    s << "CM dipole\nCE\nGW 1 21 " << -length / 2 << " 0 0 " << length / 2
      << " 0 0 0.001\nGE 0\n"
      << load << sources
      << "FR 0 1 0 0 1296 0\nRP 0 181 1 1000 0 0 1 0\nRP 0 181 1 1000 0 90 1 0\nEN\n";
    return s.str();
}

// nec2c's output of the deck, model.out in dir.
void run_nec2c(const std::string& deck, const std::string& dir)
{
    // File names are relative because nec2c is run with dir as its working folder.
    write_file(dir + "/model.nec", deck);
    run_result r = run_program(program_on_path("nec2c"), {"-i", "model.nec", "-o", "model.out"},
                               "", dir);
    // A fatal assertion needs a void function and returns from this helper only: the calling test
    // records the failure but carries on.
    ASSERT_EQ(r.status, 0) << r.err;
}

// What the test reads of a NEC-2 output itself: the source's impedance
// and the power budget.
struct budget {
    std::complex<double> z;
    double input = 0, radiated = 0;
};

// Each frequency's, in the output's order.
std::vector<budget> read_budgets(const std::string& out)
{
    // An entry is opened by the impedance heading and filled in by the power lines that follow it,
    // so the heading has to come first for each frequency.
    std::vector<budget> all;
    std::vector<std::string> lines = lines_of(out);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("ANTENNA INPUT PARAMETERS") != std::string::npos) {
            // The figures stand three lines below the heading, in eleven columns: tag, segment,
            // then real and imaginary pairs for voltage, current, impedance and admittance, and
            // last the power. Indices 6 and 7 are therefore the impedance. With several sources
            // only the first row is read.
            std::istringstream row(lines[i + 3]);
            double v[11];
            for (double& x : v)
                row >> x;
            all.push_back({{v[6], v[7]}, 0, 0});
        }
        // The power follows the equals sign; stod skips the blanks before the number and stops at
        // the unit after it.
        std::string::size_type eq = lines[i].find('=');
        if (lines[i].find("INPUT POWER") != std::string::npos)
            all.back().input = std::stod(lines[i].substr(eq + 1));
        if (lines[i].find("RADIATED POWER") != std::string::npos)
            all.back().radiated = std::stod(lines[i].substr(eq + 1));
    }
    return all;
}

// Meant for decks of one frequency; with more it would give the last one's figures. The output
// must hold at least one impedance table.
budget read_budget(const std::string& out) { return read_budgets(out).back(); }

// The CSV's one row under its headings.
std::map<std::string, std::string> csv_row(const std::string& csv, std::size_t row = 1)
{
    // Row 0 is the headings, so data rows count from 1. A row past the end gives an empty map,
    // which number() then reports as a missing key.
    std::vector<std::string> lines = lines_of(csv);
    std::map<std::string, std::string> cells;
    if (lines.size() <= row)
        return cells;
    std::vector<std::string> keys = split(lines[0], ','), values = split(lines[row], ',');
    // Stops at the shorter of the two lines, so a heading without a value has no entry at all,
    // which differs from a heading whose cell is empty.
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
        cells[keys[i]] = values[i];
    return cells;
}

double number(const std::map<std::string, std::string>& row, const std::string& key)
{
    // A missing or empty cell fails the test without ending it, since a function that returns a
    // value can't use a fatal assertion. The NaN handed back makes any comparison made with it
    // fail as well, so no default value can slip through.
    auto it = row.find(key);
    EXPECT_TRUE(it != row.end() && !it->second.empty()) << key;
    return it == row.end() || it->second.empty() ? std::nan("") : std::stod(it->second);
}

// A folder holding the bundled feed's pattern files, E.txt and H.txt.
std::string pattern_dir()
{
    const std::string dir = make_scratch_dir();
    // The files get short fixed names so that the tests can pass them as plain arguments with this
    // folder as the working one.
    write_file(dir + "/E.txt", read_file(std::string(EXAMPLES_DIR) + "/feed-E.txt"));
    write_file(dir + "/H.txt", read_file(std::string(EXAMPLES_DIR) + "/feed-H.txt"));
    return dir;
}

TEST(AsBuiltRun, MatchAndOhmicOfNec2Dipoles)
{
    // A half-wave dipole (near 73 ohms), one loaded by a resistive wire
    // whose power budget shows a loss, one far too short for its line.
    struct model {
        const char* name;
        // In metres. The wavelength at 1296 MHz is about 0.2313 m, so 0.111 is just under half of
        // it and 0.05 is far below.
        double length;
        const char* load;
        double z0;
    } models[] = {{"half-wave", 0.111, "", 50},
                  {"lossy wire", 0.111, "LD 5 1 0 0 2e4\n", 75},
                  {"mismatched", 0.05, "", 50}};
    for (const model& m : models) {
        SCOPED_TRACE(m.name);
        const std::string dir = make_scratch_dir();
        run_nec2c(dipole_deck(m.length, m.load), dir);
        const budget b = read_budget(read_file(dir + "/model.out"));
        run_result r = run_feedeff({"--nec2", "model.out", "--dish", "3m", "--fd", "0.4", "--z0",
                                    std::to_string(m.z0), "--format", "csv"},
                                   dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto row = csv_row(r.out);
        // The reflection coefficient against a real line impedance. For 73 ohms on a 50 ohm line
        // it is 23/123 = 0.187, which gives a VSWR of 146/100 = 1.46 and a match of 1 - 0.035 =
        // 0.965.
        const std::complex<double> gamma = (b.z - m.z0) / (b.z + m.z0);
        const double g = std::abs(gamma);
        // The tolerances here are a little over half a unit in the fourth decimal for the VSWR and
        // in the sixth for the efficiencies, enough for a rounded cell but not for a different
        // formula.
        EXPECT_NEAR(number(row, "vswr"), (1 + g) / (1 - g), 6e-5);
        EXPECT_NEAR(number(row, "match"), 1 - g * g, 6e-7);
        EXPECT_NEAR(number(row, "ohmic"), b.radiated / b.input, 6e-7);
        // A product of cells that are each rounded strays further than one cell does, hence the
        // wider tolerance. Neither struts nor surface was asked for, so they play no part in the
        // total.
        EXPECT_NEAR(number(row, "total"),
                    number(row, "aperture") * number(row, "match") * number(row, "ohmic"), 2e-6);
        // Gain is the total efficiency times (pi D / wavelength) squared. For 3 m at 0.2313 m that
        // factor is about 1660, or 32.2 dBi at an efficiency of 1.
        EXPECT_NEAR(number(row, "gain_dbi"),
                    10 * std::log10(number(row, "total") * std::pow(pi_ * 3 / (299.792458 / 1296), 2)),
                    0.006);
        // The name is turned into a string because comparing two char pointers would compare
        // addresses. These checks by case make sure that each model really shows the effect it was
        // chosen for.
        if (std::string(m.name) == "half-wave") {
            // A check on the test's own reader: a wrong column would hardly land between 61 and 85
            // ohms.
            EXPECT_NEAR(b.z.real(), 73, 12);
            EXPECT_NEAR(number(row, "ohmic"), 1.0, 1e-6);
        }
        if (std::string(m.name) == "lossy wire") {
            EXPECT_LT(number(row, "ohmic"), 0.99);
        }
        if (std::string(m.name) == "mismatched") {
            EXPECT_GT(number(row, "vswr"), 10);
        }
    }
}

TEST(AsBuiltRun, CsvAppendsTheSixColumnsLastAndEmptyWhereNotAsked)
{
    const std::string dir = pattern_dir();
    const std::vector<std::string> base = {"E.txt", "H.txt", "--freq", "1296", "--dish", "3m",
                                           "--fd", "0.4", "--format", "csv"};
    run_result plain = run_feedeff(base, dir);
    ASSERT_EQ(plain.status, 0) << plain.err;
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--z0", "50", "--surface-rms", "1mm"});
    run_result built = run_feedeff(args, dir);
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string plain_head = lines_of(plain.out)[0];
    // The whole heading line is compared, so the new columns may neither rename nor reorder the
    // earlier ones.
    EXPECT_EQ(lines_of(built.out)[0], plain_head + ",struts,surface,vswr,match,ohmic,total");
    // The cells are read with at(), which throws if a column is missing; an empty cell passes, an
    // absent one doesn't.
    const auto row = csv_row(built.out);
    for (const char* key : {"struts", "vswr", "match", "ohmic"})
        EXPECT_EQ(row.at(key), "") << key;  // pattern files hold no impedance
    // Columns left empty count as 1, so only the surface factor is applied.
    EXPECT_NEAR(number(row, "total"), number(row, "aperture") * number(row, "surface"), 2e-6);

    // With --noise the six come after the noise columns.
    args.push_back("--noise");
    run_result noise = run_feedeff(args, dir);
    ASSERT_EQ(noise.status, 0) << noise.err;
    const std::string head = lines_of(noise.out)[0];
    const std::string tail = ",struts,surface,vswr,match,ohmic,total";
    // Guards the unsigned subtraction below, which would wrap round if the heading were shorter
    // than the tail.
    ASSERT_GT(head.size(), tail.size());
    EXPECT_EQ(head.substr(head.size() - tail.size()), tail);
    // Has to hold for the next check to mean anything, as that one compares positions and a failed
    // find gives npos.
    EXPECT_NE(head.find("g_over_t"), std::string::npos);
    EXPECT_LT(head.find("g_over_t"), head.find(",struts"));
}

TEST(AsBuiltRun, OffsetDishTakesTheSurfaceAndTheMatch)
{
    const std::string dir = make_scratch_dir();
    run_nec2c(dipole_deck(0.111), dir);
    const budget b = read_budget(read_file(dir + "/model.out"));
    const std::vector<std::string> base = {"--nec2", "model.out", "--offset", "--dish", "3m",
                                           "--focal", "1.8m", "--clearance", "0.2m", "--format",
                                           "csv"};
    run_result plain = run_feedeff(base, dir);
    ASSERT_EQ(plain.status, 0) << plain.err;
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--surface-rms", "2mm", "--z0", "50"});
    run_result r = run_feedeff(args, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_of(r.out)[0], lines_of(plain.out)[0] + ",struts,surface,vswr,match,ohmic,total");
    const auto row = csv_row(r.out);
    const double g = std::abs((b.z - 50.0) / (b.z + 50.0));
    // Everything is in millimetres here: the wavelength is 231.3, so 2 mm rms gives (4 pi 2 /
    // 231.3) squared = 0.0118 and a factor of about 0.988.
    const double ruze = std::exp(-std::pow(4 * pi_ * 2 / (299792.458 / 1296), 2));
    EXPECT_NEAR(number(row, "surface"), ruze, 6e-7);
    EXPECT_NEAR(number(row, "match"), 1 - g * g, 6e-7);
    // The ohmic factor is left out because this wire carries no load card, so its loss is nil
    // within the tolerance.
    EXPECT_NEAR(number(row, "total"), number(row, "aperture") * ruze * (1 - g * g), 2e-6);
    EXPECT_NEAR(number(row, "gain_dbi"),
                10 * std::log10(number(row, "total") * std::pow(pi_ * 3 / (299.792458 / 1296), 2)),
                0.006);
    // Compared as text: the new options must not change even the last digit of the aperture
    // column.
    EXPECT_EQ(row.at("aperture"), csv_row(plain.out).at("aperture"));
}

TEST(AsBuiltRun, BandTakesEachFrequencysMatch)
{
    const std::string dir = make_scratch_dir();
    run_nec2c(read_file(std::string(EXAMPLES_DIR) + "/nec2/dipole-disc-band.nec"), dir);
    const std::vector<budget> budgets = read_budgets(read_file(dir + "/model.out"));
    run_result r = run_feedeff({"--nec2", "model.out", "--band", "--fd", "0.4", "--dish", "3m",
                                "--feed-dia", "208mm", "--z0", "50", "--surface-rms", "1.5mm",
                                "--format", "csv"},
                               dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // The rows, before the band's summary after a blank line.
    const std::size_t rows = lines_of(r.out.substr(0, r.out.find("\n\n") + 1)).size() - 1;
    // Fatal, because the loop pairs row i with budget i and would otherwise index past the end of
    // the shorter one.
    ASSERT_EQ(rows, budgets.size());
    for (std::size_t i = 0; i < rows; ++i) {
        // The heading line is row 0, so budget i belongs to row i + 1.
        const auto row = csv_row(r.out, i + 1);
        const double g = std::abs((budgets[i].z - 50.0) / (budgets[i].z + 50.0));
        // Uses the wavelength of the row's own frequency, so a surface factor worked out once for
        // the whole band would fail.
        const double ruze =
            std::exp(-std::pow(4 * pi_ * 1.5 / (299792.458 / number(row, "frequency_mhz")), 2));
        EXPECT_NEAR(number(row, "vswr"), (1 + g) / (1 - g), 6e-5);
        EXPECT_NEAR(number(row, "surface"), ruze, 6e-7);
        EXPECT_NEAR(number(row, "total"), number(row, "aperture") * ruze * (1 - g * g), 2e-6);
    }
}

TEST(AsBuiltRun, SurfaceLossGrowsWithFrequency)
{
    const std::string dir = pattern_dir();
    // With 1.5 mm rms the expected factors are about 0.993, 0.877 and 0.654, a spread wide enough
    // to show a frequency that is ignored.
    for (double mhz : {1296.0, 5760.0, 10368.0}) {
        SCOPED_TRACE(mhz);
        run_result r = run_feedeff({"E.txt", "H.txt", "--freq", std::to_string(mhz), "--dish",
                                    "3m", "--fd", "0.4", "--surface-rms", "1.5mm", "--format",
                                    "csv"},
                                   dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const double wl_mm = 299792.458 / mhz;
        EXPECT_NEAR(number(csv_row(r.out), "surface"), std::exp(-std::pow(4 * pi_ * 1.5 / wl_mm, 2)),
                    6e-7);
    }
}

TEST(AsBuiltRun, NoOpacityAndNoOptionsLeaveTheOutputAsItWas)
{
    const std::string dir = pattern_dir();
    const std::vector<std::string> base = {"E.txt", "H.txt", "--freq", "1296", "--dish", "3m",
                                           "--noise"};
    run_result plain = run_feedeff(base, dir);
    ASSERT_EQ(plain.status, 0) << plain.err;
    std::vector<std::string> clear = base;
    // A temperature other than the 275 K expected further down is given on purpose: with zero
    // opacity it must not show anywhere, and the outputs are compared whole.
    clear.insert(clear.end(), {"--tau", "0", "--t-atm", "250"});
    run_result r = run_feedeff(clear, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, plain.out);
    std::vector<std::string> thick = base;
    thick.insert(thick.end(), {"--tau", "0.05"});
    run_result t = run_feedeff(thick, dir);
    ASSERT_EQ(t.status, 0) << t.err;
    // No --t-atm is passed here, so this also pins the default temperature of 275 K.
    EXPECT_NE(t.out.find("tau 0.05 nepers, T_atm 275.00 K"), std::string::npos) << t.out;
}

TEST(AsBuiltRun, StrutsAreATableColumnAndMoveTheBestFocalRatio)
{
    const std::string dir = make_scratch_dir();
    run_nec2c(read_file(std::string(EXAMPLES_DIR) + "/nec2/dipole-disc.nec"), dir);
    const std::vector<std::string> base = {"--nec2", "model.out", "--dish", "3m", "--feed-dia",
                                           "208mm"};
    run_result plain = run_feedeff(base, dir);
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--struts", "4,25mm"});
    run_result legs = run_feedeff(args, dir);
    ASSERT_EQ(legs.status, 0) << legs.err;
    // The third line of the printed output carries the table's headings.
    EXPECT_NE(lines_of(legs.out)[2].find("Struts"), std::string::npos);
    EXPECT_NE(legs.out.find("total efficiency"), std::string::npos);
    // The last line must differ from the plain run's, so the struts have to reach the closing
    // result and not just add a column.
    EXPECT_NE(lines_of(legs.out).back(), lines_of(plain.out).back());
}

TEST(AsBuiltRun, Refusals)
{
    const std::string dir = pattern_dir();
    // Two sources, at segments 11 and 5, for the refusal of --z0 further down. This model.out
    // shares the folder with the pattern files, so one folder serves both kinds of input.
    run_nec2c(dipole_deck(0.111, "", "EX 0 1 11 0 1 0\nEX 0 1 5 0 1 0\n"), dir);
    // A command complete in itself, so each case fails on its added options alone. The 3 m dish
    // sets the limits tried below: its radius is 1.5 m, so a leg width of 1.5 m is just refused
    // and a leg radius of 1.6 m lies outside. The legs of 25 mm need a hub above 12.5 mm.
    const std::vector<std::string> pair = {"E.txt", "H.txt", "--freq", "1296", "--dish", "3m",
                                           "--feed-dia", "200mm"};
    struct refusal {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--struts", "0,25mm"}, "--struts takes N,WIDTH[,RADIUS]"},
        {{"--struts", "17,25mm"}, "--struts takes N,WIDTH[,RADIUS]"},
        {{"--struts", "2.5,25mm"}, "--struts takes N,WIDTH[,RADIUS]"},
        {{"--struts", "4,-25mm"}, "--struts takes N,WIDTH[,RADIUS]"},
        {{"--struts", "4"}, "--struts takes N,WIDTH[,RADIUS]"},
        {{"--struts", "4,25mm,0"}, "--struts takes N,WIDTH[,RADIUS]"},
        {{"--struts", "4,1.5m"}, "the legs' width 1.5m is not smaller than the dish radius"},
        {{"--struts", "4,25mm,1.6m"}, "the legs' radius 1.6m is not within the dish radius"},
        {{"--struts", "4,25mm", "--hub", "10mm"}, "--hub 10mm is not above half the legs' width"},
        {{"--struts", "4,25mm,1m", "--hub", "1.2m"}, "--hub 1.2m is not below the legs' radius"},
        {{"--strut-phi", "45"}, "--strut-phi goes with --struts"},
        {{"--hub", "0.1m"}, "--hub goes with --struts"},
        {{"--z0", "0"}, "--z0 takes a line impedance in ohms above 0"},
        {{"--z0", "inf"}, "--z0 takes a line impedance in ohms above 0"},
        {{"--surface-rms", "-1mm"}, "--surface-rms takes an rms error"},
        {{"--tau", "0.1"}, "--tau goes with --noise"},
        {{"--noise", "--tau", "-1"}, "--tau takes a zenith opacity"},
        {{"--noise", "--t-atm", "-3"}, "--t-atm takes a temperature"},
    };
    for (const refusal& c : cases) {
        std::vector<std::string> args = pair;
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.says);
        run_result r = run_feedeff(args, dir);
        EXPECT_EQ(r.status, 1);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(r.err.rfind("feedeff: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // A refusal is one line on stderr, and the next check wants stdout empty, so no partial
        // result comes before it.
        EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Unlike the cases above, these hold the whole command line, since they turn on an option that
    // is missing or on another kind of input.
    struct other {
        std::vector<std::string> args;
        const char* says;
    } others[] = {
        {{"E.txt", "H.txt", "--struts", "4,25mm", "--hub", "0.1m"}, "--struts needs --dish"},
        {{"E.txt", "H.txt", "--dish", "3m", "--struts", "4,25mm"},
         "the legs' hub radius needs --hub or --feed-dia"},
        {{"--nec2", "model.out", "--z0", "50"},
         "--z0 takes a model of one source; line"},
        {{"--nec2", "model.out", "--dish", "3m", "--focal", "1.2m", "--offset", "--clearance",
          "0.2m", "--struts", "3,25mm", "--hub", "0.1m"},
         "--struts is for a prime-focus dish"},
    };
    for (const other& c : others) {
        SCOPED_TRACE(c.says);
        run_result r = run_feedeff(c.args, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("feedeff: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    }
    // A source of negative resistance (an output edited by hand) has no match.
    const std::string one = make_scratch_dir();
    run_nec2c(dipole_deck(0.111), one);
    std::vector<std::string> lines = lines_of(read_file(one + "/model.out"));
    std::string edited;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The same offset of three lines as in read_budgets. The test on i comes first because i -
        // 3 is unsigned and would wrap.
        if (i >= 3 && lines[i - 3].find("ANTENNA INPUT PARAMETERS") != std::string::npos) {
            std::istringstream row(lines[i]);
            std::vector<std::string> words;
            for (std::string w; row >> w;)
                words.push_back(w);
            // Makes sure that the row split into the expected columns before the seventh, the
            // resistance, is given its minus sign.
            ASSERT_EQ(words.size(), 11u) << lines[i];
            words[6] = "-" + words[6];
            // The row is put together again with single spaces, so nec2c's column alignment is
            // lost but the order of the fields is kept.
            lines[i].clear();
            for (const std::string& w : words)
                lines[i] += " " + w;
        }
        edited += lines[i] + "\n";
    }
    write_file(one + "/model.out", edited);
    run_result negative = run_feedeff({"--nec2", "model.out", "--z0", "50"}, one);
    EXPECT_EQ(negative.status, 1);
    EXPECT_NE(negative.err.find("resistance of -"), std::string::npos) << negative.err;
    EXPECT_EQ(lines_of(negative.err).size(), 1u);
    EXPECT_EQ(negative.out, "");

    run_result two = run_feedeff({"--nec2", "model.out", "--z0", "50"}, dir);
    // Both sources must be named, in the order of their EX cards.
    EXPECT_NE(two.err.find("tag 1 segment 11, tag 1 segment 5"), std::string::npos) << two.err;
    // without --z0 the same output is analysed as before
    EXPECT_EQ(run_feedeff({"--nec2", "model.out"}, dir).status, 0);
}

#ifdef FEEDSWEEP_BIN
TEST(AsBuiltRun, FeedsweepKeepsPointsAboveTheVswrLimitOutOfTheBest)
{
    const std::string dir = make_scratch_dir();
    write_file(dir + "/sweep.nec",
               read_file(std::string(EXAMPLES_DIR) + "/nec2/dipole-disc-sweep.nec"));
    // The spacing takes the values 50, 60 and 70 and the disc only 208, so the sweep has three
    // points.
    const std::vector<std::string> base = {"--vary", "spacing=50:70:10", "--vary",
                                           "disc=208:208:1", "-j", "3", "--quiet", "--format",
                                           "csv"};
    // The order of arguments matters: feedsweep's own options stand before the deck's name, and
    // the dish options and --z0 after it. A test's extra options therefore go in the middle.
    auto sweep = [&](const std::vector<std::string>& own) {
        std::vector<std::string> args = base;
        args.insert(args.end(), own.begin(), own.end());
        args.insert(args.end(), {"sweep.nec", "--dish", "3m", "--fd", "0.4", "--z0", "50"});
        return run_program(FEEDSWEEP_BIN, args, "", dir);
    };
    run_result all = sweep({});
    ASSERT_EQ(all.status, 0) << all.err;
    // Each point's VSWR falls with the spacing; the widest is the only
    // one within 2.3.
    std::vector<double> vswr;
    // Rows 1 to 3 are spacings 50, 60 and 70, so vswr[1] belongs to 60 and vswr[2] to 70.
    for (std::size_t i = 1; i <= 3; ++i)
        vswr.push_back(number(csv_row(all.out, i), "vswr"));
    ASSERT_EQ(vswr.size(), 3u);
    // These two are the premise of the rest: the limit of 2.3 must fall between the last two
    // points. If the bundled deck changes, they fail first and show why.
    ASSERT_GT(vswr[1], 2.3);
    ASSERT_LT(vswr[2], 2.3);
    run_result limited = sweep({"--max-vswr", "2.3"});
    ASSERT_EQ(limited.status, 0) << limited.err;
    std::ostringstream says;
    // The measured VSWR is printed with two decimals and the limit as it was typed, so 2.5 would
    // read "VSWR 2.50 above 2.3".
    says << "VSWR " << std::fixed << std::setprecision(2) << vswr[1] << " above 2.3";
    // A point above the limit keeps its row in the CSV, with the reason in the status column; a
    // point within it has an empty status.
    EXPECT_EQ(csv_row(limited.out, 2).at("status"), says.str());
    EXPECT_EQ(csv_row(limited.out, 3).at("status"), "");
    // Spelled out in full because the lambda always asks for CSV, and the line naming the best
    // point is looked for in the table.
    run_result table = run_program(FEEDSWEEP_BIN,
                                   {"--vary", "spacing=50:70:10", "--vary", "disc=208:208:1", "-j",
                                    "3", "--quiet", "--max-vswr", "2.3", "sweep.nec", "--dish",
                                    "3m", "--fd", "0.4", "--z0", "50"},
                                   "", dir);
    EXPECT_NE(table.out.find("Best: spacing=70"), std::string::npos) << table.out;
    // The search from the best point stays within the limit, at its edge.
    run_result searched = sweep({"--max-vswr", "2.3", "--optimise"});
    ASSERT_EQ(searched.status, 0) << searched.err;
    // The optimum is added as a fourth row after the three points of the grid.
    const auto optimum = csv_row(searched.out, 4);
    EXPECT_EQ(optimum.at("status").rfind("optimum", 0), 0u) << optimum.at("status");
    EXPECT_LE(number(optimum, "vswr"), 2.3);
    // As the VSWR falls with spacing, the limit is crossed somewhere between 60 and 70. An optimum
    // strictly inside that range shows that the search left the grid point at 70 and stopped
    // before breaking the limit.
    EXPECT_GT(number(optimum, "spacing"), 60);
    EXPECT_LT(number(optimum, "spacing"), 70);
    // The same limit without --z0: there is then no line impedance to work out a VSWR from, so the
    // run has to be refused.
    run_result refused =
        run_program(FEEDSWEEP_BIN, {"--vary", "spacing=50:70:10", "--vary", "disc=208:208:1",
                                    "--max-vswr", "2", "sweep.nec", "--dish", "3m"},
                    "", dir);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("--max-vswr needs feedeff's --z0"), std::string::npos)
        << refused.err;
}
#endif

}  // namespace

namespace {

TEST(AsBuiltRun, ReadmeSectionIsWhatItsCommandPrints)
{
    // The README is found relative to the examples folder, so it must stay one level above it.
    const std::vector<std::string> readme =
        lines_of(read_file(std::string(EXAMPLES_DIR) + "/../README.md"));
    const std::string command = "    feedeff --nec2 disc.out --dish 3m --feed-dia 208mm";
    std::vector<std::string> args, shown;
    for (std::size_t i = 0; i < readme.size(); ++i) {
        // The prefix alone could match other commands in the README, so the line must also mention
        // --struts. The first such line is used.
        if (readme[i].compare(0, command.size(), command) != 0 ||
            readme[i].find("--struts") == std::string::npos)
            continue;
        // Drops the indent and the program's name, leaving the arguments. They are split at blanks
        // only, so the command can't use shell quoting.
        std::istringstream words(readme[i].substr(std::string("    feedeff ").size()));
        for (std::string w; words >> w;)
            args.push_back(w);
        // The printed output starts two lines below the command; the line between is skipped.
        for (std::size_t j = i + 2; j < readme.size(); ++j) {
            // A blank line ends the block only if the text after it isn't indented by four spaces,
            // so blank lines inside the output are kept as part of it.
            if (readme[j].empty() && (j + 1 >= readme.size() || readme[j + 1].compare(0, 4, "    ")))
                break;
            shown.push_back(readme[j].empty() ? "" : readme[j].substr(4));
        }
        break;
    }
    ASSERT_FALSE(args.empty()) << "the README's dish-as-built command";
    const std::string dir = make_scratch_dir();
    run_nec2c(read_file(std::string(EXAMPLES_DIR) + "/nec2/dipole-disc.nec"), dir);
    // The README's command reads disc.out, while the helper always writes model.out.
    rename((dir + "/model.out").c_str(), (dir + "/disc.out").c_str());
    run_result r = run_feedeff(args, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Compared line by line and exactly, so a change to the table's wording, spacing or figures
    // needs the README updated with it.
    EXPECT_EQ(lines_of(r.out), shown);
}

}  // namespace
