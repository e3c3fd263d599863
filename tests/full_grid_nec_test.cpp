// The bundled NEC-2 models over the whole sphere through nec2c: the full
// grid's rows against an integration of the same rows written here, and
// the polarisation refusals of both commands on the real outputs.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "feedeff_support.h"

namespace {

using cplx = std::complex<double>;
constexpr double pi = 3.14159265358979323846;
constexpr double rad = pi / 180;

// The bundled deck with its two RP cards replaced by one over the whole
// sphere, theta 0..180 by 1 degree, phi 0..355 by 5, run through nec2c in
// dir; the output's name.
std::string full_sphere_output(const std::string& model, const std::string& dir)
{
    std::istringstream deck(read_file(std::string(EXAMPLES_DIR) + "/nec2/" + model + ".nec"));
    std::string text, line;
    bool rp = false;
    while (std::getline(deck, line)) {
        if (line.compare(0, 3, "RP ") == 0) {
            if (!rp)
                text += "RP 0 181 72 1000 0 0 1 5\n";
            rp = true;
            continue;
        }
        text += line + "\n";
    }
    write_file(dir + "/sphere.nec", text);
    run_result nec =
        run_program(program_on_path("nec2c"), {"-i", "sphere.nec", "-o", "sphere.out"}, "", dir);
    EXPECT_EQ(nec.status, 0) << nec.out << nec.err;
    return dir + "/sphere.out";
}

// The rows of the RADIATION PATTERNS table, read here on their own: the
// first two fields are theta and phi, the last four E(THETA) and E(PHI)
// as magnitude and phase.
struct sphere {
    std::vector<double> theta, phi;
    std::map<std::pair<int, int>, std::pair<cplx, cplx>> at;  // (phi, theta) whole degrees
};

sphere table_of(const std::string& out)
{
    sphere s;
    std::istringstream in(out);
    std::string line;
    bool table = false;
    std::size_t rows = 0;  // of this table
    while (std::getline(in, line)) {
        if (line.find("RADIATION PATTERNS") != std::string::npos) {
            table = true;
            rows = 0;
            continue;
        }
        if (!table)
            continue;
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;)
            f.push_back(w);
        if (f.size() < 10 || f[0].find_first_not_of("-0123456789.") != std::string::npos ||
            f[0].find_first_of("0123456789") == std::string::npos) {
            if (rows > 0 && f.empty())
                table = false;
            continue;
        }
        const std::size_t n = f.size();
        const int t = static_cast<int>(std::lround(std::stod(f[0])));
        const int p = static_cast<int>(std::lround(std::stod(f[1])));
        ++rows;
        s.at[{p, t}] = {std::polar(std::stod(f[n - 4]), std::stod(f[n - 3]) * rad),
                        std::polar(std::stod(f[n - 2]), std::stod(f[n - 1]) * rad)};
    }
    for (int t = 0; t <= 180; ++t)
        s.theta.push_back(t);
    for (const auto& v : s.at)
        if (s.phi.empty() || s.phi.back() != v.first.first)
            s.phi.push_back(v.first.first);
    EXPECT_EQ(s.at.size(), 181u * s.phi.size());
    return s;
}

// Simpson's rule on the 1-degree samples 0..n (the three-eighths rule
// closing an odd count).
double simpson(const std::vector<double>& v, int n)
{
    const double h = rad;
    double sum = 0;
    int end = n % 2 == 0 ? n : n - 3;
    for (int i = 0; i + 2 <= end; i += 2)
        sum += h / 3 * (v[i] + 4 * v[i + 1] + v[i + 2]);
    if (end != n)
        sum += 3 * h / 8 * (v[end] + 3 * v[end + 1] + 3 * v[end + 2] + v[end + 3]);
    return sum;
}

cplx simpson(const std::vector<cplx>& v, int n)
{
    std::vector<double> re, im;
    for (cplx c : v) {
        re.push_back(c.real());
        im.push_back(c.imag());
    }
    return {simpson(re, n), simpson(im, n)};
}

struct reference_row {
    double spillover, taper, polarization, phase, aperture, centre;
};

