#include <cmath>
#include <iostream>
#include <string>

#include "analysis/fail.h"
#include "analysis/spline.h"
#include "model/feedphase.h"
#include "model/stop.h"

// Negative overshoots of the spline smaller than this are taken as noise.
constexpr double overshoot_limit = 0.1;
constexpr double overshoot_floor = 1e-06;

static int last_point(int in_count, int npatt)
{
    if (in_count < 2 || in_count > max_ang)
        analysis_fail(std::string("the ") + plane_name(npatt) +
                      " pattern cannot be resampled: it needs 2 to 181 data points and has " +
                      std::to_string(in_count));
    return in_count - 1;
}

static void not_finite(int npatt, const char* what, int degree)
{
    analysis_fail(std::string("the ") + plane_name(npatt) + " pattern resamples to a " + what +
                  " that is out of range at " + std::to_string(degree) + " degrees");
}

void feedphase::amp_interpolate()
{
    int n = last_point(in_count, npatt);
    Spline(in_ang.data(), in_ratio.data(), n, y2.data());
    angle_table& power = npatt == 1 ? Ep : Hp;
    for (int i = 0; i < max_ang; ++i) {
        double amplitude;
        Splint(in_ang.data(), in_ratio.data(), y2.data(), n, static_cast<double>(i), amplitude);
        if (amplitude < 0.0) {
            if (std::fabs(amplitude) < overshoot_limit) {
                amplitude = overshoot_floor;
            } else {
                std::cerr << " Bogus interpolation at " << i << "degrees" << nl;
                stop_program(1);
            }
        }
        if (!std::isfinite(amplitude))
            not_finite(npatt, "power ratio", i);
        power[i] = amplitude;
    }
}

void feedphase::phi_interpolate()
{
    int n = last_point(in_count, npatt);
    Spline(in_ang.data(), in_radians.data(), n, y2.data());
    angle_table& phi = npatt == 1 ? Ephi_in : Hphi_in;
    for (int i = 0; i < max_ang; ++i) {
        double phase;
        Splint(in_ang.data(), in_radians.data(), y2.data(), n, static_cast<double>(i), phase);
        if (!std::isfinite(phase))
            not_finite(npatt, "phase", i);
        phi[i] = phase;
    }
}

// The mean of a and b. Each is halved first only where their sum would
// overflow, so the bits are those of 0.5 * (a + b) wherever that is finite.
static double mean_of(double a, double b)
{
    double sum = a + b;
    return std::isfinite(sum) ? 0.5 * sum : 0.5 * a + 0.5 * b;
}

// The in-phase part of the feed voltage at degree i, signed.
static double phase_voltage(const feedphase& g, int i)
{
    double r = mean_of(g.Ep[i] * std::cos(g.Ephi[i]), g.Hp[i] * std::cos(g.Hphi[i]));
    return r >= 0.0 ? std::sqrt(r) : -std::sqrt(-r);
}

void feedphase::average_power_to_voltage()
{
    for (int i = 0; i < max_ang; ++i) {
        vfeed[i] = std::sqrt(mean_of(Ep[i], Hp[i]));
        vfeed_phase[i] = phase_voltage(*this, i);
    }
}

// Only the in-phase voltage depends on the feed shift; a sweep step needs
// it up to its half-angle.
void feedphase::in_phase_voltage(int last)
{
    for (int i = 0; i <= last && i < max_ang; ++i)
        vfeed_phase[i] = phase_voltage(*this, i);
}
