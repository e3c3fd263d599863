// The analysis of a full grid without the BOR1 assumption, against the
// two-cut analysis of exactly BOR1 feeds and against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "farfield/bor1.h"
#include "reflector/efficiency.h"
#include "reflector/full_grid.h"

namespace {

using cplx = std::complex<double>;
constexpr double pi = 3.14159265358979323846;
constexpr double rad = pi / 180;

// A co-polar plane field in talveros' phase sign: cos^q(theta / 2), its
// phase centre d wavelengths toward the dish.
struct plane_law {
    double q;
    double d;
    cplx at(double deg) const
    {
        double t = deg * rad;
        return std::pow(std::cos(t / 2), q) * std::polar(1.0, 2 * pi * d * (1 - std::cos(t)));
    }
};

std::vector<double> theta_grid(double step)
{
    std::vector<double> t;
    for (int i = 0; i * step <= 180.0 + 1e-9; ++i)
        t.push_back(i * step);
    return t;
}

plane_cut cut_of(const plane_law& law, const std::vector<double>& theta, const char* name)
{
    plane_cut cut;
    cut.source = name;
    for (double deg : theta) {
        cplx v = law.at(deg);
        cut.angle.push_back(deg);
        cut.db.push_back(-20 * std::log10(std::abs(v)));
        cut.phase.push_back(std::arg(v) / rad);
    }
    // unwrap
    for (std::size_t i = 1; i < cut.phase.size(); ++i)
        cut.phase[i] += 360 * std::round((cut.phase[i - 1] - cut.phase[i]) / 360);
    return cut;
}

// Values in e^{+jwt}, the conjugates of talveros' sign.
std::vector<cplx> nec_sign(const plane_law& law, const std::vector<double>& theta)
{
    std::vector<cplx> v;
    for (double deg : theta)
        v.push_back(std::conj(law.at(deg)));
    return v;
}

std::vector<efficiency_row> rows_of(const feed_fields& feed)
{
    std::vector<efficiency_row> rows;
    for (int deg = 20; deg <= 90; deg += 5)
        rows.push_back(efficiency_at(feed, deg, {}));
    return rows;
}

void expect_rows_near(const std::vector<efficiency_row>& got, const std::vector<efficiency_row>& want,
                      double tol, const std::string& what)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const efficiency_row& g = got[i];
        const efficiency_row& w = want[i];
        SCOPED_TRACE(what + ", half-angle " + std::to_string(w.half_angle));
        EXPECT_NEAR(g.spillover, w.spillover, tol);
        EXPECT_NEAR(g.taper, w.taper, tol);
        EXPECT_NEAR(g.polarization, w.polarization, tol);
        EXPECT_NEAR(g.phase, w.phase, tol);
        EXPECT_NEAR(g.blockage, w.blockage, tol);
        EXPECT_NEAR(g.aperture, w.aperture, tol);
        EXPECT_NEAR(g.phase_center, w.phase_center, 0.001);
        EXPECT_NEAR(g.edge_e_db, w.edge_e_db, 0.01);
        EXPECT_NEAR(g.edge_h_db, w.edge_h_db, 0.01);
        ASSERT_EQ(g.cross_pol_db.has_value(), w.cross_pol_db.has_value());
        if (w.cross_pol_db) {
            EXPECT_NEAR(*g.cross_pol_db, *w.cross_pol_db, 0.01);
        }
        EXPECT_NEAR(g.spillover * g.taper * g.polarization * g.phase * g.blockage, g.aperture,
                    1e-12);
    }
}

far_field conjugated(far_field f)
{
    f.convention = time_sign::minus_jwt;
    for (field_sample& s : f.samples) {
        for (cplx& v : s.e_theta)
            v = std::conj(v);
        for (cplx& v : s.e_phi)
            v = std::conj(v);
    }
    return f;
}

// The feed turned by 90 degrees about the axis: x becomes y.
far_field turned(const far_field& f)
{
    far_field t = f;
    const std::size_t quarter = f.phi.size() / 4;
    for (std::size_t s = 0; s < f.samples.size(); ++s)
        for (std::size_t p = 0; p < f.phi.size(); ++p)
            for (std::size_t i = 0; i < f.theta.size(); ++i) {
                std::size_t from = field_index(f, (p + f.phi.size() - quarter) % f.phi.size(), i);
                t.samples[s].e_theta[field_index(f, p, i)] = f.samples[s].e_theta[from];
                t.samples[s].e_phi[field_index(f, p, i)] = f.samples[s].e_phi[from];
            }
    return t;
}

// The right-hand circular feed of two such feeds in quadrature, x - j y.
far_field right_hand(const far_field& x)
{
    far_field r = x;
    far_field y = turned(x);
    const double h = std::sqrt(0.5);
    for (std::size_t i = 0; i < x.samples[0].e_theta.size(); ++i) {
        r.samples[0].e_theta[i] = h * (x.samples[0].e_theta[i] - cplx(0, 1) * y.samples[0].e_theta[i]);
        r.samples[0].e_phi[i] = h * (x.samples[0].e_phi[i] - cplx(0, 1) * y.samples[0].e_phi[i]);
    }
    return r;
}

}  // namespace

// A BOR1 feed of different E- and H-plane beamwidths and phase centres:
// its whole sphere gives the rows of its two cuts, in every polarisation
// and time sign it can be put in, on fine and coarse theta grids.
TEST(FullGrid, ExactlyBor1SphereGivesItsTwoCutRows)
{
    const plane_law a{10, 0.25};
    const plane_law b{6, -0.1};
    for (double step : {1.0, 5.0}) {
        const std::vector<double> theta = theta_grid(step);
        const std::vector<efficiency_row> two_cut =
            rows_of(resample_feed(cut_of(a, theta, "E"), cut_of(b, theta, "H")));
        const far_field x = bor1_field(theta, nec_sign(a, theta), nec_sign(b, theta), 5.0, 1296);
        struct {
            const char* what;
            far_field field;
            polarisation pol;
        } cases[] = {
            {"x", x, polarisation::x},
            {"x, e^{-jwt}", conjugated(x), polarisation::x},
            {"y", turned(x), polarisation::y},
            {"rhcp", right_hand(x), polarisation::rhcp},
            {"rhcp, e^{-jwt}", conjugated(right_hand(x)), polarisation::rhcp},
        };
        for (const auto& c : cases) {
            const std::string what = std::string(c.what) + ", step " + std::to_string(step);
            feed_fields feed = grid_feed(c.field, 0, c.pol);
            ASSERT_TRUE(feed.grid.bor1.has_value());
            EXPECT_NEAR(*feed.grid.bor1, 1.0, 1e-9) << what;
            std::vector<efficiency_row> rows = rows_of(feed);
            // A circular feed's plane cuts are both CO, (A + B) / 2.
            std::vector<efficiency_row> want = two_cut;
            if (c.pol == polarisation::rhcp)
                for (std::size_t i = 0; i < want.size(); ++i) {
                    double mean = std::abs(0.5 * (a.at(want[i].half_angle) + b.at(want[i].half_angle)));
                    double path = 20 * std::log10((1 + std::cos(want[i].half_angle * rad)) / 2);
                    want[i].edge_e_db = want[i].edge_h_db = 20 * std::log10(mean) + path;
                }
            expect_rows_near(rows, want, 1e-4, what);
            EXPECT_EQ(rows[0].bor1, feed.grid.bor1);
        }
    }
}
