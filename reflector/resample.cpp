#include <algorithm>
#include <cmath>
#include <string>

#include "reflector/cubic_spline.h"
#include "reflector/efficiency.h"
#include "reflector/resample.h"
#include "model/fixed_text.h"
#include "reflector/integrals.h"
#include "model/constants.h"

namespace {

[[noreturn]] void refuse(const plane_cut& cut, const std::string& why)
{
    throw feed_error(cut.source + ": " + why);
}

void check_cut(const plane_cut& cut)
{
    const std::size_t n = cut.angle.size();
    if (cut.db.size() != n || cut.phase.size() != n)
        refuse(cut, "the cut has " + std::to_string(n) + " angles, " +
                        std::to_string(cut.db.size()) + " levels and " +
                        std::to_string(cut.phase.size()) + " phases");
    if (n < 2)
        refuse(cut, "the pattern has " + std::to_string(n) +
                        (n == 1 ? " data point" : " data points") + "; feedeff needs at least 2");
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(cut.angle[i]))
            refuse(cut, "the angle of data point " + std::to_string(i + 1) + " is out of range");
        if (i > 0 && !(cut.angle[i] > cut.angle[i - 1]))
            refuse(cut, "the angles do not rise from " + short_text(cut.angle[i - 1]) + " to " +
                            short_text(cut.angle[i]) + " degrees");
    }
    if (!(cut.angle.front() <= 0.0 && cut.angle.back() >= 180.0))
        refuse(cut, "the pattern covers " + short_text(cut.angle.front()) + " to " +
                        short_text(cut.angle.back()) + " degrees; feedeff needs 0 to 180");
}

// Field magnitudes of the data points, 10^(-dB/20).
std::vector<double> magnitudes(const plane_cut& cut)
{
    std::vector<double> amp(cut.db.size());
    for (std::size_t i = 0; i < amp.size(); ++i) {
        amp[i] = std::pow(10.0, -cut.db[i] / 20);
        if (!std::isfinite(amp[i]))
            refuse(cut, "the level at " + short_text(cut.angle[i]) + " degrees is out of range");
        if (!std::isfinite(cut.phase[i]))
            refuse(cut, "the phase at " + short_text(cut.angle[i]) + " degrees is out of range");
    }
    return amp;
}

// The field through a null changes sign, which the data show as a
// magnitude falling to a minimum and rising again across a phase step
// near 180 degrees. A step of more than 90 degrees between two points at
// the bottom of such a dip is taken as a sign change: the magnitude
// carries the sign and the phase loses the step, so that both run
// smoothly through the null for the splines. Where the magnitude falls or
// rises on through a step, the step is the phase's own.
void carry_sign_changes(std::vector<double>& amp, std::vector<double>& phase)
{
    const std::vector<double> mag = amp;
    const std::size_t n = amp.size();
    double sign = 1.0;
    double removed = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        double step = phase[i] - removed - phase[i - 1];
        bool falls_in = i < 2 || mag[i - 1] <= mag[i - 2];
        bool rises_out = i + 1 >= n || mag[i] <= mag[i + 1];
        if (std::fabs(step) > 90.0 && falls_in && rises_out) {
            sign = -sign;
            removed += step > 0 ? 180.0 : -180.0;
        }
        amp[i] *= sign;
        phase[i] -= removed;
    }
}

// Where the spline swings across zero between two points of one sign, the
// field is taken as zero.
double settled(double value, double left, double right)
{
    if (left >= 0 && right >= 0 && value < 0)
        return 0.0;
    if (left <= 0 && right <= 0 && value > 0)
        return 0.0;
    return value;
}

// The cut's complex field at each of degrees.
std::vector<std::complex<double>> resampled_field(const plane_cut& cut,
                                                  const std::vector<double>& degrees)
{
    check_cut(cut);
    return resampled_values(cut.angle, magnitudes(cut), cut.phase, degrees, cut.source);
}

// A power of two that brings the peak magnitude near 1, so that the
// integrals neither overflow nor underflow; the ratios are unchanged.
double scale_of(const feed_fields& feed)
{
    double peak = 0.0;  // of the parts, within a factor sqrt(2) of the magnitudes
    for (std::size_t i = 0; i < feed.theta.size(); ++i)
        for (std::complex<double> v : {feed.A[i], feed.B[i]})
            peak = std::fmax(peak, std::fmax(std::fabs(v.real()), std::fabs(v.imag())));
    for (double power : feed.grid.power)
        peak = std::fmax(peak, std::sqrt(power));
    if (!(peak > 0) || !std::isfinite(peak))
        return 1.0;
    int exponent;
    std::frexp(peak, &exponent);
    return std::ldexp(1.0, -std::clamp(exponent, -1000, 1000));
}

}  // namespace