// CO and the mean power over phi of the x-polarised feed on the sphere.
void x_parts(const sphere& s, std::vector<cplx>& co, std::vector<double>& power)
{
    co.assign(181, 0.0);
    power.assign(181, 0.0);
    const double n = static_cast<double>(s.phi.size());
    for (int t = 0; t <= 180; ++t) {
        for (double p : s.phi) {
            const auto& v = s.at.at({static_cast<int>(p), t});
            const double phi = p * rad;
            co[t] += (v.first * std::cos(phi) - v.second * std::sin(phi)) / n;
            power[t] += (std::norm(v.first) + std::norm(v.second)) / n;
        }
    }
}

// Kildal's factorisation at the half-angle (whole degrees) of CO and the
// mean power over phi (e^{+jwt}, every degree), integrated over the
// samples.
reference_row reference(const std::vector<cplx>& co, const std::vector<double>& power, int half)
{
    std::vector<double> w_sin(181), co_sin(181), mag_tan(181);
    for (int t = 0; t <= 180; ++t) {
        const double th = t * rad;
        w_sin[t] = power[t] * std::sin(th);
        co_sin[t] = std::norm(co[t]) * std::sin(th);
        mag_tan[t] = std::abs(co[t]) * std::tan(th / 2);
    }
    const double P = 2 * pi * simpson(w_sin, 180);
    const double t0 = half * rad;
    const double cot2 = 1 / std::pow(std::tan(t0 / 2), 2);
    auto focused = [&](double z) {
        std::vector<cplx> f(181);
        for (int t = 0; t <= half; ++t)
            f[t] = co[t] * std::tan(t * rad / 2) *
                   std::polar(1.0, 2 * pi * z * (1 - std::cos(t * rad)));
        return std::norm(simpson(f, half));
    };
    // Scan, then golden sections about the best of the scan.
    double best = 0;
    for (double z = -2; z <= 2; z += 0.01)
        if (focused(z) > focused(best))
            best = z;
    double a = best - 0.01, b = best + 0.01;
    const double g = (std::sqrt(5.0) - 1) / 2;
    while (b - a > 1e-7) {
        double c = b - g * (b - a), d = a + g * (b - a);
        if (focused(c) > focused(d))
            b = d;
        else
            a = c;
    }
    const double z = (a + b) / 2;
    const double within = simpson(w_sin, half);
    const double co_power = simpson(co_sin, half);
    const double co_sum = simpson(mag_tan, half);
    reference_row r;
    r.spillover = 2 * pi * within / P;
    r.polarization = co_power / within;
    r.taper = 2 * cot2 * co_sum * co_sum / co_power;
    r.phase = focused(z) / (co_sum * co_sum);
    r.aperture = 4 * pi * cot2 * focused(z) / P;
    r.centre = z;
    return r;
}

// A CSV row's efficiencies and phase centre against the integration's.
void expect_row_near(const std::vector<std::string>& f, const reference_row& want)
{
    EXPECT_NEAR(std::stod(f[4]), want.spillover, 1e-4);
    EXPECT_NEAR(std::stod(f[5]), want.taper, 1e-4);
    EXPECT_NEAR(std::stod(f[6]), want.polarization, 1e-4);
    EXPECT_NEAR(std::stod(f[7]), want.phase, 1e-4);
    EXPECT_NEAR(std::stod(f[9]), want.aperture, 1e-4);
    EXPECT_NEAR(std::stod(f[11]), want.centre, 0.001);
}

}  // namespace

