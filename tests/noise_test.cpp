// The antenna temperature and G/T of --noise: closed forms on the plain
// arrays of reflector/noise.h, an integration of the model over the
// sphere written here, and the feedeff program on real feeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "farfield/bor1.h"
#include "farfield/plane_cut.h"
#include "feedeff/noise/plot.h"
#include "feedeff_support.h"
#include "reflector/noise.h"
#include "reflector/optimum.h"

namespace {

const double pi_ = 3.14159265358979323846;
double rad(double deg) { return deg * pi_ / 180; }

// Power of the feed at its own theta and phi, radians.
using power_fn = std::function<double(double, double)>;

power_sphere sampled_sphere(const power_fn& p, std::size_t n_theta = 181, std::size_t n_phi = 360)
{
    power_sphere s;
    s.n_theta = n_theta;
    s.n_phi = n_phi;
    for (std::size_t c = 0; c < n_phi; ++c)
        for (std::size_t t = 0; t < n_theta; ++t)
            s.power.push_back(p(pi_ * t / (n_theta - 1), 2 * pi_ * c / n_phi));
    return s;
}

// A BOR1 feed of E- and H-plane powers: e cos^2 phi + h sin^2 phi.
power_fn bor1(const std::function<double(double)>& e, const std::function<double(double)>& h)
{
    return [e, h](double t, double p) {
        return e(t) * std::cos(p) * std::cos(p) + h(t) * std::sin(p) * std::sin(p);
    };
}

// cos^q theta up to 90 degrees, nothing beyond.
std::function<double(double)> cos_q(double q)
{
    return [q](double t) { return t < pi_ / 2 ? std::pow(std::cos(t), q) : 0.0; };
}

noise_geometry prime_focus(double elevation, double half_angle, double roll = 0)
{
    noise_geometry g;
    g.elevation = elevation;
    g.cone_half_angle = half_angle;
    g.feed_roll = roll;
    return g;
}

// The model integrated here: the feed's frame from the geometry as the
// README tells it, the horizon's crossing of each column found by
// bisection, each piece by Gauss-Legendre, the columns by the midpoint
// rule.
struct vec3 {
    double x, y, z;
};
vec3 operator*(double a, vec3 v) { return {a * v.x, a * v.y, a * v.z}; }
vec3 operator+(vec3 a, vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
vec3 cross(vec3 a, vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct fractions {
    double main = 0, ground = 0, sky = 0;
    double t_ant(double t_ground, double t_sky) const
    {
        return (main + sky) * t_sky + ground * t_ground;
    }
};

double gauss_legendre(const std::function<double(double)>& f, double a, double b, int pieces)
{
    static const double x[5] = {0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                0.9061798459386640};
    static const double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                0.2369268850561891, 0.2369268850561891};
    double sum = 0, h = (b - a) / pieces;
    for (int k = 0; k < pieces; ++k) {
        double mid = a + (k + 0.5) * h;
        for (int i = 0; i < 5; ++i)
            sum += w[i] * f(mid + x[i] * h / 2) * h / 2;
    }
    return sum;
}

fractions integrated(const power_fn& p, const noise_geometry& g, int columns = 720,
                     int pieces = 8)
{
    const double el = rad(g.elevation), r = rad(g.feed_roll), t = rad(g.feed_tilt);
    const vec3 back = {-std::cos(el), 0, -std::sin(el)};  // from the focus to the vertex
    const vec3 across = {0, 1, 0};
    const vec3 toward_dish = cross(across, back);         // up, in the vertical plane
    const vec3 axis = std::cos(t) * back + std::sin(t) * toward_dish;
    const vec3 x0 = cross(across, axis);
    const vec3 x = std::cos(r) * x0 + std::sin(r) * cross(axis, x0);
    const vec3 y = cross(axis, x);
    const vec3 cone = std::cos(rad(g.cone_axis)) * back + std::sin(rad(g.cone_axis)) * toward_dish;
    const double rim = std::cos(rad(g.cone_half_angle));
    fractions f;
    double total = 0;
    for (int c = 0; c < columns; ++c) {
        const double phi = 2 * pi_ * (c + 0.5) / columns;
        auto direction = [&](double th) {
            return std::sin(th) * (std::cos(phi) * x + std::sin(phi) * y) + std::cos(th) * axis;
        };
        auto level = [&](double th) { return direction(th).z; };
        auto inside = [&](double th) {
            vec3 d = direction(th);
            return d.x * cone.x + d.y * cone.y + d.z * cone.z - rim;
        };
        auto in = [&](double th) { return p(th, phi) * std::sin(th); };
        std::vector<double> cuts = {0, pi_};
        // Cells of a degree, their ends off the round angles.
        std::vector<double> scan = {0};
        for (int k = 0; k < 179; ++k)
            scan.push_back(rad(k + 0.3183));
        scan.push_back(pi_);
        for (std::size_t k = 0; k + 1 < scan.size(); ++k) {
            for (const std::function<double(double)>& side :
                 {std::function<double(double)>(level), std::function<double(double)>(inside)}) {
                double a = scan[k], b = scan[k + 1];
                if (side(a) * side(b) < 0) {
                    for (int i = 0; i < 50; ++i)
                        (side(a) * side((a + b) / 2) <= 0 ? b : a) = (a + b) / 2;
                    cuts.push_back((a + b) / 2);
                }
            }
        }
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            double part = gauss_legendre(in, cuts[k], cuts[k + 1], pieces);
            double mid = (cuts[k] + cuts[k + 1]) / 2;
            total += part;
            if (inside(mid) > 0)
                f.main += part;
            else if (level(mid) < 0)
                f.ground += part;
            else
                f.sky += part;
        }
    }
    f.main /= total;
    f.ground /= total;
    f.sky /= total;
    return f;
}

}  // namespace

