// The far fields of other solvers as they write them: GRASP cuts in their
// forms, CST's ASCII export, FEKO's .ffe, HFSS's .ffd. Each file is written
// here from one analytic feed in the layout the solver documents (see
// tests/data/README), read back, and run through feedeff, whose rows are
// held to the feed's closed forms.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "farfield/field_file.h"
#include "farfield/solver_numbers.h"
#include "feedeff_support.h"

#ifdef TALVEROS_HDF5
#include <hdf5.h>
#endif

namespace {

using cplx = std::complex<double>;
constexpr double pi = 3.14159265358979323846;
constexpr double rad = pi / 180;
const cplx j(0, 1);

// The feed: E_theta = (A cos phi + C cos 3 phi) P, E_phi = -(A sin phi +
// C sin 3 phi) P, A = cos^n(theta/2), C = c sin(theta) A, and P =
// exp(+j 2 pi d cos theta) under e^{+jwt}: a source d wavelengths toward
// the dish. bor1: c = 0. m2 adds m2 sin(theta) sin(2 phi) P to E_theta,
// a part the cuts phi = 0 and 90 do not see.
struct feed {
    double n = 4, c = 0.3, d = 0.25, m2 = 0;
    void at(double theta_deg, double phi_deg, cplx& e_theta, cplx& e_phi, double scale = 1) const
    {
        const double t = theta_deg * rad, p = phi_deg * rad;
        const double a = std::pow(std::cos(t / 2), n), m3 = c * std::sin(t) * a;
        const cplx shift = std::polar(1.0, 2 * pi * d * std::cos(t));
        e_theta = (a * std::cos(p) + m3 * std::cos(3 * p)) * shift * scale;
        e_phi = -(a * std::sin(p) + m3 * std::sin(3 * p)) * shift * scale;
        if (m2 != 0)
            e_theta += m2 * std::sin(t) * std::sin(2 * p) * shift * scale;
    }
};

// A scratch folder, removed when the test ends.
struct scratch {
    std::string dir = make_scratch_dir();
};

std::string num(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// 1.2345678901234567E+001 as Fortran writes it with D, or with the
// exponent's letter dropped.
std::string fortran(double v, bool with_d)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.16E", v);
    std::string s = buf;
    const std::size_t e = s.find('E');
    if (with_d)
        s[e] = 'D';
    else
        s.erase(e, 1);
    return s;
}

// The pair (u + js v, u - js v) / sqrt 2: right and left of u, v under the
// time sign js = j (e^{+jwt}) or -j.
void circular(cplx u, cplx v, cplx js, cplx& right, cplx& left)
{
    right = (u + js * v) / std::sqrt(2.0);
    left = (u - js * v) / std::sqrt(2.0);
}

void ludwig3(double phi_deg, cplx et, cplx ep, cplx& x, cplx& y)
{
    const double c = std::cos(phi_deg * rad), s = std::sin(phi_deg * rad);
    x = et * c - ep * s;
    y = et * s + ep * c;
}

// GRASP cut forms.
struct grasp_form {
    int icomp = 1;            // 1, 2 (spherical circular) or 3
    bool centred = true;      // theta -180..180 (else 0..360)
    int ncomp = 2;            // 3 writes a radial part beside
    double radial = 1e-9;     // its value
    int numbers = 0;          // 0 C's, 1 Fortran D, 2 without E
    std::vector<double> phi = {0, 45, 90, 135};  // the cuts
    int sets = 1;
    double theta_step = 2;
};

// A line of GRASP's values: Re Im of a and b, and of a radial part with
// NCOMP 3, as C (numbers 0) or Fortran (1 with D, 2 without E) writes them.
void grasp_values(std::ostream& out, cplx a, cplx b, int numbers, int ncomp, double radial)
{
    auto text = [&](double v) { return numbers == 0 ? num(v) : fortran(v, numbers == 1); };
    out << text(a.real()) << ' ' << text(a.imag()) << ' ' << text(b.real()) << ' '
        << text(b.imag());
    if (ncomp == 3)
        out << ' ' << text(radial) << " 0";
    out << '\n';
}

// A GRASP cut file of the feed in e^{+jwt}, as feedeff takes GRASP cuts.
std::string grasp_file(const feed& f, const grasp_form& g)
{
    std::ostringstream out;
    const double from = g.centred ? -180 : 0;
    const int count = static_cast<int>(std::lround(360 / g.theta_step)) + 1;
    for (int set = 0; set < g.sets; ++set)
        for (double c : g.phi) {
            out << "Field data in cuts, set " << set + 1 << "\n"
                << from << ' ' << g.theta_step << ' ' << count << ' ' << c << ' ' << g.icomp
                << " 1 " << g.ncomp << "\n";
            for (int i = 0; i < count; ++i) {
                const double th = from + i * g.theta_step;
                double t = th, p = c;
                bool beyond = false;
                if (t < 0 || t > 180) {
                    t = t < 0 ? -t : 360 - t;
                    p += 180;
                    beyond = true;
                }
                cplx et, ep;
                f.at(t, p, et, ep);
                et *= (beyond ? -1.0 : 1.0) * (1.0 + set);
                ep *= (beyond ? -1.0 : 1.0) * (1.0 + set);
                cplx a = et, b = ep;
                if (g.icomp == 2)
                    circular(et, ep, j, a, b);
                if (g.icomp == 3)
                    ludwig3(c, et, ep, a, b);
                grasp_values(out, a, b, g.numbers, g.ncomp, g.radial);
            }
        }
    return out.str();
}

// CST's component layouts.
enum class cst_layout { spherical_db, ludwig3_power, circular_spherical, circular_ludwig3,
                        co_cross_db, field_linear };

// CST's ASCII export of the feed, e^{+jwt}: theta 0..180 fastest, phi
// 0..360 with 360 written again.
std::string cst_file(const feed& f, cst_layout layout, double theta_step, double phi_step)
{
    const char* names[][2] = {{"Theta", "Phi  "}, {"Horiz", "Verti"}, {"Left ", "Right"},
                              {"Left ", "Right"}, {"Co   ", "Cross"}, {"Theta", "Phi  "}};
    const int k = static_cast<int>(layout);
    const bool db = layout == cst_layout::spherical_db || layout == cst_layout::co_cross_db ||
                    layout == cst_layout::circular_spherical ||
                    layout == cst_layout::circular_ludwig3;
    const std::string unit = layout == cst_layout::field_linear ? "[V/m   ]"
                             : db                              ? "[dBi   ]"
                                                               : "[      ]";
    std::ostringstream out;
    out << "Theta [deg.]  Phi   [deg.]  Abs(" << (layout == cst_layout::field_linear ? "E   )" : "Dir.)")
        << unit << "   Abs(" << names[k][0] << ")" << unit << "   Phase(" << names[k][0]
        << ")[deg.]  Abs(" << names[k][1] << ")" << unit << "  Phase(" << names[k][1]
        << ")[deg.]  Ax.Ratio[dB    ]    \n"
        << std::string(150, '-') << "\n";
    for (double p = 0; p <= 360 + 1e-9; p += phi_step)
        for (double t = 0; t <= 180 + 1e-9; t += theta_step) {
            cplx et, ep, a, b;
            f.at(t, p, et, ep);
            switch (layout) {
            case cst_layout::spherical_db:
            case cst_layout::field_linear: a = et; b = ep; break;
            case cst_layout::ludwig3_power:
            case cst_layout::co_cross_db: ludwig3(p, et, ep, a, b); break;
            case cst_layout::circular_spherical: circular(et, ep, j, b, a); break;
            case cst_layout::circular_ludwig3: {
                cplx x, y;
                ludwig3(p, et, ep, x, y);
                circular(x, y, j, b, a);
                break;
            }
            }
            auto mag = [&](cplx v) {
                if (db)
                    return num(20 * std::log10(std::abs(v) + 1e-300));
                return num(layout == cst_layout::field_linear ? std::abs(v) : std::norm(v));
            };
            out << "  " << num(t) << "  " << num(p) << "  " << mag(std::sqrt(std::norm(et) + std::norm(ep)))
                << "  " << mag(a) << "  " << num(std::arg(a) / rad) << "  " << mag(b) << "  "
                << num(std::arg(b) / rad) << "  0.0\n";
        }
    return out.str();
}

// FEKO's .ffe of the feed, e^{+jwt}: one block a request and frequency,
// theta fastest; the field scaled by the block's number.
std::string feko_file(const feed& f, const std::vector<std::pair<std::string, double>>& blocks,
                      double theta_step, double phi_step)
{
    std::ostringstream out;
    out << "##File Type: Far field\n##File Format: 8\n##Source: horn\n"
           "##Date: 2026-12-01 10:00:00\n** File exported by FEKO kernel\n\n";
    int nt = static_cast<int>(std::lround(180 / theta_step)) + 1;
    int np = static_cast<int>(std::lround(360 / phi_step));
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        out << "#Request Name: " << blocks[k].first << "\n#Frequency:   " << num(blocks[k].second)
            << "\n#Coordinate System: Spherical\n#No. of Theta Samples: " << nt
            << "\n#No. of Phi Samples: " << np
            << "\n#Result Type: Directivity\n#No. of Header Lines: 1\n"
               "#                 \"Theta\"               \"Phi\"       \"Re(Etheta)\"      "
               "\"Im(Etheta)\"        \"Re(Ephi)\"        \"Im(Ephi)\"  \"Directivity(Theta)\"    "
               "\"Directivity(Phi)\"  \"Directivity(Total)\"\n";
        for (int p = 0; p < np; ++p)
            for (int t = 0; t < nt; ++t) {
                cplx et, ep;
                f.at(t * theta_step, p * phi_step, et, ep, 1.0 + k);
                out << "   " << num(t * theta_step) << "   " << num(p * phi_step) << "   "
                    << num(et.real()) << "   " << num(et.imag()) << "   " << num(ep.real())
                    << "   " << num(ep.imag()) << "   1   1   1\n";
            }
        out << "\n";
    }
    return out.str();
}