// Each bundled model over the whole sphere: every row within 0.01
// percentage point of the integration here, the centre within 0.001
// wavelength; and the difference from the two cuts of the same model,
// which the README gives.
TEST(FullGridNec, BundledModelsAgainstTheirOwnIntegration)
{
    ASSERT_NE(program_on_path("nec2c"), "") << "nec2c (Debian package nec2c) is needed";
    struct {
        const char* model;
        const char* bor1;            // the BOR1 content as the table shows it
        double gain_low, gain_high;  // full grid less two cuts at f/D 0.357, points
    } models[] = {{"dipole-disc", "99.91", 0.3, 1.5}, {"dipole-reflector", "99.88", 0.5, 2.5}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.model);
        const std::string dir = make_scratch_dir();
        const sphere s = table_of(read_file(full_sphere_output(m.model, dir)));
        std::vector<cplx> co;
        std::vector<double> power;
        x_parts(s, co, power);

        run_result r = run_feedeff({"--format", "csv", "sphere.out"}, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> lines = lines_of(r.out);
        ASSERT_EQ(lines.size(), 16u);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::vector<std::string> f = split(lines[i], ',');
            ASSERT_EQ(f.size(), 16u);
            const int half = std::stoi(f[0]);
            SCOPED_TRACE(half);
            expect_row_near(f, reference(co, power, half));
            EXPECT_NEAR(100 * std::stod(f[13]), std::stod(m.bor1), 0.005);
        }

        // The table and the plot name the input and its BOR1 content; the
        // plot's patterns are the grid's six cuts.
        const std::string heading = std::string("NEC-2 output, full grid, polarisation x (--pol "
                                                "auto: the strongest co-polar field on the axis), "
                                                "BOR1 content ") + m.bor1 + " %";
        run_result t = run_feedeff({"--nec2", "sphere.out", "--plot", "grid.eps"}, dir);
        ASSERT_EQ(t.status, 0) << t.err;
        EXPECT_EQ(t.out.substr(0, t.out.find('\n')), heading);
        const std::string eps = read_file(dir + "/grid.eps");
        for (const std::string& label :
             {std::string("(E-plane co-polar) show"), std::string("(H-plane co-polar) show"),
              std::string("(45-degree plane co-polar) show"), std::string("(E-plane cross-polar) show"),
              std::string("(H-plane cross-polar) show"),
              std::string("(45-degree plane cross-polar) show")})
            EXPECT_NE(eps.find(label), std::string::npos) << label;
        EXPECT_NE(heading_text(eps).find(heading), std::string::npos) << heading_text(eps);
        run_result g = render("grid.eps", dir);
        EXPECT_EQ(g.status, 0) << g.out << g.err;
        EXPECT_EQ(g.out.find("Error"), std::string::npos) << g.out;

        // The two cuts of the same output, through nec2cuts' files.
        const std::vector<std::string> fd = {"--format", "csv", "--fd", "0.357,0.3,0.4,0.48,0.54"};
        std::vector<std::string> full_args = fd, two_args = fd;
        full_args.push_back("sphere.out");
        two_args.insert(two_args.end(), {"--nec2-phase", "E.txt", "H.txt"});
        ASSERT_EQ(run_program(NEC2CUTS_BIN, {"sphere.out", "E.txt", "H.txt"}, "", dir).status, 0);
        std::vector<std::string> full = lines_of(run_feedeff(full_args, dir).out);
        std::vector<std::string> two = lines_of(run_feedeff(two_args, dir).out);
        ASSERT_EQ(full.size(), 6u);
        ASSERT_EQ(two.size(), 6u);
        std::cout << m.model << ": aperture efficiency of the full grid and of two cuts\n";
        for (std::size_t i = 1; i < full.size(); ++i) {
            std::vector<std::string> a = split(full[i], ','), b = split(two[i], ',');
            std::cout << "  f/D " << a[1] << ": " << a[9] << " and " << b[9] << "\n";
        }
        const double gain =
            100 * (std::stod(split(full[1], ',')[9]) - std::stod(split(two[1], ',')[9]));
        EXPECT_GT(gain, m.gain_low);
        EXPECT_LT(gain, m.gain_high);
    }
}

namespace {

// Two crossed dipoles fed in quadrature, x - j y: right-hand circular as
// radiated, two cuts.
const char* const turnstile_deck =
    "CM Turnstile: crossed dipoles in quadrature\n"
    "CE\n"
    "GW 1 21 -53 0 0 53 0 0 2\n"
    "GW 2 21 0 -53 -2 0 53 -2 2\n"
    "GS 0 0 0.001\n"
    "GE 0\n"
    "EX 0 1 11 0 1 0\n"
    "EX 0 2 11 0 0 -1\n"
    "FR 0 1 0 0 1296 0\n"
    "RP 0 181 1 1000 0 0 1 0\n"
    "RP 0 181 1 1000 0 90 1 0\n"
    "EN\n";

}  // namespace