// An isotropic feed with the dish at the zenith: the ground sees the
// power between the rim and the feed's 90-degree plane, cos(theta0) / 2.
TEST(Noise, IsotropicFeedAtTheZenith)
{
    const sphere_sums s = sums_of(sampled_sphere([](double, double) { return 1.0; }));
    const noise_temperatures t{290, 5};
    for (double theta0 : {20.0, 45.0, 63.4, 80.0, 90.0}) {
        SCOPED_TRACE(theta0);
        antenna_noise n = antenna_noise_of(s, prime_focus(90, theta0), t);
        const double ground = std::cos(rad(theta0)) / 2;
        EXPECT_NEAR(n.ground_fraction, ground, 1e-6);
        EXPECT_NEAR(n.t_ant, (1 - ground) * 5 + ground * 290, 0.01);
        EXPECT_NEAR(n.main_fraction, (1 - std::cos(rad(theta0))) / 2, 1e-6);
        EXPECT_NEAR(n.t_main + n.t_spill_ground + n.t_spill_sky, n.t_ant, 1e-12);
    }
}

// With the dish at the horizon the feed's axis lies in it, and a BOR1
// feed spills the same power above it as below, whatever its roll.
TEST(Noise, Bor1FeedAtTheHorizonSpillsHalfOnTheGround)
{
    auto e = [](double t) { return std::pow(std::cos(t / 2), 12) + 0.01; };
    auto h = [](double t) { return std::pow(std::cos(t / 2), 20) * (1 + std::sin(t)); };
    std::vector<double> theta;
    std::vector<std::complex<double>> a, b;
    for (int i = 0; i <= 180; ++i) {
        theta.push_back(i);
        a.push_back(std::sqrt(e(rad(i))) * std::polar(1.0, 0.3 * i));
        b.push_back(std::sqrt(h(rad(i))));
    }
    const sphere_sums from_field = sums_of(power_of(bor1_field(theta, a, b, 2, 1296), 0));
    const sphere_sums from_planes = sums_of(bor1_power(a, b, 360));
    for (const sphere_sums* s : {&from_field, &from_planes}) {
        for (double roll : {0.0, 30.0, 90.0}) {
            for (double theta0 : {40.0, 70.0, 100.0}) {
                antenna_noise n = antenna_noise_of(*s, prime_focus(0, theta0, roll), {290, 5});
                EXPECT_GT(n.ground_fraction, 0.001);
                EXPECT_NEAR(n.ground_fraction, n.sky_fraction, 1e-12) << roll << " " << theta0;
            }
        }
    }
}