// HFSS's .ffd of the feed, e^{+jwt}: theta 0..180, phi 0..360 running
// fastest, a block a frequency scaled by its number.
std::string hfss_file(const feed& f, const std::vector<double>& hz, double theta_step,
                      double phi_step)
{
    std::ostringstream out;
    int nt = static_cast<int>(std::lround(180 / theta_step)) + 1;
    int np = static_cast<int>(std::lround(360 / phi_step)) + 1;
    out << "0 180 " << nt << "\n0 360 " << np << "\nFrequencies " << hz.size() << "\n";
    for (std::size_t k = 0; k < hz.size(); ++k) {
        out << "Frequency " << num(hz[k]) << "\n";
        for (int t = 0; t < nt; ++t)
            for (int p = 0; p < np; ++p) {
                cplx et, ep;
                f.at(t * theta_step, p * phi_step, et, ep, 1.0 + k);
                out << num(et.real()) << " " << num(et.imag()) << " " << num(ep.real()) << " "
                    << num(ep.imag()) << "\n";
            }
    }
    return out.str();
}

// The plain grid of the feed, e^{+jwt}: what every other form is held to.
std::string plain_grid_file(const feed& f, double theta_step, double phi_step)
{
    std::ostringstream out;
    for (double p = 0; p < 360 - 1e-9; p += phi_step)
        for (double t = 0; t <= 180 + 1e-9; t += theta_step) {
            cplx et, ep;
            f.at(t, p, et, ep);
            out << num(t) << ' ' << num(p) << ' ' << num(std::abs(et)) << ' '
                << num(std::arg(et) / rad) << ' ' << num(std::abs(ep)) << ' '
                << num(std::arg(ep) / rad) << '\n';
        }
    return out.str();
}

// The field read holds the feed (conjugated under e^{-jwt}) at every point.
void expect_feed(const far_field& got, const feed& f, double scale = 1)
{
    ASSERT_FALSE(got.samples.empty());
    double worst = 0;
    for (std::size_t p = 0; p < got.phi.size(); ++p)
        for (std::size_t t = 0; t < got.theta.size(); ++t) {
            cplx et, ep;
            f.at(got.theta[t], got.phi[p], et, ep);
            if (got.convention == time_sign::minus_jwt) {
                et = std::conj(et);
                ep = std::conj(ep);
            }
            const std::size_t k = field_index(got, p, t);
            worst = std::fmax(worst, std::abs(got.samples[0].e_theta[k] - scale * et) +
                                         std::abs(got.samples[0].e_phi[k] - scale * ep));
        }
    EXPECT_LT(worst, 1e-12);
}

// The text with its line (from 1) replaced.
std::string line_cut(const std::string& text, int line, const std::string& with)
{
    std::vector<std::string> lines = lines_of(text);
    lines[static_cast<std::size_t>(line - 1)] = with;
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

far_field read_as_guessed(const std::string& text, const field_options& o = {})
{
    return read_field_bytes(text, "f", input_kind::guess, o);
}

}  // namespace

// Every form reads back the feed at every point, its kind told by content.
TEST(SolverFormats, EveryFormReadsTheFeedBack)
{
    const feed f;
    struct form {
        const char* name;
        std::string text;
        input_kind kind;
        std::size_t phi_count;
    };
    grasp_form icomp2, icomp3, turn, fortran_d, no_e, ncomp3;
    icomp2.icomp = 2;
    icomp3.icomp = 3;
    turn.centred = false;
    fortran_d.numbers = 1;
    no_e.numbers = 2;
    ncomp3.ncomp = 3;
    const form forms[] = {
        {"grasp icomp 1", grasp_file(f, grasp_form()), input_kind::grasp, 8},
        {"grasp icomp 2", grasp_file(f, icomp2), input_kind::grasp, 8},
        {"grasp icomp 3", grasp_file(f, icomp3), input_kind::grasp, 8},
        {"grasp 0..360", grasp_file(f, turn), input_kind::grasp, 8},
        {"grasp D exponents", grasp_file(f, fortran_d), input_kind::grasp, 8},
        {"grasp exponents without E", grasp_file(f, no_e), input_kind::grasp, 8},
        {"grasp ncomp 3", grasp_file(f, ncomp3), input_kind::grasp, 8},
        {"cst theta/phi dBi", cst_file(f, cst_layout::spherical_db, 5, 30), input_kind::cst, 12},
        {"cst ludwig-3 linear", cst_file(f, cst_layout::ludwig3_power, 5, 30), input_kind::cst, 12},
        {"cst circular of theta/phi", cst_file(f, cst_layout::circular_spherical, 5, 30),
         input_kind::cst, 12},
        {"cst circular of ludwig-3", cst_file(f, cst_layout::circular_ludwig3, 5, 30),
         input_kind::cst, 12},
        {"cst co/cross", cst_file(f, cst_layout::co_cross_db, 5, 30), input_kind::cst, 12},
        {"cst E-field V/m", cst_file(f, cst_layout::field_linear, 5, 30), input_kind::cst, 12},
        {"feko", feko_file(f, {{"FarField1", 1e9}}, 5, 30), input_kind::feko, 12},
        {"hfss", hfss_file(f, {1e9}, 5, 30), input_kind::hfss, 12},
    };
    for (const form& fm : forms) {
        SCOPED_TRACE(fm.name);
        EXPECT_EQ(guess_kind(fm.text), fm.kind);
        const far_field got = read_as_guessed(fm.text);
        EXPECT_EQ(got.phi.size(), fm.phi_count);
        EXPECT_EQ(got.theta.size(), fm.kind == input_kind::grasp ? 91u : 37u);
        EXPECT_EQ(got.convention, time_sign::plus_jwt);
        expect_feed(got, f);
    }
}

// Several sets, frequencies and requests in one file: each a sample.
TEST(SolverFormats, SetsFrequenciesAndRequests)
{
    const feed f;
    grasp_form two;
    two.sets = 2;
    field_options o;
    o.set_freq_mhz = {1000, 1100};
    o.all_frequencies = true;
    far_field g = read_as_guessed(grasp_file(f, two), o);
    ASSERT_EQ(g.samples.size(), 2u);
    EXPECT_EQ(g.samples[1].freq_mhz, 1100);
    expect_feed(g, f);
    std::swap(g.samples[0], g.samples[1]);
    expect_feed(g, f, 2);

    const std::string feko = feko_file(f, {{"A", 1.1e9}, {"A", 1e9}, {"B", 1e9}}, 10, 30);
    o = field_options();
    o.all_frequencies = true;
    far_field a = read_as_guessed(feko, o);
    ASSERT_EQ(a.samples.size(), 2u);  // rising, request A only
    EXPECT_EQ(a.samples[0].freq_mhz, 1000);
    EXPECT_EQ(a.detail, "request A");
    expect_feed(a, f, 2);
    o.request = "B";
    o.all_frequencies = false;
    far_field b = read_as_guessed(feko, o);
    ASSERT_EQ(b.samples.size(), 1u);
    expect_feed(b, f, 3);
    EXPECT_EQ(b.detail, "request B");

    o = field_options();
    o.freq_mhz = 2000;
    far_field h = read_as_guessed(hfss_file(f, {1e9, 2e9}, 10, 30), o);
    ASSERT_EQ(h.samples.size(), 1u);
    EXPECT_EQ(h.samples[0].freq_mhz, 2000);
    expect_feed(h, f, 2);
}

