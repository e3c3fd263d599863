// A feed whose field ends at a hard edge, at, just inside and just outside
// the rim, sampled at several steps: every factor and their product stay
// within 0 to 1.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "feedeff_support.h"
#include "run_program.h"

namespace {

const double pi = 3.14159265358979323846;

// A pattern file of step degrees: 0 dB, or cos taper dB down at 90
// degrees, up to edge, 200 dB down beyond it.
std::string edge_file(double step, double edge, double taper)
{
    std::ostringstream out;
    out.precision(12);
    const int n = static_cast<int>(std::lround(180 / step));
    for (int i = 0; i <= n; ++i) {
        const double angle = 180.0 * i / n;
        const double db = angle <= edge ? taper * std::pow(std::sin(angle * pi / 360), 2) : 200.0;
        out << angle << ' ' << db << " 0\n";
    }
    return out.str();
}

}  // namespace

TEST(HardEdge, NoFactorAboveOne)
{
    const std::string dir = make_scratch_dir();
    for (double fd : {0.25, 0.4, 0.5, 0.7}) {
        const double rim = 2 * std::atan(1 / (4 * fd)) * 180 / pi;
        for (double step : {1.0, 0.25, 0.1, 0.01}) {
            for (double off : {0.0, -1e-4, 1e-4, -step / 2, step / 2, -0.3, 0.3}) {
                for (double taper : {0.0, 10.0}) {
                    const double edge = rim + off;
                    SCOPED_TRACE("f/D " + std::to_string(fd) + ", step " + std::to_string(step) +
                                 ", edge " + std::to_string(edge) + ", taper " +
                                 std::to_string(taper));
                    write_file(dir + "/E.txt", edge_file(step, edge, taper));
                    std::ostringstream fds;
                    fds.precision(17);
                    fds << fd;
                    run_result r = run_feedeff({"--format", "csv", "--fd", fds.str(), "E.txt",
                                                "E.txt"},
                                               dir);
                    ASSERT_EQ(r.status, 0) << r.err;
                    std::vector<std::string> lines = lines_of(r.out);
                    ASSERT_EQ(lines.size(), 2u) << r.out;
                    std::vector<std::string> f = split(lines[1], ',');
                    // spillover, taper, polarisation, phase, blockage, aperture
                    for (int k = 4; k <= 9; ++k) {
                        const double v = std::stod(f[k]);
                        EXPECT_GE(v, 0.0) << lines[0] << "\n" << lines[1];
                        EXPECT_LE(v, 1.0) << lines[0] << "\n" << lines[1];
                    }
                }
            }
        }
    }
}