// A feed that puts nothing past the rim sees the sky alone.
TEST(Noise, NoSpilloverSeesTheSkyAtEveryElevation)
{
    const double theta0 = 60;
    const sphere_sums s = sums_of(sampled_sphere(bor1(
        [](double t) { return t < rad(60) ? std::pow(std::cos(t * 90 / 60), 4) : 0.0; },
        [](double t) { return t < rad(60) ? std::pow(std::cos(t * 90 / 60), 6) : 0.0; })));
    for (double el : {0.0, 5.0, 30.0, 72.5, 90.0}) {
        for (double roll : {0.0, 45.0}) {
            antenna_noise n = antenna_noise_of(s, prime_focus(el, theta0, roll), {290, 5});
            EXPECT_NEAR(n.t_ant, 5.0, 1e-6) << el << " " << roll;
            EXPECT_NEAR(n.main_fraction, 1.0, 1e-6);
        }
    }
}

// A feed without back radiation: the spillover between the rim and the
// feed's 90-degree plane looks at the ground as the dish looks up. At the
// zenith all of it sees the ground, at the horizon half.
TEST(Noise, FeedWithoutBackRadiationWarmsAsTheDishLooksUp)
{
    const struct {
        double q, theta0;
    } cases[] = {{2, 50}, {2, 75}, {4, 50}, {10, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.q) + " " + std::to_string(c.theta0));
        const sphere_sums s = sums_of(sampled_sphere(bor1(cos_q(c.q), cos_q(c.q + 2))));
        std::vector<double> t_ant;
        for (double el = 0; el <= 90; el += 5) {
            antenna_noise n = antenna_noise_of(s, prime_focus(el, c.theta0), {290, 5});
            if (!t_ant.empty()) {
                EXPECT_GT(n.t_ant, t_ant.back() - 0.005) << el;  // within the 0.01 K it keeps
            }
            t_ant.push_back(n.t_ant);
            if (el == 0) {
                EXPECT_NEAR(n.ground_fraction, n.sky_fraction, 1e-12);
            }
            if (el == 90) {
                EXPECT_NEAR(n.ground_fraction, 1 - n.main_fraction, 1e-6);
            }
        }
        EXPECT_GT(t_ant.back() - t_ant.front(), 1.0);
    }
}

// The model integrated here against the arrays' integration, for a feed
// whose E- and H-planes differ, so that the roll and the E-plane's
// vertical plane matter.
TEST(Noise, AgreesWithAnIntegrationOverTheSphere)
{
    const power_fn feed = bor1(cos_q(2), cos_q(6));
    const sphere_sums s = sums_of(sampled_sphere(feed));
    const struct {
        double el, theta0, roll;
    } cases[] = {{10, 60, 0}, {45, 60, 0}, {90, 60, 0}, {10, 80, 0},
                 {10, 60, 90}, {45, 70, 30}, {45, 45, 90}};
    double rolled = 0, unrolled = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.el) + " " + std::to_string(c.theta0) + " " +
                     std::to_string(c.roll));
        const fractions f = integrated(feed, prime_focus(c.el, c.theta0, c.roll));
        const antenna_noise n = antenna_noise_of(s, prime_focus(c.el, c.theta0, c.roll), {290, 5});
        EXPECT_NEAR(n.t_ant, f.t_ant(290, 5), 0.05);
        EXPECT_NEAR(n.t_spill_ground, f.ground * 290, 0.05);
        EXPECT_NEAR(n.t_spill_sky, f.sky * 5, 0.01);
        EXPECT_NEAR(n.t_main, f.main * 5, 0.01);
        if (c.el == 10 && c.theta0 == 60)
            (c.roll == 0 ? unrolled : rolled) = n.t_ant;
    }
    EXPECT_GT(std::fabs(rolled - unrolled), 0.5);  // the test would see a wrong E-plane
}