TEST(SolverNumbers, FortranAndCForms)
{
    const struct {
        const char* text;
        bool reads;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},
        {"+2e3", true, 2000},
        {"1.0D-03", true, 1e-3},
        {"-2.5d+02", true, -250},
        {"-7.4885605800-116", true, -7.4885605800e-116},
        {"3.0+100", true, 3e100},
        {".5-3", true, 5e-4},
        {"1.0E-3", true, 1e-3},
        {"1e999", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"1D", false, 0},
        {"1.0-", false, 0},
        {"1e3-3", false, 0},
        {"-", false, 0},
        {"1,5", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(solver_number(c.text, v), c.reads) << c.text;
        if (c.reads) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

namespace {

// I_n(t0) = integral over 0..t0 of cos^{2n}(theta/2) sin(theta), and the
// same of sin^2(theta) cos^{2n}(theta/2): with v = cos^2(theta/2),
// 2 dv = -sin dtheta and sin^2 = 4 v (1 - v).
double power_integral(double n, double t0)
{
    const double c0 = std::pow(std::cos(t0 / 2), 2);
    return 2 * (1 - std::pow(c0, n + 1)) / (n + 1);
}
double m3_power_integral(double n, double t0)
{
    const double c0 = std::pow(std::cos(t0 / 2), 2);
    return 8 * ((1 - std::pow(c0, n + 2)) / (n + 2) - (1 - std::pow(c0, n + 3)) / (n + 3));
}

// feedeff's CSV rows of a file in the folder.
std::vector<std::vector<std::string>> csv_rows(const std::vector<std::string>& args,
                                               const std::string& dir)
{
    std::vector<std::string> all = {"--format", "csv", "--fd", "0.3,0.4,0.5"};
    all.insert(all.end(), args.begin(), args.end());
    const run_result r = run_feedeff(all, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = lines_of(r.out);
    for (std::size_t i = 1; i < lines.size(); ++i)
        rows.push_back(split(lines[i], ','));
    return rows;
}

// The feed's rows against its closed forms: e_sp, e_pol, e_ap within 0.01
// percentage points, the phase centre d toward the dish within 0.001
// wavelength.
void expect_closed_form_rows(const std::vector<std::vector<std::string>>& rows, const feed& f)
{
    const double whole = power_integral(f.n, pi) + f.c * f.c * m3_power_integral(f.n, pi);
    for (const std::vector<std::string>& row : rows) {
        ASSERT_EQ(row.size(), 16u);
        const double t0 = std::stod(row[0]) * rad;
        const double in_a = power_integral(f.n, t0), in_c = f.c * f.c * m3_power_integral(f.n, t0);
        const double sum = 2 / f.n * (1 - std::pow(std::cos(t0 / 2), f.n));
        const double cot = 1 / std::tan(t0 / 2);
        EXPECT_NEAR(std::stod(row[4]), (in_a + in_c) / whole, 1e-4);
        EXPECT_NEAR(std::stod(row[6]), in_a / (in_a + in_c), 1e-4);
        EXPECT_NEAR(std::stod(row[9]), 4 * pi * cot * cot * sum * sum / (2 * pi * whole), 1e-4);
        EXPECT_NEAR(std::stod(row[11]), f.d, 1e-3);
    }
}

}  // namespace

// The same feed through every format gives the same rows, and those of
// its closed forms: e_sp, e_pol, e_ap within 0.01 percentage points, the
// phase centre d toward the dish within 0.001 wavelength, each file in its
// solver's own time convention. A wrong --time-sign puts the centre behind.
TEST(SolverFormatsRun, EveryFormatGivesTheClosedFormRows)
{
    const feed f;
    scratch s;
    grasp_form g;
    g.phi = {0, 30, 60, 90, 120, 150};
    g.theta_step = 2;
    write_file(s.dir + "/f.cut", grasp_file(f, g));
    write_file(s.dir + "/f.txt", cst_file(f, cst_layout::spherical_db, 2, 30));
    write_file(s.dir + "/l3.txt", cst_file(f, cst_layout::circular_ludwig3, 2, 30));
    write_file(s.dir + "/f.ffe", feko_file(f, {{"FarField1", 1e9}}, 2, 30));
    write_file(s.dir + "/f.ffd", hfss_file(f, {1e9}, 2, 30));
    write_file(s.dir + "/grid.txt", plain_grid_file(f, 2, 30));
    const std::vector<std::vector<std::string>> want =
        csv_rows({"--freq", "1000", "grid.txt"}, s.dir);
    ASSERT_EQ(want.size(), 3u);
    expect_closed_form_rows(want, f);
    for (const char* file : {"f.cut", "f.txt", "l3.txt", "f.ffe", "f.ffd"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(csv_rows({"--freq", "1000", file}, s.dir), want);
    }
    const std::vector<std::vector<std::string>> wrong =
        csv_rows({"--freq", "1000", "--time-sign", "minus", "f.ffd"}, s.dir);
    ASSERT_EQ(wrong.size(), 3u);
    EXPECT_NEAR(std::stod(wrong[0][11]), -f.d, 1e-3);
}

// GRASP cuts round the circle in uneven steps (over -180..180, so that
// each cut also gives phi + 180) are a grid, integrated on its own steps:
// the closed forms' rows within 0.01 percentage points and the centre d.
// Cuts whose steps are too coarse for that stay the two-cut form, as they
// were read before, with a note saying which step.
TEST(SolverFormatsRun, GraspCutsOfUnevenPhi)
{
    const feed f;
    scratch s;
    grasp_form g;
    g.phi = {0, 5, 10, 20, 30, 45, 60, 75, 90, 100, 110, 125, 140, 150, 165};
    write_file(s.dir + "/uneven.cut", grasp_file(f, g));
    const std::vector<std::vector<std::string>> rows =
        csv_rows({"--freq", "1000", "uneven.cut"}, s.dir);
    ASSERT_EQ(rows.size(), 3u);
    expect_closed_form_rows(rows, f);
    const double whole = power_integral(f.n, pi) + f.c * f.c * m3_power_integral(f.n, pi);
    for (const std::vector<std::string>& row : rows)
        EXPECT_NEAR(std::stod(row[13]), power_integral(f.n, pi) / whole, 1e-4);
    g.phi = {0, 30, 45, 90, 120, 150};
    write_file(s.dir + "/coarse.cut", grasp_file(f, g));
    const run_result r = run_feedeff({"--freq", "1000", "--fd", "0.4", "coarse.cut"}, s.dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "feedeff: note: coarse.cut: the phi step from 0 to 30 degrees is 30 "
                     "degrees; an uneven phi grid needs steps of 15 degrees or less: the cuts "
                     "are read as the two-cut form of phi = 0 and 90\n");
    EXPECT_EQ(r.out.substr(0, r.out.find(", polarisation")), "GRASP cut file, two cuts");
}

// A cut whose text line states its convention, as feedeff's writer has
// always named it, is read by that convention: a cut stored as e^{-jwt}
// (the conjugate field) gives the rows of the e^{+jwt} one, and feedeff's
// own --write-cut states the sign it writes.
TEST(SolverFormatsRun, AStatedTimeSignIsTheOneRead)
{
    const feed f;
    scratch s;
    grasp_form g;
    g.phi = {0, 90};
    const std::string plus = grasp_file(f, g);
    std::istringstream in(plus);
    std::ostringstream minus;
    int left = 0;
    for (std::string line; std::getline(in, line);) {
        if (left == 0) {  // a record's text line, then its head
            minus << "Field of a feed, 1000 MHz, e^{-jwt}, phi = ...\n";
            std::getline(in, line);
            minus << line << '\n';
            std::istringstream head(line);
            double v0, dv;
            head >> v0 >> dv >> left;
            continue;
        }
        std::istringstream row(line);
        double a, b, c, d;
        row >> a >> b >> c >> d;
        minus << num(a) << ' ' << num(-b) << ' ' << num(c) << ' ' << num(-d) << '\n';
        --left;
    }
    write_file(s.dir + "/plus.cut", plus);
    write_file(s.dir + "/minus.cut", minus.str());
    const std::vector<std::vector<std::string>> want =
        csv_rows({"--freq", "1000", "plus.cut"}, s.dir);
    ASSERT_EQ(want.size(), 3u);
    EXPECT_NEAR(std::stod(want[0][11]), f.d, 1e-3);
    EXPECT_EQ(csv_rows({"--freq", "1000", "minus.cut"}, s.dir), want);
    EXPECT_NE(csv_rows({"--freq", "1000", "--time-sign", "plus", "minus.cut"}, s.dir), want);

    run_result r = run_feedeff({"--freq", "1000", "--write-cut", "w.cut", "plus.cut"}, s.dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string written = read_file(s.dir + "/w.cut");
    EXPECT_NE(written.substr(0, written.find('\n')).find(", e^{+jwt}, "), std::string::npos)
        << written.substr(0, 200);
}

// GRASP's three cuts phi = 0, 45, 90 of a BOR1 feed give its two cuts'
// rows; FEKO's second request is named; sets and requests through the
// command line.
TEST(SolverFormatsRun, CutsSetsAndRequests)
{
    feed f;
    f.c = 0;
    scratch s;
    grasp_form three, two;
    three.phi = {0, 45, 90};
    two.phi = {0, 90};
    write_file(s.dir + "/three.cut", grasp_file(f, three));
    write_file(s.dir + "/two.cut", grasp_file(f, two));
    run_result r;
    const auto rows = csv_rows({"two.cut"}, s.dir);
    EXPECT_EQ(csv_rows({"three.cut"}, s.dir), rows);

    // A radial third component is left out; a note says so where it is
    // not small, -20 dB here.
    grasp_form radial = two;
    radial.ncomp = 3;
    radial.radial = 0.1;
    write_file(s.dir + "/radial.cut", grasp_file(f, radial));
    r = run_feedeff({"--format", "csv", "--fd", "0.3,0.4,0.5", "radial.cut"}, s.dir);
    EXPECT_EQ(r.err, "feedeff: note: radial.cut: line 3: the third (radial) component reaches -20.0 dB "
                     "of the largest field; it is left out, as a far field has none\n");
    EXPECT_EQ(r.out, run_feedeff({"--format", "csv", "--fd", "0.3,0.4,0.5", "two.cut"}, s.dir).out);

    grasp_form sets;
    sets.sets = 2;
    write_file(s.dir + "/sets.cut", grasp_file(f, sets));
    r = run_feedeff({"sets.cut"}, s.dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "feedeff: sets.cut: 2 sets of cuts, one frequency each (the second begins "
                     "at line 733, where phi = 0 comes again); GRASP names no frequency: give "
                     "one for each set, in order, with --freq F1,F2,...\n");
    r = run_feedeff({"--freq", "1000,1100", "--band", "--dish", "3m", "--fd", "0.4", "--format",
                     "csv", "sets.cut"},
                    s.dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // The rows, then the band's summary after a blank line.
    const std::vector<std::string> band = lines_of(r.out.substr(0, r.out.find("\n\n") + 1));
    ASSERT_EQ(band.size(), 3u) << r.out;
    EXPECT_EQ(band[1].rfind("1000.000,", 0), 0u) << band[1];
    EXPECT_EQ(band[2].rfind("1100.000,", 0), 0u) << band[2];

    write_file(s.dir + "/f.ffe", feko_file(f, {{"Horn", 1e9}, {"Lens", 1e9}}, 5, 30));
    r = run_feedeff({"--request", "Lens", "f.ffe"}, s.dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find(',')), "FEKO far-field file (request Lens)");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } refusals[] = {
        {{"--request", "Dish", "f.ffe"},
         "feedeff: f.ffe: no request 'Dish'; the file holds 'Horn', 'Lens'\n"},
        {{"--request", "Horn", "two.cut"},
         "feedeff: --request names a request of a FEKO file; the input is a grasp file\n"},
        {{"--freq", "1000,1100", "f.ffe"},
         "feedeff: --freq of several frequencies gives those of a GRASP cut file's sets; the "
         "input is a feko file\n"},
        {{"--freq", "1000,x", "two.cut"},
         "feedeff: --freq takes frequencies in MHz above 0, F1,F2,..., not 'x' in '1000,x'"},
        {{"--freq", "1000,1100", "two.cut"},
         "feedeff: two.cut: one set of cuts, and --freq gives 2 frequencies\n"},
        {{"--freq", "1300", "f.ffe"},
         "feedeff: f.ffe: request 'Horn' has no frequency 1300 MHz; it has 1000 MHz\n"},
    };
    for (const auto& c : refusals) {
        r = run_feedeff(c.args, s.dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    }
}

// A damaged file of each format: one line naming the file and the line.
TEST(SolverFormats, DamagedFilesAreRefusedByFileAndLine)
{
    const feed f;
    const std::string cst = cst_file(f, cst_layout::spherical_db, 30, 90);
    const std::string feko = feko_file(f, {{"F", 1e9}}, 30, 90);
    const std::string hfss = hfss_file(f, {1e9}, 30, 90);
    const struct {
        std::string text;
        input_kind kind;
        std::string message;
    } cases[] = {
        {line_cut(cst, 5, "0 30 1 2"), input_kind::cst, "f: line 5: not 8 numbers, one for each heading"},
        {line_cut(cst, 5, "0 30 1 2 x 1 1 0"), input_kind::cst, "f: line 5: not 8 numbers"},
        {line_cut(cst, 5, "0 30 1 700 0 1 0 0"), input_kind::cst, "f: line 5: a magnitude 700 out of range"},
        {line_cut(cst, 1, "Theta [deg.] Phi [deg.] Abs(Dir.)[dBi] Ax.Ratio[dB]"), input_kind::cst,
         "f: line 1: no pair of components with their phases"},
        {line_cut(cst, 1, "Theta [deg.] Phi [deg.] Abs(Theta)[dBi] Phase(Theta)[deg.] Abs(Phi)[dBi]"),
         input_kind::cst, "f: line 1: the columns Abs and Phase of theta and phi are not all there"},
        {"x\n", input_kind::cst, "f: line 1: not CST's line of column headings"},
        {cst.substr(0, cst.find('\n', cst.size() / 2) + 1), input_kind::cst,
         "f: the phi cuts 0, 90, 180 are neither"},
        {line_cut(feko, 7, "#Request Name: F\n#Frequency: x"), input_kind::feko,
         "f: line 8: the frequency 'x' is not one in Hz above 0"},
        {line_cut(feko, 9, "#Coordinate System: Cartesian"), input_kind::feko,
         "f: line 9: the coordinate system Cartesian; only a spherical far field is read"},
        {line_cut(feko, 14, "#  \"Theta\" \"Phi\" \"Re(Etheta)\""), input_kind::feko,
         "f: line 14: no column \"Im(Etheta)\" among the headings"},
        {line_cut(feko, 16, "1 2 3"), input_kind::feko, "f: line 16: not 9 numbers, one a heading"},
        {"1 2 3\n", input_kind::feko, "f: line 1: a row before the headings of its columns"},
        {line_cut(feko, 8, "#Result: none"), input_kind::feko,
         "f: line 7: a block without its \"#Frequency:\" line"},
        {line_cut(feko, 10, "#No. of Theta Samples: 2.5"), input_kind::feko,
         "f: line 10: the sample count '2.5' is not a count from 1 to 36001"},
        {feko.substr(0, feko.rfind("   180   ")), input_kind::feko,
         "f: line 7: the block holds 27 rows, not the 7 x 4 its header gives"},
        {"a\n0 90 3 0 1 1 2\n1 0 0 0\n1 0 0 0\n1 0 0 0\n"
         "b\n0 90 3 45 1 1 2\n1 0 0 0\n1e200 0 0 0\n1 0 0 0\n"
         "c\n0 90 3 90 1 1 2\n1 0 0 0\n1 0 0 0\n1 0 0 0\n",
         input_kind::grasp, "f: the field reaches 1e+200 at theta 90, phi 45, too large"},
        {line_cut(hfss, 1, "0 180"), input_kind::hfss, "f: line 1: not \"THETA_START THETA_STOP N_THETA\""},
        {line_cut(hfss, 3, "Frequencies 0"), input_kind::hfss, "f: line 3: not \"Frequencies N\""},
        {line_cut(hfss, 4, "Frequency -1"), input_kind::hfss, "f: line 4: not \"Frequency HZ\""},
        {line_cut(hfss, 9, "1 2 3"), input_kind::hfss, "f: line 9: not 4 numbers"},
        {hfss.substr(0, hfss.size() / 2), input_kind::hfss, "f: the file ends after"},
        {line_cut(hfss, 3, "Frequencies 2"), input_kind::hfss, "f: the file ends after 1 of its 2 frequencies"},
    };
    for (const auto& c : cases) {
        std::string got;
        try {
            read_field_bytes(c.text, "f", c.kind, field_options());
        } catch (const field_error& e) {
            got = e.what();
        }
        EXPECT_EQ(got.substr(0, c.message.size()), c.message) << c.text.substr(0, 400);
    }
}

namespace {

// The BOR1 check of cuts at phi of the feed, worked out here: the largest
// 20 log10(1 + |E - E_law| / |E_law|) over the cuts but 0 and 90 (and
// their other halves 180 and 270), E_law = E(0) cos phi + E(90) sin phi,
// where |E_law| is within 20 dB of the largest field.
double bor1_check_of(const feed& f, const std::vector<double>& cut_phi, double step)
{
    std::vector<double> all;
    for (double p : cut_phi) {
        all.push_back(p);
        all.push_back(p + 180);
    }
    auto size = [](cplx a, cplx b) { return std::sqrt(std::norm(a) + std::norm(b)); };
    double peak = 0;
    for (double p : all)
        for (double t = 0; t <= 180; t += step) {
            cplx et, ep;
            f.at(t, p, et, ep);
            peak = std::fmax(peak, size(et, ep));
        }
    double worst = 0;
    for (double p : all) {
        if (p == 0 || p == 90)
            continue;
        for (double t = 0; t <= 180; t += step) {
            cplx et, ep, e0t, e0p, e9t, e9p;
            f.at(t, p, et, ep);
            f.at(t, 0, e0t, e0p);
            f.at(t, 90, e9t, e9p);
            const double c = std::cos(p * rad), sn = std::sin(p * rad);
            const cplx lt = e0t * c + e9t * sn, lp = e0p * c + e9p * sn;
            const double law = size(lt, lp);
            if (law >= peak / 10 && law > 0)
                worst = std::fmax(worst, size(et - lt, ep - lp) / law);
        }
    }
    return 20 * std::log10(1 + worst);
}

}  // namespace

// Three cuts phi = 0, 45, 90: of a BOR1 feed its two cuts' rows and a BOR1
// check of 0 dB; of the feed with an |m| = 3 part a check that shows it,
// the value of the check worked out here, in the first line and the JSON.
TEST(SolverFormatsRun, ThreeCutsGiveTheTwoCutRowsAndTheBor1Check)
{
    scratch s;
    feed bor1;
    bor1.c = 0;
    const feed m3;
    grasp_form three;
    three.phi = {0, 45, 90};
    write_file(s.dir + "/bor1.cut", grasp_file(bor1, three));
    write_file(s.dir + "/m3.cut", grasp_file(m3, three));
    run_result r = run_feedeff({"--fd", "0.4", "--pol", "x", "bor1.cut"}, s.dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string check = ", BOR1 check 0.00 dB (the largest departure of another cut from "
                              "the law of phi = 0 and 90, at phi ";
    EXPECT_EQ(lines_of(r.out)[0].substr(0, 40 + check.size()),
              "GRASP cut file, two cuts, polarisation x" + check);
    const double want = bor1_check_of(m3, three.phi, three.theta_step);
    EXPECT_GT(want, 1.0);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", want);
    r = run_feedeff({"--fd", "0.4", "m3.cut"}, s.dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(lines_of(r.out)[0].find(std::string(", BOR1 check ") + text + " dB"),
              std::string::npos)
        << r.out;
    r = run_feedeff({"--fd", "0.4", "--format", "json", "m3.cut"}, s.dir);
    EXPECT_NE(r.out.find(std::string("\"bor1_check_db\": ") + text), std::string::npos) << r.out;

    // A part the planes do not see, m2 sin(theta) sin(2 phi) in E_theta:
    // its cross-polar field E_theta sin phi peaks at phi = 45 and 225, at the
    // rim for a rim below 90 degrees: 20 log10(m2 sin(theta0) / sqrt 2)
    // against the co-polar peak 1. The two cuts alone show none.
    feed m2;
    m2.c = 0;
    m2.m2 = 0.05;
    write_file(s.dir + "/m2.cut", grasp_file(m2, three));
    const std::vector<std::vector<std::string>> rows = csv_rows({"--pol", "x", "m2.cut"}, s.dir);
    ASSERT_EQ(rows.size(), 3u);
    for (const std::vector<std::string>& row : rows) {
        ASSERT_EQ(row.size(), 16u);
        const double t0 = std::stod(row[0]) * rad;
        EXPECT_NEAR(std::stod(row[12]), 20 * std::log10(m2.m2 * std::sin(t0) / std::sqrt(2.0)),
                    0.01)
            << row[0];
    }
}

namespace {

std::string grd_sample(const feed& f, int which);

// The small files of tests/data/solvers, each as the writers above make it.
struct sample_file {
    const char* name;
    std::function<std::string()> write;
};

std::vector<sample_file> sample_files()
{
    const feed f;
    grasp_form three, icomp2, sets;
    three.phi = {0, 45, 90};
    three.theta_step = 15;
    icomp2 = three;
    icomp2.icomp = 2;
    icomp2.numbers = 1;
    sets = three;
    sets.sets = 2;
    sets.centred = false;
    sets.numbers = 2;
    return {
        {"three-cuts.cut", [=] { return grasp_file(f, three); }},
        {"icomp2-fortran.cut", [=] { return grasp_file(f, icomp2); }},
        {"two-sets-0-360.cut", [=] { return grasp_file(f, sets); }},
        {"cst-theta-phi-dbi.txt", [=] { return cst_file(f, cst_layout::spherical_db, 15, 45); }},
        {"cst-circular-ludwig3.txt",
         [=] { return cst_file(f, cst_layout::circular_ludwig3, 15, 45); }},
        {"cst-efield.txt", [=] { return cst_file(f, cst_layout::field_linear, 15, 45); }},
        {"two-requests.ffe",
         [=] { return feko_file(f, {{"Horn", 1e9}, {"Horn", 1.1e9}, {"Lens", 1e9}}, 15, 45); }},
        {"two-frequencies.ffd", [=] { return hfss_file(f, {1e9, 1.1e9}, 15, 45); }},
        {"grid-two-sets.grd", [=] { return grd_sample(f, 0); }},
        {"grid-centred-icomp2.grd", [=] { return grd_sample(f, 1); }},
    };
}

}  // namespace

// The files in tests/data/solvers are what the writers here make (set
// TALVEROS_WRITE_SAMPLES=1 to write them anew), and each reads.
TEST(SolverFormats, CommittedSamplesAreTheWritersOwn)
{
    const bool write = std::getenv("TALVEROS_WRITE_SAMPLES") != nullptr;
    for (const sample_file& s : sample_files()) {
        SCOPED_TRACE(s.name);
        const std::string path = data_path(std::string("solvers/") + s.name);
        const std::string text = s.write();
        if (write)
            write_file(path, text);
        EXPECT_EQ(read_file(path), text);
        field_options o;
        o.all_frequencies = true;
        if (std::string(s.name).find("two-sets") != std::string::npos)
            o.set_freq_mhz = {1000, 1100};
        EXPECT_NO_THROW(read_as_guessed(text, o));
    }
}

#ifdef TALVEROS_HDF5

namespace {

void write_doubles(hid_t group, const std::string& name, const std::vector<hsize_t>& dims,
                   const std::vector<double>& data)
{
    hid_t space = H5Screate_simple(static_cast<int>(dims.size()), dims.data(), nullptr);
    hid_t set = H5Dcreate2(group, name.c_str(), H5T_NATIVE_DOUBLE, space, H5P_DEFAULT,
                           H5P_DEFAULT, H5P_DEFAULT);
    H5Dwrite(set, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, data.data());
    H5Dclose(set);
    H5Sclose(space);
}

// openEMS's near-to-far-field file of the feed as its tutorials ask for
// it: theta -180..180 at phi = 0 and 90, the fields of shape (phi, theta),
// a negative theta the direction (|theta|, phi + 180) with E_theta and
// E_phi negated, e^{+jwt}, at 1 GHz.
void write_openems_two_cuts(const feed& f, double step, const std::string& path)
{
    const int n = static_cast<int>(std::lround(360 / step)) + 1;
    std::vector<double> theta, phi = {0, pi / 2};
    for (int i = 0; i < n; ++i)
        theta.push_back((-180 + i * step) * rad);
    hid_t file = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
    hid_t mesh = H5Gcreate2(file, "/Mesh", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    write_doubles(mesh, "theta", {theta.size()}, theta);
    write_doubles(mesh, "phi", {phi.size()}, phi);
    H5Gclose(mesh);
    hid_t nf = H5Gcreate2(file, "/nf2ff", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    hsize_t one = 1;
    hid_t space = H5Screate_simple(1, &one, nullptr);
    hid_t attr = H5Acreate2(nf, "Frequency", H5T_NATIVE_DOUBLE, space, H5P_DEFAULT, H5P_DEFAULT);
    const double hz = 1e9;
    H5Awrite(attr, H5T_NATIVE_DOUBLE, &hz);
    H5Aclose(attr);
    H5Sclose(space);
    for (int c = 0; c < 2; ++c) {
        std::vector<double> re, im;
        for (double p : {0.0, 90.0})
            for (int i = 0; i < n; ++i) {
                const double t = -180 + i * step;
                cplx et, ep;
                f.at(std::fabs(t), t < 0 ? p + 180 : p, et, ep, t < 0 ? -1.0 : 1.0);
                re.push_back((c == 0 ? et : ep).real());
                im.push_back((c == 0 ? et : ep).imag());
            }
        hid_t g = H5Gcreate2(file, c == 0 ? "/nf2ff/E_theta" : "/nf2ff/E_phi", H5P_DEFAULT,
                             H5P_DEFAULT, H5P_DEFAULT);
        hid_t fd = H5Gcreate2(g, "FD", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
        write_doubles(fd, "f0_real", {2, hsize_t(n)}, re);
        write_doubles(fd, "f0_imag", {2, hsize_t(n)}, im);
        H5Gclose(fd);
        H5Gclose(g);
    }
    H5Gclose(nf);
    H5Fclose(file);
}

}  // namespace

// openEMS's two cuts over theta -180..180 at phi = 0 and 90 are the
// two-cut form: the rows of the same field's GRASP cuts at phi = 0 and 90,
// a BOR1 check of 0 dB from their other halves, and the phase centre
// d toward the dish.
TEST(SolverFormatsRun, OpenemsTwoCutsAreTheTwoCutForm)
{
    feed f;
    f.c = 0;
    scratch s;
    write_openems_two_cuts(f, 2, s.dir + "/two.h5");
    grasp_form g;
    g.phi = {0, 90};
    write_file(s.dir + "/two.cut", grasp_file(f, g));
    const auto rows = csv_rows({"two.h5"}, s.dir);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows, csv_rows({"--freq", "1000", "two.cut"}, s.dir));
    EXPECT_NEAR(std::stod(rows[1][11]), f.d, 1e-3);
    const run_result r = run_feedeff({"--pol", "x", "--fd", "0.4", "two.h5"}, s.dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_of(r.out)[0].substr(0, 71),
              "openEMS nf2ff file, two cuts, polarisation x, BOR1 check 0.00 dB (the l");
}

#endif

namespace {

// GRASP grid forms: a theta-phi grid (IGRID 7), X = phi, Y = theta.
struct grd_form {
    int icomp = 1;         // 1, 2 (spherical circular) or 3
    int ncomp = 2;         // 3 writes a radial part beside
    double radial = 1e-9;  // its value
    int numbers = 0;       // 0 C's, 1 Fortran D, 2 without E
    int sets = 1;
    bool limited = false;  // KLIMIT 1, the theta = 0 row one point
    bool centred = false;  // theta -180..180 over phi 0..180, else 0..180 over 0..360
    bool swapped = false;  // X = theta, Y = phi: not a grid GRASP writes
    bool pole_pair = false;  // the theta = 0 row the phi = 0 pair in every column
    bool circular_of_ludwig3 = false;  // ICOMP 2 of Ludwig-3's pair
    bool negated_beyond = false;  // beyond the pole the negated components, as CST writes
    double theta_step = 2, phi_step = 30;
};

// The lines before the first set's "XS YS XE YE": three text lines,
// "++++", KTYPE, "NSET ICOMP NCOMP IGRID" and a centre a set.
int grd_head_lines(const grd_form& g) { return 6 + g.sets; }

// A GRASP grid file of the feed in e^{+jwt}; a theta beyond the pole holds
// the components of the direction it is, in its own theta and phi.
std::string grd_file(const feed& f, const grd_form& g)
{
    std::ostringstream out;
    out << "Field data in a grid, of an analytic feed\ntheta-phi grid, e^{+jwt}\nthird line\n++++\n 1\n"
        << g.sets << ' ' << g.icomp << ' ' << g.ncomp << " 7\n";
    for (int set = 0; set < g.sets; ++set)
        out << "0 0\n";
    const double t0 = g.centred ? -180 : 0, t1 = 180, p1 = g.centred ? 180 : 360;
    const int nt = static_cast<int>(std::lround((t1 - t0) / g.theta_step)) + 1;
    const int np = static_cast<int>(std::lround(p1 / g.phi_step)) + 1;
    for (int set = 0; set < g.sets; ++set) {
        if (g.swapped)
            out << t0 << " 0 " << t1 << ' ' << p1 << '\n' << nt << ' ' << np << ' ' << g.limited << '\n';
        else
            out << "0 " << t0 << ' ' << p1 << ' ' << t1 << '\n' << np << ' ' << nt << ' ' << g.limited << '\n';
        const int rows = g.swapped ? np : nt, columns = g.swapped ? nt : np;
        if (g.limited)
            for (int r = 0; r < rows; ++r)
                out << "1 " << (t0 + r * g.theta_step == 0 ? 1 : columns) << '\n';
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < (g.limited && t0 + r * g.theta_step == 0 ? 1 : columns); ++c) {
                double t = t0 + (g.swapped ? c : r) * g.theta_step;
                double p = (g.swapped ? r : c) * g.phi_step;
                if (t < 0) {
                    t = -t;
                    p += 180;
                }
                cplx et, ep;
                const bool negated = g.negated_beyond && p != (g.swapped ? r : c) * g.phi_step;
                f.at(t, g.pole_pair && t == 0 ? 0 : p, et, ep, (1.0 + set) * (negated ? -1 : 1));
                cplx a = et, b = ep;
                if (g.icomp == 3 || g.circular_of_ludwig3)
                    ludwig3(p, et, ep, a, b);
                if (g.icomp == 2)
                    circular(a, b, j, a, b);
                grasp_values(out, a, b, g.numbers, g.ncomp, g.radial);
            }
    }
    return out.str();
}

// The grids of tests/data/solvers: two sets of ICOMP 3 with KLIMIT 1 and
// D exponents; ICOMP 2 over theta -180..180 with NCOMP 3 and exponents
// without E.
std::string grd_sample(const feed& f, int which)
{
    grd_form g;
    g.theta_step = 15;
    g.phi_step = 45;
    if (which == 0) {
        g.sets = 2;
        g.icomp = 3;
        g.limited = true;
        g.numbers = 1;
    } else {
        g.icomp = 2;
        g.centred = true;
        g.ncomp = 3;
        g.numbers = 2;
    }
    return grd_file(f, g);
}

}  // namespace

// Every form of a theta-phi grid reads back the feed at every point, its
// kind told by content: ICOMP 1, 2, 3, NCOMP 3, Fortran numbers, KLIMIT 1
// with a pole row of one point, theta over -180..180 folded without
// negation, and the phi = 0 pair written in every column of the pole (for
// ICOMP 2 too, where the pole alone cannot tell the circular pair's basis).
TEST(GraspGrid, EveryFormReadsTheFeedBack)
{
    const feed f;
    const struct {
        const char* name;
        void (*set)(grd_form&);
    } forms[] = {
        {"icomp 1", [](grd_form&) {}},
        {"icomp 2", [](grd_form& g) { g.icomp = 2; }},
        {"icomp 3", [](grd_form& g) { g.icomp = 3; }},
        {"ncomp 3", [](grd_form& g) { g.ncomp = 3; }},
        {"D exponents", [](grd_form& g) { g.numbers = 1; }},
        {"exponents without E", [](grd_form& g) { g.numbers = 2; }},
        {"klimit 1", [](grd_form& g) { g.limited = true; }},
        {"theta -180..180", [](grd_form& g) { g.centred = true; }},
        {"theta -180..180, icomp 3", [](grd_form& g) { g.centred = true; g.icomp = 3; }},
        {"theta -180..180, icomp 2", [](grd_form& g) { g.centred = true; g.icomp = 2; }},
        {"the pole's phi = 0 pair", [](grd_form& g) { g.pole_pair = true; }},
        {"the pole's phi = 0 pair, -180..180", [](grd_form& g) { g.pole_pair = g.centred = true; }},
        {"the pole's phi = 0 pair, icomp 2", [](grd_form& g) { g.pole_pair = true; g.icomp = 2; }},
        {"icomp 2 of ludwig-3", [](grd_form& g) { g.icomp = 2; g.circular_of_ludwig3 = true; }},
        {"icomp 2 of ludwig-3, klimit 1",
         [](grd_form& g) { g.icomp = 2; g.circular_of_ludwig3 = g.limited = true; }},
        {"icomp 2 of ludwig-3, -180..180",
         [](grd_form& g) { g.icomp = 2; g.circular_of_ludwig3 = g.centred = true; }},
    };
    for (const auto& fm : forms) {
        SCOPED_TRACE(fm.name);
        grd_form g;
        fm.set(g);
        const std::string text = grd_file(f, g);
        EXPECT_EQ(guess_kind(text), input_kind::grd);
        const far_field got = read_as_guessed(text);
        EXPECT_EQ(got.kind, field_kind::grasp_grid);
        EXPECT_EQ(got.phi.size(), 12u);
        EXPECT_EQ(got.theta.size(), 91u);
        EXPECT_EQ(got.convention, time_sign::plus_jwt);
        EXPECT_TRUE(got.notes.empty());
        expect_feed(got, f);
    }
    // Beyond the pole the negated components, as other solvers write them:
    // the field through the pole tells, and a note says so. Ludwig-3's
    // pair is alike either way.
    for (int icomp : {1, 2}) {
        grd_form g;
        g.centred = g.negated_beyond = true;
        g.icomp = icomp;
        const far_field got = read_as_guessed(grd_file(f, g));
        ASSERT_EQ(got.notes.size(), 1u);
        EXPECT_EQ(got.notes[0], "f: line 8: the rows beyond the pole (theta below 0) hold the "
                                "negated components of the direction each is, not its own: the "
                                "field is continuous through the pole only so, and is read so");
        expect_feed(got, f);
    }
}

// Through feedeff a grid gives the plain grid's rows exactly, in every
// form and in either set of a two-set file; the sets need their
// frequencies and --band takes them all; --time-sign minus puts the centre
// behind.
TEST(GraspGridRun, GivesThePlainGridsRows)
{
    const feed f;
    scratch s;
    write_file(s.dir + "/grid.txt", plain_grid_file(f, 2, 30));
    const auto want = csv_rows({"--freq", "1000", "grid.txt"}, s.dir);
    ASSERT_EQ(want.size(), 3u);
    EXPECT_NEAR(std::stod(want[0][11]), f.d, 1e-3);
    grd_form icomp2, icomp3, ncomp3, limited, sets;
    icomp2.icomp = 2;
    icomp2.centred = true;
    icomp3.icomp = 3;
    icomp3.numbers = 1;
    ncomp3.ncomp = 3;
    ncomp3.pole_pair = true;
    limited.limited = true;
    limited.numbers = 2;
    sets.sets = 2;
    for (const grd_form& g : {grd_form(), icomp2, icomp3, ncomp3, limited}) {
        write_file(s.dir + "/f.grd", grd_file(f, g));
        EXPECT_EQ(csv_rows({"--freq", "1000", "f.grd"}, s.dir), want) << grd_file(f, g).substr(0, 300);
    }
    write_file(s.dir + "/sets.grd", grd_file(f, sets));
    EXPECT_EQ(csv_rows({"--freq", "1000,1100", "sets.grd"}, s.dir), want);
    run_result r = run_feedeff({"--format", "csv", "--freq", "1000,1100", "--band", "--dish",
                                "3m", "--fd", "0.4", "sets.grd"}, s.dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> band = lines_of(r.out.substr(0, r.out.find("\n\n") + 1));
    ASSERT_EQ(band.size(), 3u) << r.out;
    EXPECT_EQ(band[1].rfind("1000.000,", 0), 0u) << band[1];
    EXPECT_EQ(band[2].rfind("1100.000,", 0), 0u) << band[2];
    r = run_feedeff({"--freq", "1000", "sets.grd"}, s.dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "feedeff: sets.grd: 2 sets of field values, one frequency each (the second "
                     "begins at line " + std::to_string(grd_head_lines(sets) + 3 + 91 * 13) +
                     "); GRASP names no frequency: give one for each set, in order, with --freq "
                     "F1,F2,...\n");

    const auto minus = csv_rows({"--freq", "1000", "--time-sign", "minus", "f.grd"}, s.dir);
    ASSERT_EQ(minus.size(), 3u);
    EXPECT_NEAR(std::stod(minus[0][11]), -f.d, 1e-3);
    r = run_feedeff({"--fd", "0.4", "--input", "grd", "f.grd"}, s.dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_of(r.out)[0].rfind("GRASP grid file, full grid, polarisation ", 0), 0u) << r.out;

    // A radial third component is left out; a note says so where it is
    // not small, 0.1 against the largest field.
    ncomp3.radial = 0.1;
    write_file(s.dir + "/radial.grd", grd_file(f, ncomp3));
    r = run_feedeff({"--format", "csv", "--fd", "0.3,0.4,0.5", "--freq", "1000", "radial.grd"},
                    s.dir);
    double peak = 0;
    for (double t = 0; t <= 180; t += 2)
        for (double p = 0; p < 360; p += 30) {
            cplx et, ep;
            f.at(t, p, et, ep);
            peak = std::fmax(peak, std::sqrt(std::norm(et) + std::norm(ep)));
        }
    char db[16];
    std::snprintf(db, sizeof db, "%.1f", 20 * std::log10(0.1 / peak));
    EXPECT_EQ(r.err, "feedeff: note: radial.grd: line " + std::to_string(grd_head_lines(ncomp3) + 3) +
                         ": the third (radial) component reaches " + db + " dB of the largest "
                         "field; it is left out, as a far field has none\n");
    EXPECT_EQ(r.out, run_feedeff({"--format", "csv", "--fd", "0.3,0.4,0.5", "--freq", "1000",
                                  "grid.txt"}, s.dir).out);
}

// A damaged or unread grid: one line naming the file and the line. A grid
// written with X = theta and Y = phi is refused, by its range or by its
// pole, never read the wrong way round.
TEST(GraspGrid, RefusalsNameFileAndLine)
{
    const feed f;
    grd_form small, swapped, swapped_half;
    small.theta_step = 30;
    small.phi_step = 90;
    swapped.swapped = true;
    swapped_half.swapped = swapped_half.centred = true;
    const std::string grd = grd_file(f, small);
    grd_form two_sets = small;
    two_sets.sets = 2;
    const std::string two = grd_file(f, two_sets);
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {line_cut(grd, 6, "1 4 2 7"), "f: line 6: ICOMP 4 holds amplitudes without phase"},
        {line_cut(grd, 6, "1 10 2 7"), "f: line 6: ICOMP 10; only 1 (E_theta, E_phi), 2"},
        {line_cut(grd, 6, "1 1 2 4"), "f: line 6: IGRID 4: an elevation over azimuth grid; only "
                                      "theta-phi grids (IGRID 7) are read"},
        {line_cut(grd, 6, "1 1 2 1"), "f: line 6: IGRID 1: a u-v grid, which holds one "
                                      "hemisphere (theta up to 90 degrees)"},
        {line_cut(grd, 6, "1 1 2 10"), "f: line 6: IGRID 10: an azimuth-elevation grid of the EDX"},
        {line_cut(grd, 6, "1 1 2 3"), "f: line 6: IGRID 3; only theta-phi grids (IGRID 7) are read"},
        {line_cut(grd, 6, "1 1 4 7"), "f: line 6: NCOMP 4; only 2 or 3"},
        {line_cut(grd, 6, "0 1 2 7"), "f: line 6: NSET 0 is not a count from 1 to 10000"},
        {line_cut(grd, 6, "1 1 2"), "f: line 6: not the line \"NSET ICOMP NCOMP IGRID\" of 4 numbers"},
        {line_cut(grd, 5, "2"), "f: line 5: KTYPE 2; only 1, a grid of field values, is read"},
        {line_cut(grd, 7, "1 0"), "f: line 7: the set's centre IX, IY is 1, 0"},
        {line_cut(grd, 9, "0 7 0"), "f: line 9: NX 0 is not a count from 1 to 36001"},
        {line_cut(grd, 9, "5 7.5 0"), "f: line 9: NY 7.5 is not a count"},
        {line_cut(grd, 9, "5 7 2"), "f: line 9: KLIMIT 2; it is 0 or 1"},
        {line_cut(grd, 9, "5 7 1"), "f: line 10: not the line \"IS IN\" of 2 numbers"},
        {line_cut(line_cut(grd, 9, "5 7 1"), 10, "2 5\n1 5\n1 5\n1 5\n1 5\n1 5\n1 5"),
         "f: line 10: the row's first column 2 and count 5 do not lie within its 5 columns"},
        {line_cut(grd, 8, "0 0 360 200"), "f: line 8: theta (Y) runs from 0 to 200, beyond -180 "
                                          "to 180 degrees; a theta-phi grid (IGRID 7) has X = "
                                          "phi and Y = theta"},
        {line_cut(grd, 12, "1 2 3"), "f: line 12: not 4 numbers, the real and imaginary parts of 2"},
        {line_cut(grd, 12, "1 2 3 1D+999"), "f: line 12: not 4 numbers"},
        {grd.substr(0, grd.rfind('\n', grd.size() - 2) + 1), "f: the file ends after 34 of the set's 35 values (line 9)"},
        // A bad value line in a set the file ends before: the end is what is said.
        {line_cut(grd.substr(0, grd.rfind('\n', grd.size() - 2) + 1), 12, "1 2 3"),
         "f: the file ends after 34 of the set's 35 values (line 9)"},
        {line_cut(line_cut(grd, 9, "5 7 1"), 10, "1 5\n1 5\n1 5\n1 5\n1 5\n1 5\n1 0"),
         "f: line 47: more lines after the 1 set NSET gives"},
        {grd.substr(0, grd.find("0 0 360")), "f: the file ends before the line \"XS YS XE YE\" (line 8)"},
        {grd + "1 0 0 0\n", "f: line 45: more lines after the 1 set NSET gives"},
        {line_cut(two, 46, "0 0 360 150"), "f: line 46: the set beginning here is not on the first set's grid"},
        {line_cut(two, 8, "0"), "f: line 8: not the line \"IX IY\" of 2 numbers"},
        {"text\n1\n", "f: no line \"++++\" after the grid file's text lines"},
        {grd_file(f, swapped), "f: line 8: theta (Y) runs from 0 to 360, beyond -180 to 180"},
        {grd_file(f, swapped_half), "is not the one at phi = -180 (line 10), as one direction's "
                                    "field is; a theta-phi grid (IGRID 7) has X = phi and Y = "
                                    "theta, and a grid with them the other way round is not read"},
    };
    for (const auto& c : cases) {
        std::string got;
        try {
            field_options o;
            if (c.text.find("\n2 1 2 7\n") != std::string::npos)
                o.set_freq_mhz = {1000, 1100};
            read_field_bytes(c.text, "f", input_kind::grd, o);
        } catch (const field_error& e) {
            got = e.what();
        }
        if (c.message.rfind("f: ", 0) == 0)
            EXPECT_EQ(got.substr(0, c.message.size()), c.message) << c.text.substr(0, 400);
        else
            EXPECT_NE(got.find(c.message), std::string::npos) << got;
        EXPECT_EQ(got.find('\n'), std::string::npos) << got;
    }
}

namespace {

// A GRASP grid (ICOMP 1 or 3) of a field read, on its own theta and phi;
// centred: theta -180..180 over phi 0..180, the half beyond the pole the
// direction (|theta|, phi + 180) in its own theta and phi.
std::string grd_of_field(const far_field& g, int icomp, bool centred)
{
    const std::size_t nt = g.theta.size(), np = g.phi.size();
    const double step = g.phi[1] - g.phi[0];
    const std::size_t half = np / 2;
    std::ostringstream out;
    out << "nec2c's field as a grid\n++++\n1\n1 " << icomp << " 2 7\n0 0\n";
    if (centred)
        out << "0 " << -g.theta.back() << " " << num(step * static_cast<double>(half)) << " "
            << g.theta.back() << '\n'
            << half + 1 << ' ' << 2 * nt - 1 << " 0\n";
    else
        out << "0 0 " << g.phi.back() << ' ' << g.theta.back() << '\n' << np << ' ' << nt << " 0\n";
    const std::size_t rows = centred ? 2 * nt - 1 : nt, columns = centred ? half + 1 : np;
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c) {
            std::size_t t = centred ? (r < nt - 1 ? nt - 1 - r : r - (nt - 1)) : r;
            std::size_t p = centred && r < nt - 1 ? (c + half) % np : c % np;
            const std::size_t k = field_index(g, p, t);
            cplx a = g.samples[0].e_theta[k], b = g.samples[0].e_phi[k];
            if (icomp == 3)
                ludwig3(g.phi[p], g.samples[0].e_theta[k], g.samples[0].e_phi[k], a, b);
            out << num(a.real()) << ' ' << num(a.imag()) << ' ' << num(b.real()) << ' '
                << num(b.imag()) << '\n';
        }
    return out.str();
}

}  // namespace

// nec2c's field of the bundled dipole-disc feed over the whole sphere,
// written as GRASP grids in each form, gives the rows of its NEC-2 output.
TEST(GraspGridRun, Nec2cSphereGivesTheNecRows)
{
    const std::string nec2c = program_on_path("nec2c");
    ASSERT_NE(nec2c, "") << "nec2c (Debian package nec2c) is needed";
    scratch s;
    std::string deck = read_file(std::string(EXAMPLES_DIR) + "/nec2/dipole-disc.nec");
    const std::string rp = "RP 0 181 1 1000 0 0 1 0\nRP 0 181 1 1000 0 90 1 0\n";
    ASSERT_NE(deck.find(rp), std::string::npos);
    deck.replace(deck.find(rp), rp.size(), "RP 0 37 72 1000 0 0 5 5\n");
    write_file(s.dir + "/sphere.nec", deck);
    const run_result nec = run_program(nec2c, {"-i", "sphere.nec", "-o", "sphere.out"}, "", s.dir);
    ASSERT_EQ(nec.status, 0) << nec.err;
    const far_field g = read_field_file(s.dir + "/sphere.out", input_kind::nec2, field_options());
    ASSERT_EQ(g.phi.size(), 72u);
    ASSERT_EQ(g.theta.size(), 37u);
    const auto want = csv_rows({"sphere.out"}, s.dir);
    ASSERT_EQ(want.size(), 3u);
    for (int icomp : {1, 3})
        for (bool centred : {false, true}) {
            SCOPED_TRACE(std::to_string(icomp) + (centred ? " centred" : ""));
            write_file(s.dir + "/f.grd", grd_of_field(g, icomp, centred));
            EXPECT_EQ(csv_rows({"--freq", "1296", "f.grd"}, s.dir), want);
        }
}
