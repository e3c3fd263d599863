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
#include "farfield/openems_field.h"
#include "feedeff_support.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// The deck with its RP cards replaced by one over the whole sphere:
// theta 0..180 by 1 degree, phi 0..355 by 5.
std::string full_sphere_deck(const std::string& model)
{
    std::istringstream in(read_file(std::string(EXAMPLES_DIR) + "/nec2/" + model + ".nec"));
    std::string line, deck;
    bool written = false;
    while (std::getline(in, line)) {
        if (line.rfind("RP", 0) == 0) {
            if (!written)
                deck += "RP 0 181 72 1000 0 0 1 5\n";
            written = true;
            continue;
        }
        deck += line + "\n";
    }
    return deck;
}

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
    bool table = false, rows_begun = false;
    while (std::getline(in, line)) {
        if (line.find("RADIATION PATTERNS") != std::string::npos) {
            table = true;
            continue;
        }
        if (table && !rows_begun) {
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
        if (tokens.size() < 11)
            break;
        const std::size_t n = tokens.size();
        rows.push_back({std::stod(tokens[0]), std::stod(tokens[1]), std::stod(tokens[n - 4]),
                        std::stod(tokens[n - 3]), std::stod(tokens[n - 2]),
                        std::stod(tokens[n - 1])});
    }
    return rows;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

}  // namespace