// An offset dish: the feed below the beam tilted toward the dish, the
// rim cone about the feed's axis or about another one.
TEST(Noise, TiltedFeedAndRimConeAgreeWithTheIntegration)
{
    const power_fn feed = bor1(cos_q(4), cos_q(8));
    const sphere_sums s = sums_of(sampled_sphere(feed));
    // The offset dish f = 0.8 m, D = 1.2 m, H = 0.6 m: its rim from the
    // focus at 2 atan(H / 2f) and 2 atan((H + D) / 2f).
    const double lower = 2 * std::atan(0.6 / 1.6) * 180 / pi_;
    const double upper = 2 * std::atan(1.8 / 1.6) * 180 / pi_;
    const double star = (upper - lower) / 2, axis = (upper + lower) / 2;
    ASSERT_NEAR(star, 27.81, 0.005);
    ASSERT_NEAR(axis, 68.92, 0.005);
    const struct {
        double el, half_angle, cone_axis, tilt, roll;
    } cases[] = {{20, star, axis, axis, 0}, {20, star, axis, 60, 0}, {60, 35, 50, 40, 20},
                 {5, 40, 80, 90, 0}, {90, star, axis, axis, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.el) + " " + std::to_string(c.tilt));
        noise_geometry g;
        g.elevation = c.el;
        g.cone_half_angle = c.half_angle;
        g.cone_axis = c.cone_axis;
        g.feed_tilt = c.tilt;
        g.feed_roll = c.roll;
        const fractions f = integrated(feed, g);
        const antenna_noise n = antenna_noise_of(s, g, {290, 5});
        EXPECT_NEAR(n.main_fraction, f.main, 2e-5);
        EXPECT_NEAR(n.t_ant, f.t_ant(290, 5), 0.05);
        EXPECT_NEAR(n.t_spill_ground, f.ground * 290, 0.05);
    }
}

TEST(Noise, RefusesGridsThatDoNotCoverTheSphere)
{
    far_field f;
    f.source = "grid.txt";
    for (int t = 0; t <= 90; t += 5)
        f.theta.push_back(t);
    for (int p = 0; p < 360; p += 10)
        f.phi.push_back(p);
    field_sample s;
    s.e_theta.assign(f.theta.size() * f.phi.size(), 1.0);
    s.e_phi = s.e_theta;
    f.samples.push_back(s);
    EXPECT_THROW(power_of(f, 0), feed_error);  // a hemisphere
    f.theta.clear();
    for (int t = 0; t <= 180; t += 10)
        f.theta.push_back(t);
    EXPECT_THROW(power_of(f, 0), feed_error);  // steps of 10 degrees in theta
    f.theta.clear();
    for (int t = 0; t <= 180; t += 5)
        f.theta.push_back(t);
    f.samples[0].e_theta.assign(f.theta.size() * f.phi.size(), 1.0);
    f.samples[0].e_phi = f.samples[0].e_theta;
    EXPECT_NO_THROW(power_of(f, 0));
    f.phi.pop_back();  // 0..340: not the whole circle
    EXPECT_THROW(power_of(f, 0), feed_error);
    EXPECT_THROW(sums_of(sampled_sphere([](double, double) { return 0.0; })), feed_error);
    EXPECT_THROW(g_over_t_db(30, 0, 0), feed_error);
    EXPECT_NEAR(g_over_t_db(30, 20, 30), 30 - 10 * std::log10(50.0), 1e-12);
}

// The one search both Best lines use, on closed forms with their
// maximum between the rows, at their ends, past a gap the search fills,
// or with one row.
TEST(HalfAngleSearch, FindsTheMaximumBetweenTheRows)
{
    const struct {
        double peak;
        std::vector<double> angles;
    } cases[] = {
        {63.217, {20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90}},
        {20.004, {30, 20, 25}},
        {89.996, {90, 80, 85}},
        {41.3, {20, 90}},  // 70 degrees without a row between
        {47.5, {47.5}},
    };
    for (const auto& c : cases) {
        auto f = [&](double a) { return -std::pow(a - c.peak, 2) + 0.1 * std::cos(a); };
        std::vector<std::pair<double, double>> rows;
        for (double a : c.angles)
            rows.emplace_back(a, f(a));
        const double lo = *std::min_element(c.angles.begin(), c.angles.end());
        const double hi = *std::max_element(c.angles.begin(), c.angles.end());
        double fine = lo;
        for (double a = lo; a <= hi; a += 0.0001)
            if (f(a) > f(fine))
                fine = a;
        std::vector<std::pair<double, double>> tried;
        EXPECT_NEAR(best_half_angle(f, rows, &tried), fine, 0.01) << c.peak;
        EXPECT_LT(tried.size(), 40u);
        for (const auto& [angle, value] : tried)
            EXPECT_EQ(value, f(angle));
    }
}