// A circular feed through the real programs: feedeff takes its hand on
// its own and its rows are those of the BOR1 law of both linear parts of
// its two cuts, integrated here; the other hand is refused, and nec2cuts,
// which cuts linear fields, takes one of them.
TEST(FullGridNec, TurnstileIsRightHandCircular)
{
    ASSERT_NE(program_on_path("nec2c"), "") << "nec2c (Debian package nec2c) is needed";
    const std::string dir = make_scratch_dir();
    write_file(dir + "/cp.nec", turnstile_deck);
    run_result nec = run_program(program_on_path("nec2c"), {"-i", "cp.nec", "-o", "cp.out"}, "", dir);
    ASSERT_EQ(nec.status, 0) << nec.out << nec.err;

    // E_x = (A_x + B_x) / 2 and E_y = (A_y + B_y) / 2 on the phi average
    // of E_theta = E_theta(0) cos phi + E_theta(90) sin phi, and so E_phi.
    const sphere s = table_of(read_file(dir + "/cp.out"));
    ASSERT_EQ(s.phi, (std::vector<double>{0, 90}));
    std::vector<cplx> co(181);
    std::vector<double> power(181);
    for (int t = 0; t <= 180; ++t) {
        const auto& at0 = s.at.at({0, t});
        const auto& at90 = s.at.at({90, t});
        cplx ex = 0.5 * (at0.first - at90.second), ey = 0.5 * (at90.first + at0.second);
        co[t] = (ex + cplx(0, 1) * ey) / std::sqrt(2.0);
        power[t] = 0.5 * (std::norm(at0.first) + std::norm(at0.second) + std::norm(at90.first) +
                          std::norm(at90.second));
    }

    run_result r = run_feedeff({"--nec2", "cp.out", "--format", "csv"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 16u);
    ASSERT_NE(lines[0].find(",cross_pol_db,bor1,"), std::string::npos) << lines[0];
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f = split(lines[i], ',');
        const int half = std::stoi(f[0]);
        SCOPED_TRACE(half);
        ASSERT_EQ(f.size(), 16u);
        expect_row_near(f, reference(co, power, half));
        EXPECT_EQ(f[13], "");  // the BOR1 content of two cuts is assumed: empty
    }

    run_result t = run_feedeff({"--nec2", "cp.out", "--fd", "0.4"}, dir);
    ASSERT_EQ(t.status, 0) << t.err;
    EXPECT_EQ(t.out.substr(0, t.out.find('\n')),
              "NEC-2 output, two cuts, polarisation rhcp (--pol auto: the strongest co-polar "
              "field on the axis)");
    run_result l = run_feedeff({"--nec2", "cp.out", "--pol", "lhcp"}, dir);
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.out, "");
    EXPECT_NE(l.err.find("feedeff: cp.out: --pol lhcp: the feed's co-polar field in lhcp on the "
                         "axis is "),
              std::string::npos)
        << l.err;
    EXPECT_NE(l.err.find("; --pol rhcp fits this feed\n"), std::string::npos) << l.err;
    // Taken as x, 3 dB down, the feed loses half its power to the other
    // linear part, which the two cuts keep.
    run_result x = run_feedeff({"--nec2", "cp.out", "--pol", "x", "--format", "csv"}, dir);
    ASSERT_EQ(x.status, 0) << x.err;
    std::vector<cplx> co_x(181);
    for (int t = 0; t <= 180; ++t)
        co_x[t] = 0.5 * (s.at.at({0, t}).first - s.at.at({90, t}).second);
    std::vector<std::string> x_lines = lines_of(x.out);
    ASSERT_EQ(x_lines.size(), 16u);
    for (std::size_t i = 1; i < x_lines.size(); ++i) {
        std::vector<std::string> f = split(x_lines[i], ',');
        const reference_row want = reference(co_x, power, std::stoi(f[0]));
        EXPECT_NEAR(std::stod(f[9]), want.aperture, 1e-4) << x_lines[i];
        EXPECT_NEAR(std::stod(f[6]), want.polarization, 1e-4) << x_lines[i];
        EXPECT_LT(std::stod(f[6]), 0.55) << x_lines[i];
    }

    // Its cut file, both linear parts in it, reads back to the same rows.
    run_result w = run_feedeff({"--nec2", "cp.out", "--format", "csv", "--write-cut", "cp.cut"}, dir);
    ASSERT_EQ(w.status, 0) << w.err;
    std::vector<std::string> back = lines_of(run_feedeff({"--format", "csv", "cp.cut"}, dir).out);
    ASSERT_EQ(back.size(), lines.size());
    for (std::size_t i = 1; i < back.size(); ++i) {
        std::vector<std::string> a = split(lines[i], ','), b = split(back[i], ',');
        EXPECT_NEAR(std::stod(a[9]), std::stod(b[9]), 2e-6) << back[i];
    }

    run_result cut = run_program(NEC2CUTS_BIN, {"cp.out", "E.txt", "H.txt"}, "", dir);
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.err.compare(0, 22, "nec2cuts: --pol auto: "), 0) << cut.err;
}