std::vector<std::complex<double>> resampled_values(const std::vector<double>& angle,
                                                   std::vector<double> amp,
                                                   std::vector<double> phase,
                                                   const std::vector<double>& degrees,
                                                   const std::string& source)
{
    carry_sign_changes(amp, phase);
    std::vector<double> amp_fine;
    std::vector<double> phase_fine;
    spline_values(angle, amp, spline_bends(angle, amp), degrees, amp_fine);
    spline_values(angle, phase, spline_bends(angle, phase), degrees, phase_fine);
    std::vector<std::complex<double>> field(degrees.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < degrees.size(); ++i) {
        if (!std::isfinite(amp_fine[i]) || !std::isfinite(phase_fine[i]))
            throw feed_error(source + ": the pattern resamples to a value out of range at " +
                             short_text(degrees[i]) + " degrees");
        while (k + 2 < amp.size() && angle[k + 1] < degrees[i])
            ++k;
        double a = settled(amp_fine[i], amp[k], amp[k + 1]);
        double phi = phase_fine[i] * (full_pi / 180);
        field[i] = {a * std::cos(phi), a * std::sin(phi)};
    }
    return field;
}

std::vector<double> fine_degrees()
{
    std::vector<double> degrees(fine_steps + 1);
    for (int i = 0; i <= fine_steps; ++i)
        degrees[i] = 180.0 * i / fine_steps;
    return degrees;
}

// The parts of the field at fine grid point i, scaled by
// feed.factors.scale; add_grid_factors keeps them in feed.factors.parts.
static point_parts point_parts_of(const feed_fields& feed, std::size_t i)
{
    const double s = feed.factors.scale;
    point_parts p;
    if (feed.grid.co.empty()) {
        std::complex<double> a = feed.A[i] * s;
        std::complex<double> b = feed.B[i] * s;
        p.co = 0.5 * (a + b);
        std::complex<double> xp = 0.5 * (a - b);
        p.within = std::norm(a) + std::norm(b);
        p.rest = std::norm(xp);
        p.cross_peak = p.rest;
        return p;
    }
    p.co = feed.grid.co[i] * s;
    const double power = feed.grid.power[i] * s * s;
    p.within = 2 * power;
    p.rest = std::fmax(power - std::norm(p.co), 0.0);
    const double cross = feed.grid.cross_peak[i] * s;
    p.cross_peak = cross * cross;
    return p;
}

feed_fields resample_feed(const plane_cut& e_plane, const plane_cut& h_plane)
{
    feed_fields feed;
    const std::vector<double> degrees = fine_degrees();
    feed.theta.resize(fine_steps + 1);
    for (int i = 0; i <= fine_steps; ++i)
        feed.theta[i] = full_pi * i / fine_steps;
    feed.A = resampled_field(e_plane, degrees);
    feed.B = resampled_field(h_plane, degrees);
    add_grid_factors(feed);
    return feed;
}

void add_grid_factors(feed_fields& feed)
{
    const std::size_t n = feed.theta.size();
    grid_factors& g = feed.factors;
    g.sin_theta.resize(n);
    g.tan_half.resize(n);
    g.one_minus_cos.resize(n);
    g.co_phase.resize(n);
    g.parts.resize(n);
    g.scale = scale_of(feed);
    g.co_peak = 0.0;
    std::vector<double> power(n);
    for (std::size_t i = 0; i < n; ++i) {
        double t = feed.theta[i];
        double c = std::cos(t);
        g.sin_theta[i] = std::sin(t);
        g.tan_half[i] = 1 + c > 0 ? g.sin_theta[i] / (1 + c) : std::tan(0.5 * t);
        g.one_minus_cos[i] = 1 - c;
        const point_parts pt = point_parts_of(feed, i);
        g.parts[i] = pt;
        const std::complex<double> co = pt.co;
        g.co_peak = std::fmax(g.co_peak, std::norm(co));
        power[i] = 0.5 * pt.within * g.sin_theta[i];  // the mean of |E|^2 over phi, times sin
        double phase = std::arg(co);
        if (i > 0)
            phase += 2 * full_pi * std::round((g.co_phase[i - 1] - phase) / (2 * full_pi));
        g.co_phase[i] = phase;
    }
    std::vector<double> w = integral_weights(n, full_pi / static_cast<double>(n - 1), 0.0, full_pi);
    g.total_power = 0.0;
    for (std::size_t i = 0; i < w.size(); ++i)
        g.total_power += w[i] * power[i];
}

double level_of(double magnitude)
{
    return magnitude > 0 ? std::fmax(20 * std::log10(magnitude), level_floor) : level_floor;
}

std::vector<double> plane_levels(const std::vector<std::complex<double>>& field)
{
    std::vector<double> levels(field.size());
    for (std::size_t i = 0; i < field.size(); ++i)
        levels[i] = level_of(std::abs(field[i]));
    return levels;
}

pattern_levels levels_of(const feed_fields& feed)
{
    pattern_levels p;
    const grid_parts& g = feed.grid;
    const bool grid = !g.diag_co.empty();
    p.e_plane = plane_levels(feed.A);
    p.h_plane = plane_levels(feed.B);
    for (std::size_t i = 0; i < feed.theta.size(); ++i) {
        if (!grid) {
            p.co_polar.push_back(level_of(std::abs(0.5 * (feed.A[i] + feed.B[i]))));
            p.cross_polar.push_back(level_of(std::abs(0.5 * (feed.A[i] - feed.B[i]))));
            continue;
        }
        p.co_polar.push_back(level_of(g.diag_co[i]));
        p.cross_polar.push_back(level_of(g.diag_cross[i]));
        p.e_cross.push_back(level_of(g.e_cross[i]));
        p.h_cross.push_back(level_of(g.h_cross[i]));
    }
    return p;
}