namespace {

std::vector<double> numbers_of(const std::string& csv_line)
{
    std::vector<double> v;
    std::istringstream in(csv_line);
    for (std::string cell; std::getline(in, cell, ',');)
        v.push_back(cell.empty() ? NAN : std::stod(cell));
    return v;
}

// The power of a pattern file at theta (radians), linear between its
// samples.
std::function<double(double)> file_power(const std::string& path)
{
    std::vector<double> angle, power;
    std::istringstream in(read_file(path));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        double a, db, phase;
        if (fields >> a >> db >> phase) {
            angle.push_back(rad(a));
            power.push_back(std::pow(10.0, -db / 10));
        }
    }
    return [angle, power](double t) {
        std::size_t i = std::upper_bound(angle.begin(), angle.end(), t) - angle.begin();
        i = std::clamp<std::size_t>(i, 1, angle.size() - 1);
        double s = (t - angle[i - 1]) / (angle[i] - angle[i - 1]);
        return power[i - 1] + s * (power[i] - power[i - 1]);
    };
}

const std::string block_heading =
    "elevation_deg,t_ant_k,t_spill_ground_k,t_spill_sky_k,t_main_k,g_over_t_db";

}  // namespace

TEST(NoiseRun, RefusesBadNoiseOptions)
{
    std::string dir = make_scratch_dir();
    write_file(dir + "/E.txt", read_file(data_path("feedeff/horn-E.txt")));
    write_file(dir + "/H.txt", read_file(data_path("feedeff/horn-H.txt")));
    const std::vector<std::string> base = {"E.txt", "H.txt", "--dish", "10", "--plot", "p.eps"};
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--noise", "--elevation", "95"}, "--elevation takes elevations of 0 to 90 degrees"},
        {{"--noise", "--elevation", "-1"}, "--elevation takes elevations of 0 to 90 degrees"},
        {{"--noise", "--elevation", "10,,20"}, "--elevation takes elevations of 0 to 90 degrees"},
        {{"--noise", "--elevation", "nan"}, "--elevation takes elevations of 0 to 90 degrees"},
        {{"--noise", "--elevation"}, "--elevation needs a list of elevations"},
        {{"--noise", "--t-ground", "-3"}, "--t-ground takes a temperature of 0 kelvin or more"},
        {{"--noise", "--t-sky", "inf"}, "--t-sky takes a temperature of 0 kelvin or more"},
        {{"--noise", "--t-rx", "1e999"}, "--t-rx takes a temperature of 0 kelvin or more"},
        {{"--noise", "--t-rx", "30K"}, "--t-rx takes a temperature of 0 kelvin or more"},
        {{"--noise", "--feed-roll", "nan"}, "--feed-roll takes an angle in degrees"},
        {{"--elevation", "30"}, "--elevation goes with --noise"},
        {{"--t-rx", "30"}, "--t-rx goes with --noise"},
        {{"--feed-roll", "90"}, "--feed-roll goes with --noise"},
        {{"--noise", "--t-sky", "0", "--t-ground", "0"}, "the system noise temperature is 0 K"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = base;
        args.insert(args.end(), c.args.begin(), c.args.end());
        run_result r = run_feedeff(args, dir);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(std::string("feedeff: ") + c.message, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(file_exists(dir + "/p.eps")) << c.message;
    }
    run_result help = run_feedeff({"--help"}, dir);
    for (const char* option : {"--noise", "--elevation LIST", "--t-ground K", "--t-sky K",
                               "--t-rx K", "--feed-roll DEG", "FILE-noise.eps"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    run_result band = run_feedeff({"E.txt", "H.txt", "--noise", "--band", "--dish", "3m"}, dir);
    EXPECT_EQ(band.status, 1);
    EXPECT_NE(band.err.find("feedeff: "), std::string::npos);
    run_result r = run_feedeff({"E.txt", "H.txt", "--noise"}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("feedeff: --noise needs --dish", 0), 0u) << r.err;
}

// One elevation: two more columns and the Best line for G/T; the G/T of
// each row is its gain over T_A + T_rx as printed.
TEST(NoiseRun, OneElevationAddsTwoColumnsAndTheBestForGOverT)
{
    std::string dir = make_scratch_dir();
    write_file(dir + "/E.txt", read_file(data_path("feedeff/horn-E.txt")));
    write_file(dir + "/H.txt", read_file(data_path("feedeff/horn-H.txt")));
    const std::vector<std::string> args = {"E.txt", "H.txt", "--dish", "3m", "--feed-dia", "90mm",
                                           "--freq", "1296", "--noise", "--elevation", "30",
                                           "--t-rx", "40"};
    std::vector<std::string> csv = args;
    csv.insert(csv.end(), {"--format", "csv"});
    run_result c = run_feedeff(csv, dir);
    ASSERT_EQ(c.status, 0) << c.err;
    std::vector<std::string> lines = lines_of(c.out);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0],
              "half_angle,f_over_d,edge_e_db,edge_h_db,spillover,taper,polarization,phase,"
              "blockage,aperture,gain_dbi,phase_center,cross_pol_db,bor1,frequency_mhz,"
              "phase_center_mm,t_ant_k,g_over_t_db");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<double> v = numbers_of(lines[i]);
        ASSERT_EQ(v.size(), 18u);
        EXPECT_NEAR(v[17], v[10] - 10 * std::log10(v[16] + 40), 0.011) << lines[i];
        EXPECT_GT(v[16], 5.0);
    }
    run_result t = run_feedeff(args, dir);
    ASSERT_EQ(t.status, 0) << t.err;
    std::vector<std::string> table = lines_of(t.out);
    ASSERT_EQ(table.size(), 20u);
    EXPECT_NE(table[1].find("      T_A     G/T"), std::string::npos) << table[1];
    EXPECT_NE(table[2].find("        K    dB/K"), std::string::npos) << table[2];
    EXPECT_EQ(table[18].rfind("Best: f/D ", 0), 0u);
    EXPECT_EQ(table[19].rfind("Best for G/T: f/D ", 0), 0u);
    EXPECT_NE(table[19].find(" dB/K, T_A "), std::string::npos);
    EXPECT_NE(table[19].find(" mm)"), std::string::npos);
    EXPECT_EQ(table[19].find("end of the rows"), std::string::npos);

    // A G/T still rising at the last row is said to be so.
    std::vector<std::string> short_rows = args;
    short_rows.insert(short_rows.end(), {"--fd", "0.6,0.8"});
    run_result s = run_feedeff(short_rows, dir);
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_NE(lines_of(s.out).back().find("f/D 0.6000 (half-angle 45.24 deg)"), std::string::npos)
        << s.out;
    EXPECT_NE(s.out.find("; at the end of the rows: rows beyond it may do better\n"),
              std::string::npos)
        << s.out;

    std::vector<std::string> json = args;
    json.insert(json.end(), {"--format", "json"});
    run_result j = run_feedeff(json, dir);
    ASSERT_EQ(j.status, 0) << j.err;
    nlohmann::json doc = nlohmann::json::parse(j.out);
    EXPECT_EQ(doc["rows"].size(), 15u);
    EXPECT_TRUE(doc["rows"][0].contains("t_ant_k"));
    EXPECT_TRUE(doc["best_g_over_t"].contains("g_over_t_db"));
    EXPECT_EQ(doc["noise"]["elevations_deg"], nlohmann::json::array({30.0}));
    EXPECT_EQ(doc["noise"]["t_rx_k"], 40.0);
    EXPECT_EQ(doc["noise"]["block"].size(), 1u);
}