// The x-polarised bundled model read as y: both commands refuse it and
// name x; the default takes x.
TEST(FullGridNec, WrongLinearPolarisationRefused)
{
    ASSERT_NE(program_on_path("nec2c"), "") << "nec2c (Debian package nec2c) is needed";
    const std::string dir = make_scratch_dir();
    run_result nec = run_program(program_on_path("nec2c"),
                                 {"-i", std::string(EXAMPLES_DIR) + "/nec2/dipole-disc.nec", "-o",
                                  "dd.out"},
                                 "", dir);
    ASSERT_EQ(nec.status, 0) << nec.out << nec.err;
    run_result cut = run_program(NEC2CUTS_BIN, {"--pol", "y", "dd.out", "Ey.txt", "Hy.txt"}, "", dir);
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err.substr(0, cut.err.find(" is ")),
              "nec2cuts: dd.out: --pol y: the feed's co-polar field in y on the axis");
    EXPECT_NE(cut.err.find(" dB below its field in x; --pol x fits this feed\n"), std::string::npos)
        << cut.err;
    EXPECT_FALSE(file_exists(dir + "/Ey.txt"));
    run_result eff = run_program(FEEDEFF_BIN, {"--nec2", "dd.out", "--pol", "y"}, "", dir);
    EXPECT_EQ(eff.status, 1);
    EXPECT_EQ(eff.out, "");
    EXPECT_NE(eff.err.find("feedeff: dd.out: --pol y: the feed's co-polar field in y on the axis "
                           "is "),
              std::string::npos)
        << eff.err;
    run_result x = run_program(FEEDEFF_BIN, {"--nec2", "dd.out", "--fd", "0.357"}, "", dir);
    EXPECT_EQ(x.status, 0) << x.err;
    EXPECT_EQ(x.out.substr(0, x.out.find('\n')),
              "NEC-2 output, two cuts, polarisation x (--pol auto: the strongest co-polar field "
              "on the axis)");
}

// The dish's beam of the dipole and disc over the whole sphere (taken by
// direct integration over the aperture) beside its beam from the two cuts
// of the bundled deck (the Hankel transforms): the feed is all but BOR1,
// so the figures are close, the feed's shadow in both.
TEST(FullGridNec, BeamOfTheWholeSphereBesideTheTwoCuts)
{
    ASSERT_NE(program_on_path("nec2c"), "") << "nec2c (Debian package nec2c) is needed";
    const std::string dir = make_scratch_dir();
    full_sphere_output("dipole-disc", dir);
    run_result nec = run_program(program_on_path("nec2c"),
                                 {"-i", std::string(EXAMPLES_DIR) + "/nec2/dipole-disc.nec", "-o",
                                  "cuts.out"},
                                 "", dir);
    ASSERT_EQ(nec.status, 0) << nec.out << nec.err;
    const std::vector<std::string> args = {"--fd",   "0.4",  "--dish", "3m", "--feed-dia",
                                           "208mm", "--beam", "--format", "json"};
    nlohmann::json beam[2];
    const char* outputs[2] = {"sphere.out", "cuts.out"};
    for (int k = 0; k < 2; ++k) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--nec2", outputs[k]});
        run_result r = run_feedeff(a, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        beam[k] = nlohmann::json::parse(r.out)["beam"];
    }
    struct {
        const char* key;
        double within;
    } figures[] = {{"hpbw_e_wl", 0.005},       {"hpbw_h_wl", 0.005},      {"first_null_e_deg", 0.1},
                   {"first_null_h_deg", 0.05}, {"side_lobe_e_db", 0.5},   {"side_lobe_h_db", 0.3},
                   {"cross_pol_peak_db", 1.5}, {"beam_efficiency", 0.003}};
    for (const auto& f : figures) {
        ASSERT_TRUE(beam[0][f.key].is_number() && beam[1][f.key].is_number()) << f.key;
        EXPECT_NEAR(beam[0][f.key].get<double>(), beam[1][f.key].get<double>(), f.within) << f.key;
    }
    EXPECT_EQ(beam[0]["cross_pol_phi_deg"], 45.0);
    EXPECT_NEAR(std::fabs(beam[0]["cross_pol_angle_deg"].get<double>()),
                std::fabs(beam[1]["cross_pol_angle_deg"].get<double>()), 0.05);
}
