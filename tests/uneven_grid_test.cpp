// Grids of uneven theta and phi (fine near the axis, coarse far out; a
// phi list as a user types it) through feedeff, as plain grids and as
// openEMS files: against the closed forms of a feed with a third-order
// part, against the same feed on an even fine grid, and steps too coarse
// refused.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "feedeff_support.h"
#include "run_program.h"

#ifdef TALVEROS_HDF5
#include <hdf5.h>
#endif

namespace {

using cplx = std::complex<double>;
constexpr double pi = 3.14159265358979323846;
constexpr double rad = pi / 180;
constexpr double q = 4, c3 = 0.3;  // A = cos^q(theta/2), C = c3 sin(theta) A

// E_theta = A cos phi + C cos 3 phi, E_phi = -A sin phi - C sin 3 phi:
// E_co = A + C cos 2 phi, the cross-polar field -C sin 2 phi.
void feed_at(double theta_deg, double phi_deg, cplx& e_theta, cplx& e_phi)
{
    const double t = theta_deg * rad, p = phi_deg * rad;
    const double a = std::pow(std::cos(t / 2), q), c = c3 * std::sin(t) * a;
    e_theta = a * std::cos(p) + c * std::cos(3 * p);
    e_phi = -a * std::sin(p) - c * std::sin(3 * p);
}

// The integrals over 0..t0 of |A|^2 sin(theta) and |C|^2 sin(theta): with
// v = cos^2(theta/2), 2 dv = -sin dtheta and sin^2 = 4 v (1 - v).
double a_power(double t0)
{
    const double v0 = std::pow(std::cos(t0 / 2), 2);
    return 2 * (1 - std::pow(v0, q + 1)) / (q + 1);
}
double c_power(double t0)
{
    const double v0 = std::pow(std::cos(t0 / 2), 2);
    return c3 * c3 * 8 * ((1 - std::pow(v0, q + 2)) / (q + 2) - (1 - std::pow(v0, q + 3)) / (q + 3));
}

struct closed_row {
    double spillover, polarization, aperture;
};

closed_row closed_form(double half_angle_deg)
{
    const double t0 = half_angle_deg * rad;
    const double whole = a_power(pi) + c_power(pi);
    const double in_a = a_power(t0), in_c = c_power(t0);
    // The integral of CO tan(theta/2) = cos^{q-1}(theta/2) sin(theta/2).
    const double sum = 2 / q * (1 - std::pow(std::cos(t0 / 2), q));
    const double cot = 1 / std::tan(t0 / 2);
    return {(in_a + in_c) / whole, in_a / (in_a + in_c),
            4 * pi * cot * cot * sum * sum / (2 * pi * whole)};
}

std::vector<double> steps(std::vector<double> v, double from, double to, double step)
{
    for (double x = from; x < to - 1e-9; x += step)
        v.push_back(x);
    return v;
}

// Fine near the axis, coarse far out; phi as a user types it.
const std::vector<double> uneven_theta = [] {
    std::vector<double> t = steps(steps(steps({}, 0, 10, 1), 10, 90, 5), 90, 180, 15);
    t.push_back(180);
    return t;
}();
const std::vector<double> uneven_phi = steps(steps(steps({}, 0, 90, 5), 90, 180, 10), 180, 360, 15);
const std::vector<double> even_theta = [] {
    std::vector<double> t = steps({}, 0, 180, 1);
    t.push_back(180);
    return t;
}();
const std::vector<double> even_phi = steps({}, 0, 360, 5);

std::string plain_grid(const std::vector<double>& theta, const std::vector<double>& phi)
{
    std::ostringstream out;
    out.precision(17);
    out << "# theta phi |E_theta| phase |E_phi| phase\n";
    for (double p : phi)
        for (double t : theta) {
            cplx et, ep;
            feed_at(t, p, et, ep);
            out << t << ' ' << p << ' ' << std::abs(et) << ' ' << std::arg(et) / rad << ' '
                << std::abs(ep) << ' ' << std::arg(ep) / rad << '\n';
        }
    return out.str();
}

struct csv_table {
    std::vector<std::string> keys;
    std::vector<std::vector<std::string>> rows;
    double at(std::size_t row, const std::string& key) const
    {
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (keys[k] == key)
                return std::stod(rows.at(row).at(k));
        ADD_FAILURE() << "no column " << key;
        return std::nan("");
    }
};

// The first block of a CSV output: its keys and rows.
csv_table csv_of(const std::string& text)
{
    csv_table t;
    const std::vector<std::string> lines = lines_of(text);
    if (lines.empty())
        return t;
    t.keys = split(lines[0], ',');
    for (std::size_t i = 1; i < lines.size() && !lines[i].empty(); ++i)
        t.rows.push_back(split(lines[i], ','));
    return t;
}

#ifdef TALVEROS_HDF5

void write_doubles(hid_t at, const std::string& name, const std::vector<hsize_t>& dims,
                   const std::vector<double>& v)
{
    hid_t space = H5Screate_simple(static_cast<int>(dims.size()), dims.data(), nullptr);
    hid_t set = H5Dcreate2(at, name.c_str(), H5T_NATIVE_DOUBLE, space, H5P_DEFAULT, H5P_DEFAULT,
                           H5P_DEFAULT);
    H5Dwrite(set, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, v.data());
    H5Dclose(set);
    H5Sclose(space);
}

// The feed as openEMS' nf2ff writes it: /Mesh/theta and /Mesh/phi in
// radians, E_theta and E_phi of shape (phi, theta) at each frequency, the
// field scaled by scale[f] at frequency f.
void write_nf2ff(const std::string& path, const std::vector<double>& theta,
                 const std::vector<double>& phi, const std::vector<double>& freq_hz,
                 const std::vector<double>& scale)
{
    hid_t file = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
    hid_t mesh = H5Gcreate2(file, "/Mesh", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    std::vector<double> t_rad, p_rad;
    for (double t : theta)
        t_rad.push_back(t * rad);
    for (double p : phi)
        p_rad.push_back(p * rad);
    write_doubles(mesh, "theta", {t_rad.size()}, t_rad);
    write_doubles(mesh, "phi", {p_rad.size()}, p_rad);
    H5Gclose(mesh);
    hid_t nf = H5Gcreate2(file, "/nf2ff", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    hsize_t n = freq_hz.size();
    hid_t space = H5Screate_simple(1, &n, nullptr);
    hid_t attr = H5Acreate2(nf, "Frequency", H5T_NATIVE_DOUBLE, space, H5P_DEFAULT, H5P_DEFAULT);
    H5Awrite(attr, H5T_NATIVE_DOUBLE, freq_hz.data());
    H5Aclose(attr);
    H5Sclose(space);
    for (int component = 0; component < 2; ++component) {
        hid_t g = H5Gcreate2(file, component == 0 ? "/nf2ff/E_theta" : "/nf2ff/E_phi",
                             H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
        hid_t fd = H5Gcreate2(g, "FD", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
        for (std::size_t f = 0; f < freq_hz.size(); ++f) {
            std::vector<double> re, im;
            for (double p : phi)
                for (double t : theta) {
                    cplx et, ep;
                    feed_at(t, p, et, ep);
                    const cplx v = scale[f] * (component == 0 ? et : ep);
                    re.push_back(v.real());
                    im.push_back(v.imag());
                }
            const std::vector<hsize_t> dims = {phi.size(), theta.size()};
            write_doubles(fd, "f" + std::to_string(f) + "_real", dims, re);
            write_doubles(fd, "f" + std::to_string(f) + "_imag", dims, im);
        }
        H5Gclose(fd);
        H5Gclose(g);
    }
    H5Gclose(nf);
    H5Fclose(file);
}

#endif

}  // namespace

// The feed on the uneven grid, as a plain grid and as an openEMS file,
// gives the closed forms' spillover, polarisation and aperture efficiency
// and BOR1 content within 0.01 percentage points, and the rows of the
// same feed on an even 1 x 5 degree grid as closely.
TEST(UnevenGrid, ClosedFormsAndTheEvenGrid)
{
    const std::string dir = make_scratch_dir();
    write_file(dir + "/uneven.txt", plain_grid(uneven_theta, uneven_phi));
    write_file(dir + "/even.txt", plain_grid(even_theta, even_phi));
    std::vector<std::string> files = {"uneven.txt"};
#ifdef TALVEROS_HDF5
    write_nf2ff(dir + "/uneven.h5", uneven_theta, uneven_phi, {10e9}, {1.0});
    files.push_back("uneven.h5");
#endif
    const std::vector<std::string> args = {"--format", "csv", "--fd", "0.25,0.3,0.4,0.5,0.6"};
    auto run = [&](const std::string& file) {
        std::vector<std::string> a = args;
        a.push_back(file);
        run_result r = run_feedeff(a, dir);
        EXPECT_EQ(r.status, 0) << file << ": " << r.err;
        return csv_of(r.out);
    };
    const csv_table even = run("even.txt");
    ASSERT_EQ(even.rows.size(), 5u);
    const double bor1 = a_power(pi) / (a_power(pi) + c_power(pi));
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const csv_table t = run(file);
        ASSERT_EQ(t.rows.size(), 5u);
        for (std::size_t i = 0; i < t.rows.size(); ++i) {
            const double half = t.at(i, "half_angle");
            SCOPED_TRACE(half);
            const closed_row want = closed_form(half);
            EXPECT_NEAR(t.at(i, "spillover"), want.spillover, 1e-4);
            EXPECT_NEAR(t.at(i, "polarization"), want.polarization, 1e-4);
            EXPECT_NEAR(t.at(i, "aperture"), want.aperture, 1e-4);
            EXPECT_NEAR(t.at(i, "bor1"), bor1, 1e-4);
            EXPECT_NEAR(t.at(i, "phase_center"), 0.0, 1e-3);
            for (const char* key : {"spillover", "taper", "polarization", "phase", "aperture"})
                EXPECT_NEAR(t.at(i, key), even.at(i, key), 1e-4) << key;
            for (const char* key : {"edge_e_db", "edge_h_db", "cross_pol_db"})
                EXPECT_NEAR(t.at(i, key), even.at(i, key), 0.01) << key;
        }
    }
}

namespace {

// The decimals of a number as printed: 2 of "-21.25".
int decimals(const std::string& v)
{
    const std::size_t dot = v.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(v.size() - dot - 1);
}

bool number(const std::string& v, double& x)
{
    char* end = nullptr;
    x = std::strtod(v.c_str(), &end);
    return !v.empty() && end == v.c_str() + v.size();
}

// Two CSV outputs alike but for their numbers' last digits: every line's
// words the same, each number within tolerance or three units of its last
// decimal, whichever is larger. The angle of the cross-polar peak of a
// symmetric beam may be either of its two peaks.
void expect_alike(const std::string& got, const std::string& want, double tolerance)
{
    const std::vector<std::string> g = lines_of(got), w = lines_of(want);
    ASSERT_EQ(g.size(), w.size()) << got << "\n---\n" << want;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < g.size(); ++i) {
        const std::vector<std::string> a = split(g[i], ','), b = split(w[i], ',');
        ASSERT_EQ(a.size(), b.size()) << g[i] << "\n" << w[i];
        double first;
        if (!a.empty() && !number(a[0], first))
            keys = a;
        for (std::size_t k = 0; k < a.size(); ++k) {
            double x, y;
            if (!number(a[k], x) || !number(b[k], y)) {
                EXPECT_EQ(a[k], b[k]) << "line " << i + 1;
                continue;
            }
            if (k < keys.size() && keys[k] == "cross_pol_angle_deg") {
                x = std::fabs(x);
                y = std::fabs(y);
            }
            const double unit = 3 * std::pow(10.0, -decimals(b[k]));
            EXPECT_NEAR(x, y, std::fmax(tolerance, unit)) << "line " << i + 1 << ": " << g[i]
                                                         << "\n" << w[i];
        }
    }
}

}  // namespace

// Every mode that integrates the whole sphere takes the uneven grid (the
// offset dish, the beam and the noise sphere on even theta too) and gives
// what the even grid gives.
TEST(UnevenGrid, EveryModeAsTheEvenGrid)
{
    const std::string dir = make_scratch_dir();
    std::string uneven = "uneven.txt", even = "even.txt";
    write_file(dir + "/uneven.txt", plain_grid(uneven_theta, uneven_phi));
    write_file(dir + "/even.txt", plain_grid(even_theta, even_phi));
    const std::vector<std::string> dish = {"--dish", "1m", "--freq", "10000"};
    struct {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {
        {"prime focus, linear at 30 degrees", {"--pol", "linear:30", "--fd", "0.3,0.45"}},
        {"offset", {"--offset", "--dish", "1m", "--focal", "0.6m", "--clearance", "0.1m",
                    "--freq", "10000"}},
        {"beam", {"--beam", "--fd", "0.4", "--dish", "1m", "--freq", "10000"}},
        {"noise", {"--noise", "--fd", "0.4", "--dish", "1m", "--freq", "10000"}},
        {"offset noise", {"--offset", "--noise", "--dish", "1m", "--focal", "0.6m",
                          "--clearance", "0.1m", "--freq", "10000"}},
        {"offset, linear at 30 degrees", {"--offset", "--pol", "linear:30", "--dish", "1m",
                                          "--focal", "0.6m", "--clearance", "0.1m", "--freq",
                                          "10000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), {"--format", "csv"});
        args.push_back(uneven);
        const run_result u = run_feedeff(args, dir);
        args.back() = even;
        const run_result e = run_feedeff(args, dir);
        ASSERT_EQ(u.status, 0) << u.err;
        ASSERT_EQ(e.status, 0) << e.err;
        expect_alike(u.out, e.out, 1e-4);
    }
    // The cut file written of a grid of uneven phi holds its cuts as read,
    // not the even ones they are integrated on, and gives the same rows.
    write_file(dir + "/phi.txt", plain_grid(even_theta, uneven_phi));
    const run_result w =
        run_feedeff({"--format", "csv", "--fd", "0.4", "--write-cut", "w.cut", "phi.txt"}, dir);
    ASSERT_EQ(w.status, 0) << w.err;
    std::size_t cuts = 0;
    for (const std::string& line : lines_of(read_file(dir + "/w.cut")))
        cuts += line.rfind("Field of", 0) == 0;
    EXPECT_EQ(cuts, uneven_phi.size());
    EXPECT_EQ(run_feedeff({"--format", "csv", "--fd", "0.4", "w.cut"}, dir).out, w.out);
#ifdef TALVEROS_HDF5
    // A band of three frequencies from openEMS files.
    const std::vector<double> hz = {9.5e9, 10e9, 10.5e9}, scale = {0.8, 1.0, 1.3};
    write_nf2ff(dir + "/uneven.h5", uneven_theta, uneven_phi, hz, scale);
    write_nf2ff(dir + "/even.h5", even_theta, even_phi, hz, scale);
    const run_result u = run_feedeff({"--format", "csv", "--band", "--dish", "1m", "--fd", "0.4", "uneven.h5"}, dir);
    const run_result e = run_feedeff({"--format", "csv", "--band", "--dish", "1m", "--fd", "0.4", "even.h5"}, dir);
    ASSERT_EQ(u.status, 0) << u.err;
    ASSERT_EQ(e.status, 0) << e.err;
    expect_alike(u.out, e.out, 1e-4);
#endif
}

// Uneven steps too coarse to integrate: one line naming the file and the
// step, nothing on the standard output. Phi cuts with a step above 45
// degrees make no grid and stay the two-cut form (or its refusal).
TEST(UnevenGrid, StepsTooCoarseAreRefused)
{
    const std::string dir = make_scratch_dir();
    const std::vector<double> phi_20 = steps(steps({}, 0, 90, 10), 90, 360, 20);
    const std::vector<double> theta_10 = [] {
        std::vector<double> t = steps(steps(steps({}, 0, 10, 1), 10, 90, 10), 90, 180, 15);
        t.push_back(180);
        return t;
    }();
    const std::vector<double> back_20 = [] {
        std::vector<double> t = steps(steps({}, 0, 10, 1), 10, 100, 5);
        t.insert(t.end(), {100, 120, 135, 150, 165, 180});
        return t;
    }();
    const std::string theta_message =
        " degrees; an uneven theta grid needs steps of 5 degrees or less below 90 degrees and of "
        "15 or less beyond\n";
    struct {
        const char* file;
        std::vector<double> theta, phi;
        std::string message;
    } cases[] = {
        {"phi.txt", uneven_theta, phi_20,
         "the phi step from 90 to 110 degrees is 20 degrees; an uneven phi grid needs steps of 15 "
         "degrees or less\n"},
        {"theta.txt", theta_10, uneven_phi,
         "the theta step from 10 to 20 degrees is 10" + theta_message},
        {"back.txt", back_20, even_phi, "the theta step from 100 to 120 degrees is 20" + theta_message},
        {"far.txt", uneven_theta, steps(steps({}, 0, 90, 10), 180, 360, 10),
         "the phi cuts 0, 10, 20, 30, 40, 50, 60, 70, ... are neither the two cuts 0 and 90 nor an "
         "even grid over 0 <= phi < 360 of at least 4 cuts, nor an uneven one in steps of 15 "
         "degrees or less\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        write_file(dir + "/" + c.file, plain_grid(c.theta, c.phi));
        for (const std::vector<std::string>& mode :
             {std::vector<std::string>{}, {"--noise", "--dish", "1m", "--freq", "10000"}}) {
            std::vector<std::string> args = mode;
            args.push_back(c.file);
            const run_result r = run_feedeff(args, dir);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, std::string("feedeff: ") + c.file + ": " + c.message);
        }
    }
#ifdef TALVEROS_HDF5
    write_nf2ff(dir + "/theta.h5", theta_10, uneven_phi, {10e9}, {1.0});
    const run_result r = run_feedeff({"theta.h5"}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "feedeff: theta.h5: the theta step from 10 to 20 degrees is 10" + theta_message);
    // openEMS cuts that hold phi = 0 and 90 are the two-cut form where they
    // make no grid, as its two cuts over -180..180 are; cuts round the
    // circle too coarse for a grid say so.
    write_nf2ff(dir + "/coarse.h5", uneven_theta, steps(steps({}, 0, 90, 10), 90, 360, 30),
                {10e9}, {1.0});
    const run_result two = run_feedeff({"--fd", "0.4", "coarse.h5"}, dir);
    EXPECT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(two.out.substr(0, two.out.find(", polarisation")), "openEMS nf2ff file, two cuts");
    EXPECT_EQ(two.err, "feedeff: note: coarse.h5: the phi step from 90 to 120 degrees is 30 "
                       "degrees; an uneven phi grid needs steps of 15 degrees or less: the cuts "
                       "are read as the two-cut form of phi = 0 and 90\n");
#endif
}

namespace {

// The bundled dipole-disc model with its RP cards in place of the model's.
std::string deck_with(const std::vector<std::string>& rp_cards)
{
    std::string deck;
    for (const std::string& line : lines_of(read_file(std::string(EXAMPLES_DIR) + "/nec2/dipole-disc.nec"))) {
        if (line.rfind("RP", 0) == 0)
            continue;
        if (line.rfind("EN", 0) == 0)
            for (const std::string& card : rp_cards)
                deck += card + "\n";
        deck += line + "\n";
    }
    return deck;
}

}  // namespace

// nec2c's own spheres: RP cards that together make uneven theta (1 degree
// to 10, then 5) or uneven phi (5 degrees to 85, then 10) give, in prime
// focus (and turned to a linear angle), offset and beam, the figures of
// the even 5-degree sphere.
TEST(UnevenGrid, NecSpheresOfSeveralCards)
{
    const std::string nec2c = program_on_path("nec2c");
    ASSERT_NE(nec2c, "") << "nec2c (Debian package nec2c) is needed";
    const std::string dir = make_scratch_dir();
    struct {
        const char* name;
        std::vector<std::string> cards;
    } spheres[] = {
        {"even", {"RP 0 37 72 1000 0 0 5 5"}},
        {"theta", {"RP 0 11 72 1000 0 0 1 5", "RP 0 34 72 1000 15 0 5 5"}},
        {"phi", {"RP 0 37 18 1000 0 0 5 5", "RP 0 37 27 1000 0 90 5 10"}},
    };
    for (const auto& s : spheres) {
        write_file(dir + "/" + s.name + ".nec", deck_with(s.cards));
        const run_result r =
            run_program(nec2c, {"-i", std::string(s.name) + ".nec", "-o", std::string(s.name) + ".out"},
                        "", dir);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
    }
    const std::vector<std::vector<std::string>> modes = {
        {"--fd", "0.3,0.4,0.5"},
        {"--fd", "0.4", "--pol", "linear:20"},
        {"--offset", "--dish", "1m", "--focal", "0.6m", "--clearance", "0.1m"},
        {"--fd", "0.4", "--beam", "--dish", "1m"},
    };
    for (const char* uneven : {"theta.out", "phi.out"})
        for (const std::vector<std::string>& mode : modes) {
            SCOPED_TRACE(std::string(uneven) + " " + mode[0] + " " + mode[1]);
            std::vector<std::string> args = mode;
            args.insert(args.begin(), {"--format", "csv"});
            args.push_back(uneven);
            const run_result u = run_feedeff(args, dir);
            args.back() = "even.out";
            const run_result e = run_feedeff(args, dir);
            ASSERT_EQ(u.status, 0) << u.err;
            ASSERT_EQ(e.status, 0) << e.err;
            expect_alike(u.out, e.out, 1e-4);
        }
}