// The bundled NEC-2 models radiate backwards too: the block at every
// elevation against the integration here of the feed's two cuts.
TEST(NoiseRun, BundledModelsAgreeWithTheIntegrationAtEveryElevation)
{
    for (const char* model : {"dipole-disc", "dipole-reflector"}) {
        SCOPED_TRACE(model);
        std::string dir = model_dir(model);
        run_result r = run_feedeff({"--nec2-phase", "E.txt", "H.txt", "--dish", "20", "--fd",
                                    "0.4", "--noise", "--t-rx", "30", "--format", "csv"},
                                   dir);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> lines = lines_of(r.out);
        ASSERT_EQ(lines.size(), 11u);  // heading, the row, a blank, heading, 7 elevations
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines[3], block_heading);
        const power_fn feed = bor1(file_power(dir + "/E.txt"), file_power(dir + "/H.txt"));
        const double theta0 = 2 * std::atan(1 / (4 * 0.4)) * 180 / pi_;
        const double gain = numbers_of(lines[1])[10];
        for (std::size_t i = 4; i < lines.size(); ++i) {
            std::vector<double> v = numbers_of(lines[i]);
            ASSERT_EQ(v.size(), 6u);
            const fractions f = integrated(feed, prime_focus(v[0], theta0));
            EXPECT_NEAR(v[1], f.t_ant(290, 5), 0.05) << lines[i];
            EXPECT_NEAR(v[2], f.ground * 290, 0.05) << lines[i];
            EXPECT_NEAR(v[3], f.sky * 5, 0.01) << lines[i];
            EXPECT_NEAR(v[4], f.main * 5, 0.01) << lines[i];
            EXPECT_NEAR(v[5], gain - 10 * std::log10(f.t_ant(290, 5) + 30), 0.011) << lines[i];
        }
    }
}