TEST(FieldInputRun, Nec2FullSphereOfTheBundledModelsIsTheGrid)
{
    const std::string nec2c = program_on_path("nec2c");
    ASSERT_NE(nec2c, "") << "nec2c (Debian package nec2c) is needed";
    for (const char* model : {"dipole-disc", "dipole-reflector"}) {
        SCOPED_TRACE(model);
        const std::string dir = make_scratch_dir();
        write_file(dir + "/sphere.nec", full_sphere_deck(model));
        run_result nec = run_program(nec2c, {"-i", "sphere.nec", "-o", "sphere.out"}, "", dir);
        ASSERT_EQ(nec.status, 0) << nec.err;
        const std::vector<nec_row> rows = table_rows(read_file(dir + "/sphere.out"));
        ASSERT_EQ(rows.size(), 181u * 72u);

        const far_field f = read_field_file(dir + "/sphere.out", input_kind::guess, {});
        EXPECT_EQ(f.kind, field_kind::nec2);
        EXPECT_EQ(f.convention, time_sign::plus_jwt);
        ASSERT_EQ(f.theta.size(), 181u);
        ASSERT_EQ(f.phi.size(), 72u);
        ASSERT_EQ(f.samples.size(), 1u);
        EXPECT_EQ(f.samples[0].freq_mhz, 1296);
        for (const nec_row& r : rows) {
            const std::size_t t = static_cast<std::size_t>(std::lround(r.theta));
            const std::size_t p = static_cast<std::size_t>(std::lround(r.phi / 5));
            ASSERT_EQ(f.theta[t], r.theta);
            ASSERT_EQ(f.phi[p], r.phi);
            const std::complex<double> et = f.samples[0].e_theta[field_index(f, p, t)];
            const std::complex<double> ep = f.samples[0].e_phi[field_index(f, p, t)];
            ASSERT_NEAR(std::abs(et), r.eth_mag, 1e-15 * r.eth_mag) << r.theta << ' ' << r.phi;
            ASSERT_NEAR(std::abs(ep), r.eph_mag, 1e-15 * r.eph_mag) << r.theta << ' ' << r.phi;
            if (r.eth_mag > 0) {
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
        EXPECT_EQ(lines_of(a.out).size(), 16u);
        run_result b = run_feedeff({"--format", "csv", "sphere.cut"}, dir);
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(b.out, a.out);
    }
}

TEST(FieldInputRun, WrittenCutsReadBackToTheSameRows)
{
    const std::string dir = make_scratch_dir();
    const std::string horn_e = data_path("feedeff/horn-E.txt"), horn_h = data_path("feedeff/horn-H.txt");
    const std::string h5 = data_path("openems/waveguide-5deg.h5");
    struct {
        std::vector<std::string> source;
        bool openems;
    } cases[] = {
        {{horn_e, horn_h}, false},
        {{h5}, true},
        {{"--nec2", data_path("nec2/tiny.out")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.back());
        if (c.openems && !openems_supported())
            continue;
        std::vector<std::string> args = {"--format", "csv", "--fd", "0.3,0.4,0.5", "--write-cut",
                                         "out.cut"};
        args.insert(args.end(), c.source.begin(), c.source.end());
        run_result a = run_feedeff(args, dir);
        ASSERT_EQ(a.status, 0) << a.err;
        run_result b = run_feedeff({"--format", "csv", "--fd", "0.3,0.4,0.5", "out.cut"}, dir);
        ASSERT_EQ(b.status, 0) << b.err;
        const std::vector<std::string> ra = lines_of(a.out), rb = lines_of(b.out);
        ASSERT_EQ(ra.size(), rb.size());
        for (std::size_t i = 0; i < ra.size(); ++i) {
            // Columns of 4 and more decimals: the two-cut forms come back
            // through the BOR1 sphere and may differ in the last digit.
            std::istringstream sa(ra[i]), sb(rb[i]);
            std::string x, y;
            while (std::getline(sa, x, ',') && std::getline(sb, y, ',')) {
                if (x == y)
                    continue;
                EXPECT_NEAR(std::stod(x), std::stod(y), 1.01e-4) << ra[i] << "\n" << rb[i];
            }
        }
        std::string text = read_file(dir + "/out.cut");
        EXPECT_EQ(guess_kind(text), input_kind::grasp);
    }
}

TEST(FieldInputRun, OpenemsFileGivesStableRows)
{
    if (!openems_supported()) {
        run_result r = run_feedeff({data_path("openems/waveguide-5deg.h5")}, make_scratch_dir());
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("openEMS files are not read by this build"), std::string::npos);
        return;
    }
    run_result r = run_feedeff(
        {"--format", "csv", "--fd", "0.4", data_path("openems/waveguide-5deg.h5")}, make_scratch_dir());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "half_angle,f_over_d,edge_e_db,edge_h_db,spillover,taper,polarization,phase,"
                     "blockage,aperture,gain_dbi,phase_center,cross_pol_db,bor1\n"
                     "64.0108,0.4000,-11.21,-11.05,0.809878,0.864565,0.998071,0.999668,1.000000,"
                     "0.698609,,-0.0784,-28.68,0.996960\n");
}

TEST(FieldInputRun, GuessAndInputOverride)
{
    const std::string dir = make_scratch_dir();
    std::string grid = "# a BOR1 grid\n";
    for (int p = 0; p < 360; p += 45)
        for (int t = 0; t <= 180; t += 5) {
            const double th = t * pi / 180, a = std::pow(std::cos(th / 2), 4);
            std::ostringstream s;
            s.precision(17);
            s << t << ' ' << p << ' ' << a * std::fabs(std::cos(p * pi / 180)) << ' '
              << (std::cos(p * pi / 180) < -0.5 ? 180 : 0) << ' '
              << a * std::fabs(std::sin(p * pi / 180)) << ' '
              << (std::sin(p * pi / 180) > 0.5 ? 180 : 0) << '\n';
            grid += s.str();
        }
    write_file(dir + "/g.txt", grid);
    run_result guessed = run_feedeff({"--format", "csv", "g.txt"}, dir);
    run_result told = run_feedeff({"--format", "csv", "--input", "grid", "g.txt"}, dir);
    ASSERT_EQ(guessed.status, 0) << guessed.err;
    EXPECT_EQ(guessed.out, told.out);
    run_result wrong = run_feedeff({"--input", "grasp", "g.txt"}, dir);
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.err, "feedeff: g.txt: line 2: not a cut's line \"V_INI V_INC V_NUM C ICOMP "
                         "ICUT NCOMP\" of 7 numbers\n");
    // The sign of the time factor turns the phase centre, nothing else.
    run_result minus = run_feedeff({"--format", "csv", "--time-sign", "minus", "g.txt"}, dir);
    ASSERT_EQ(minus.status, 0) << minus.err;
    EXPECT_EQ(minus.out, guessed.out);  // a real field: both signs the same
}

TEST(FieldInputRun, HostileFilesGetOneLine)
{
    const std::string dir = make_scratch_dir();
    const std::string cut = "t\n0 90 3 0 1 1 2\n1 0 0 0\n1 0 0 0\n";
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
         "--time-sign is for GRASP and grid files; a NEC-2 output is e^{+jwt}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(dir + "/" + c.name, c.text);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--write-cut", "w.cut", c.name});
        run_result r = run_feedeff(args, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("feedeff: " + c.message, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(file_exists(dir + "/w.cut"));
    }
}
