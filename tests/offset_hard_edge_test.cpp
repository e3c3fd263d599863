// A uniform feed whose field ends at a hard edge, in offset dishes whose
// rim cone is at, just inside and just outside the edge's grid node:
// every factor stays within 0 to 1, and the spillover is the closed
// form's for the field ending anywhere between the edge's node and the
// next, where the samples leave it.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "feedeff_support.h"
#include "run_program.h"

namespace {

const double pi = 3.14159265358979323846;
const double rad = pi / 180;

// An x-polarised uniform feed (E_theta = cos phi, E_phi = -sin phi) up to
// the node edge_node * step degrees, nothing beyond, as a plain grid.
std::string uniform_grid(double step, int edge_node)
{
    std::ostringstream out;
    out.precision(12);
    const int n = static_cast<int>(std::lround(180 / step));
    for (int i = 0; i <= n; ++i) {
        const double on = i <= edge_node ? 1.0 : 0.0;
        for (int p = 0; p < 360; p += 5) {
            const double c = on * std::cos(p * rad), s = -on * std::sin(p * rad);
            out << 180.0 * i / n << ' ' << p << ' ' << std::fabs(c) << ' ' << (c < 0 ? 180 : 0)
                << ' ' << std::fabs(s) << ' ' << (s < 0 ? 180 : 0) << '\n';
        }
    }
    return out.str();
}

// The rim cone's half-angle (degrees) of the dish of diameter d, focal
// length f and clearance h.
double cone_half_angle(double d, double f, double h)
{
    return (std::atan((h + d) / (2 * f)) - std::atan(h / (2 * f))) / rad;
}

// The focal length whose rim cone has that half-angle, by bisection.
double focal_for(double d, double h, double half)
{
    double lo = 0.01 * d, hi = 100 * d;  // the half-angle falls as f grows
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (cone_half_angle(d, mid, h) > half ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// The spillover of a uniform feed ending at edge degrees in a cone of rim
// degrees about its axis: the power within over the whole.
double uniform_spill(double rim, double edge)
{
    return rim >= edge ? 1.0 : (1 - std::cos(rim * rad)) / (1 - std::cos(edge * rad));
}

std::string exact(double v)
{
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

}  // namespace

TEST(OffsetHardEdge, NoFactorAboveOneAndTheSpilloverOfTheEdge)
{
    const std::string dir = make_scratch_dir();
    const double d = 10;  // wavelengths
    for (double step : {2.0, 1.0, 0.5}) {
        for (double near_deg : {30.0, 53.0}) {
            const int node = static_cast<int>(std::lround(near_deg / step));
            const double edge = node * step;
            write_file(dir + "/feed.txt", uniform_grid(step, node));
            for (double clearance : {-d / 2, 0.1 * d}) {
                for (double off : {0.0, -1e-4, 1e-4, -step / 2, step / 2}) {
                    const double rim = edge + off;
                    const double f = focal_for(d, clearance, rim);
                    SCOPED_TRACE("step " + exact(step) + ", edge " + exact(edge) + ", rim " +
                                 exact(rim) + ", clearance " + exact(clearance));
                    run_result r = run_feedeff({"--offset", "--dish", exact(d), "--focal", exact(f),
                                                "--clearance", exact(clearance), "--format", "csv",
                                                "feed.txt"},
                                               dir);
                    ASSERT_EQ(r.status, 0) << r.err;
                    const std::vector<std::string> lines = lines_of(r.out);
                    ASSERT_EQ(lines.size(), 2u) << r.out;
                    const std::vector<std::string> v = split(lines[1], ',');
                    ASSERT_NEAR(std::stod(v[2]), rim, 1e-4);  // the cone is the one meant
                    // spillover, taper, polarization, phase, aperture
                    for (int k = 5; k <= 9; ++k) {
                        EXPECT_GE(std::stod(v[k]), 0.0) << lines[0] << "\n" << lines[1];
                        EXPECT_LE(std::stod(v[k]), 1.0) << lines[0] << "\n" << lines[1];
                    }
                    const double spill = std::stod(v[5]);
                    EXPECT_LE(spill, uniform_spill(rim, edge) + 1e-6) << lines[1];
                    EXPECT_GE(spill, uniform_spill(rim, edge + step) - 1e-6) << lines[1];
                }
            }
        }
    }
}

// A feed tilted off the rim cone's axis, all its field within the cone:
// the cone's interpolated field held more power than the whole sphere's
// samples (Spill 100.99 %).
TEST(OffsetHardEdge, TiltedFeedWithinTheConeSpillsNothing)
{
    const std::string dir = make_scratch_dir();
    write_file(dir + "/feed.txt", uniform_grid(1.0, 30));
    for (const char* tilt : {"1", "3"}) {
        SCOPED_TRACE(tilt);
        const double f = 10 / (4 * std::tan(19 * rad));  // a centred dish, rim at 38 degrees
        run_result r = run_feedeff({"--offset", "--dish", "10", "--focal", exact(f), "--clearance",
                                    "-5", "--feed-tilt", tilt, "--format", "csv", "feed.txt"},
                                   dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = lines_of(r.out);
        ASSERT_EQ(lines.size(), 2u) << r.out;
        const std::vector<std::string> v = split(lines[1], ',');
        EXPECT_EQ(v[5], "1.000000") << lines[1];
        for (int k = 6; k <= 9; ++k)
            EXPECT_LE(std::stod(v[k]), 1.0) << lines[1];
    }
}