// A deeper dish spills less: for the dipole-disc feed at elevation 30,
// T_sky 5 K and T_rx 30 K, the f/D best for G/T is below the gain's.
TEST(NoiseRun, DipoleDiscIsBestForGOverTInADeeperDish)
{
    std::string dir = model_dir("dipole-disc");
    run_result r = run_feedeff({"--nec2", "model.out", "--dish", "12.969", "--feed-dia", "0.9",
                                "--noise", "--elevation", "30", "--t-sky", "5", "--t-rx", "30"},
                               dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 2u);
    const std::string gain = lines[lines.size() - 2], gt = lines.back();
    ASSERT_EQ(gain.rfind("Best: f/D ", 0), 0u) << gain;
    ASSERT_EQ(gt.rfind("Best for G/T: f/D ", 0), 0u) << gt;
    const double fd_gain = std::stod(gain.substr(10)), fd_gt = std::stod(gt.substr(18));
    std::printf("best f/D for gain %.4f, for G/T %.4f\n", fd_gain, fd_gt);
    EXPECT_LT(fd_gt, fd_gain - 0.02);
}

// --plot with --noise writes the noise page beside the report, both
// through Ghostscript; a single elevation and a single f/D draw dots.
TEST(NoiseRun, PlotWritesTheNoisePageBesideTheReport)
{
    ASSERT_NE(program_on_path("gs"), "") << "Ghostscript is needed";
    std::string dir = make_scratch_dir();
    write_file(dir + "/E.txt", read_file(data_path("feedeff/horn-E.txt")));
    write_file(dir + "/H.txt", read_file(data_path("feedeff/horn-H.txt")));
    const struct {
        std::vector<std::string> extra;
        const char* plot;
        const char* noise_plot;
    } cases[] = {
        {{"--t-rx", "30"}, "report.eps", "report-noise.eps"},
        {{"--elevation", "30", "--fd", "0.4"}, "one", "one-noise"},
        {{"--offset", "--focal", "6", "--clearance", "1"}, "offset.eps", "offset-noise.eps"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"E.txt", "H.txt", "--dish", "10", "--noise", "--plot",
                                         c.plot, "--title", "Horn (G/T)"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        run_result r = run_feedeff(args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* page : {c.plot, c.noise_plot}) {
            SCOPED_TRACE(page);
            run_result g = render(page, dir);
            EXPECT_EQ(g.status, 0) << g.out << g.err;
            EXPECT_EQ(g.out.find("Error"), std::string::npos) << g.out;
            EXPECT_NE(read_file(dir + "/" + page).find("(Horn \\(G/T\\)) ct\n"), std::string::npos);
        }
        // One elevation gives its values, not a one-dot curve.
        const bool one = std::string(c.plot) == "one";
        EXPECT_EQ(read_file(dir + "/" + c.noise_plot).find("(Elevation \\(degrees\\)) ct") !=
                      std::string::npos,
                  !one);
        EXPECT_EQ(read_file(dir + "/" + c.noise_plot).find("(At elevation 30.0 degrees:) ct") !=
                      std::string::npos,
                  one);
    }
    EXPECT_EQ(noise_plot_path("a/b.c/report"), "a/b.c/report-noise");
    EXPECT_EQ(noise_plot_path(".eps"), ".eps-noise");
    EXPECT_EQ(noise_plot_path("x.y.eps"), "x.y-noise.eps");
}

// The README's G/T example is what its commands print: the end of the
// table at seven elevations, and the Best lines at one.
TEST(NoiseRun, ReadmeExampleIsWhatItsCommandsPrint)
{
    const std::vector<std::string> readme =
        lines_of(read_file(std::string(EXAMPLES_DIR) + "/../README.md"));
    const std::string command = "    feedeff --nec2 dipole-disc.out --dish 3m --feed-dia 208mm "
                                "--noise --t-rx 30 --plot gt.eps";
    std::vector<std::string> seven, one;
    std::vector<std::string>* block = nullptr;
    for (const std::string& line : readme) {
        if (line == command)
            block = &seven;
        else if (block && line == "and at one elevation, `--elevation 30`:")
            block = &one;
        else if (block && line.rfind("The two optima differ", 0) == 0)
            break;
        else if (block && line.rfind("    ", 0) == 0)
            block->push_back(line.substr(4));
        else if (block == &seven && !seven.empty() && line.empty())
            block->push_back("");
    }
    while (!seven.empty() && seven.back().empty())
        seven.pop_back();
    ASSERT_EQ(seven.size(), 13u);  // two Best lines, a blank, the block of 7
    ASSERT_EQ(one.size(), 2u);

    std::string dir = model_dir("dipole-disc");
    const std::vector<std::string> args = {"--nec2", "model.out", "--dish", "3m", "--feed-dia",
                                           "208mm", "--noise", "--t-rx", "30"};
    std::vector<std::string> at_one = args;
    at_one.insert(at_one.end(), {"--elevation", "30"});
    const struct {
        std::vector<std::string> args;
        const std::vector<std::string>* expected;
    } runs[] = {{args, &seven}, {at_one, &one}};
    for (const auto& run : runs) {
        run_result r = run_feedeff(run.args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> out = lines_of(r.out);
        ASSERT_GE(out.size(), run.expected->size());
        std::vector<std::string> tail(out.end() - run.expected->size(), out.end());
        EXPECT_EQ(tail, *run.expected);
    }
}

// An offset dish: the block against the integration here of the feed's
// two cuts, the feed below the beam tilted toward the dish along the rim
// cone's axis or by --feed-tilt; the power on the dish is its spillover
// efficiency.
TEST(NoiseRun, OffsetDishAgreesWithTheIntegration)
{
    std::string dir = model_dir("dipole-disc");
    const power_fn feed = bor1(file_power(dir + "/E.txt"), file_power(dir + "/H.txt"));
    for (const char* tilt : {"", "40"}) {
        SCOPED_TRACE(tilt);
        std::vector<std::string> args = {"--nec2-phase", "E.txt", "H.txt", "--offset", "--dish",
                                         "20", "--focal", "12", "--clearance", "2", "--noise",
                                         "--elevation", "5,45,90", "--t-rx", "30", "--format",
                                         "csv"};
        if (*tilt)
            args.insert(args.end(), {"--feed-tilt", tilt});
        run_result r = run_feedeff(args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> lines = lines_of(r.out);
        ASSERT_EQ(lines.size(), 7u);  // heading, the row, a blank, heading, 3 elevations
        EXPECT_EQ(lines[3], block_heading);
        const std::vector<double> row = numbers_of(lines[1]);
        noise_geometry g;
        g.cone_half_angle = row[2];
        g.cone_axis = (row[0] + row[1]) / 2;
        g.feed_tilt = row[3];
        if (*tilt) {
            EXPECT_EQ(row[3], 40);
        }
        for (std::size_t i = 4; i < lines.size(); ++i) {
            std::vector<double> v = numbers_of(lines[i]);
            g.elevation = v[0];
            const fractions f = integrated(feed, g);
            EXPECT_NEAR(v[1], f.t_ant(290, 5), 0.05) << lines[i];
            EXPECT_NEAR(v[2], f.ground * 290, 0.05) << lines[i];
            EXPECT_NEAR(v[4], f.main * 5, 0.01) << lines[i];
            EXPECT_NEAR(v[4] / 5, row[5], 0.002) << lines[i];  // the spillover efficiency
            EXPECT_NEAR(v[5], row[10] - 10 * std::log10(f.t_ant(290, 5) + 30), 0.011) << lines[i];
        }
    }
}
