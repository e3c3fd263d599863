/*
 * Builds whole feed spheres from two principal cuts by the BOR1 law, in which the field varies
 * with phi as a single sine and cosine. One pair of functions starts from the E- and H-plane
 * patterns of a linear or circular feed, and two_cut_sphere from a field file that holds phi = 0
 * and 90. bor1_law_check goes the other way: it predicts the remaining cuts of a file from those
 * two and reports how far the worst one departs from the law.
 */
#include "farfield/bor1.h"

#include <cmath>
#include <utility>

#include "farfield/degree_trig.h"
#include "farfield/polarisation.h"

static std::vector<double> phi_steps(double phi_step)
{
    // The negated range test refuses NaN too.
    if (!(phi_step > 0 && phi_step <= 90) || std::fmod(360.0, phi_step) != 0)
        throw field_error("a BOR1 sphere needs a phi step that divides 360 degrees");
    std::vector<double> phi;
    const int count = static_cast<int>(std::lround(360.0 / phi_step));
    // Each angle is a product, not a running sum, so rounding does not build up. A step of 3 gives
    // 120 values from 0 to 357; 360 is left out because it repeats 0.
    for (int p = 0; p < count; ++p)
        phi.push_back(p * phi_step);
    return phi;
}

// Gives an x-polarised feed: E_theta = A cos phi and E_phi = -B sin phi. A alone fills the cut phi
// = 0 and B alone the cut phi = 90.
far_field bor1_field(const std::vector<double>& theta, const std::vector<std::complex<double>>& A,
                     const std::vector<std::complex<double>>& B, double phi_step,
                     double freq_mhz)
{
    if (theta.size() != A.size() || theta.size() != B.size())
        throw field_error("the E- and H-plane fields have unequal lengths");
    far_field f;
    f.kind = field_kind::cuts;
    f.theta = theta;
    f.phi = phi_steps(phi_step);
    field_sample s;
    s.freq_mhz = freq_mhz;
    s.e_theta.resize(f.phi.size() * theta.size());
    s.e_phi.resize(f.phi.size() * theta.size());
    for (std::size_t p = 0; p < f.phi.size(); ++p) {
        double c, sn;
        cos_sin_degrees(f.phi[p], c, sn);
        for (std::size_t t = 0; t < theta.size(); ++t) {
            s.e_theta[field_index(f, p, t)] = A[t] * c;
            s.e_phi[field_index(f, p, t)] = -B[t] * sn;
        }
    }
    f.samples.push_back(std::move(s));
    return f;
}

far_field bor1_circular_field(const std::vector<double>& theta,
                              const std::vector<std::complex<double>>& A,
                              const std::vector<std::complex<double>>& B, double phi_step,
                              double freq_mhz, bool right)
{
    far_field f = bor1_field(theta, A, B, phi_step, freq_mhz);
    // The circular feed is the linear one plus a copy turned by 90 degrees in quadrature. Each
    // carries sqrt(0.5), which keeps the total power; the sign of the imaginary part sets the
    // sense.
    const std::complex<double> q(0, right ? std::sqrt(0.5) : -std::sqrt(0.5));
    field_sample& s = f.samples.front();
    for (std::size_t p = 0; p < f.phi.size(); ++p) {
        double c, sn;
        cos_sin_degrees(f.phi[p], c, sn);
        for (std::size_t t = 0; t < theta.size(); ++t) {
            const std::size_t i = field_index(f, p, t);
            // The turned feed: E_theta = A sin phi, E_phi = B cos phi.
            s.e_theta[i] = std::sqrt(0.5) * s.e_theta[i] + q * (A[t] * sn);
            s.e_phi[i] = std::sqrt(0.5) * s.e_phi[i] + q * (B[t] * c);
        }
    }
    return f;
}

far_field two_cut_sphere(const far_field& f, double phi_step)
{
    const std::size_t n = f.theta.size();
    if (f.phi.size() != 2 || f.phi[0] != 0.0 || f.phi[1] != 90.0)
        throw field_error(f.source + ": the two-cut form holds phi = 0 and 90 only");
    // Starts as a copy so that theta, the source and the frequencies carry over; phi and both
    // field arrays are then replaced.
    far_field sphere = f;
    sphere.phi = phi_steps(phi_step);
    for (std::size_t k = 0; k < f.samples.size(); ++k) {
        const field_sample& cuts = f.samples[k];
        // Each array holds n values for phi = 0 followed by n for phi = 90, and the n + t indices
        // below rely on it.
        if (cuts.e_theta.size() != 2 * n || cuts.e_phi.size() != 2 * n)
            throw field_error(f.source + ": the cuts hold too few values for their theta");
        field_sample& s = sphere.samples[k];
        s.e_theta.assign(sphere.phi.size() * n, 0.0);
        s.e_phi.assign(sphere.phi.size() * n, 0.0);
        // On the axis E_x = E_theta(0), E_y = E_phi(0): a part more than
        // pol_refusal_db below the other is left out.
        std::size_t axis = 0;
        // Finds the sample nearest theta = 0, which need not be the first one; on a tie the
        // earlier stays.
        for (std::size_t t = 1; t < n; ++t)
            if (std::fabs(f.theta[t]) < std::fabs(f.theta[axis]))
                axis = t;
        const double ex = n ? std::abs(cuts.e_theta[axis]) : 0.0;
        const double ey = n ? std::abs(cuts.e_phi[axis]) : 0.0;
        const double ratio = std::pow(10.0, pol_refusal_db / 20);
        // With a limit of 20 dB, for example, ratio is 10, and ex = 0.05 beside ey = 1 drops the x
        // part. Two equal values, zeros included, keep both parts.
        const bool keep_x = !(ex * ratio < ey), keep_y = !(ey * ratio < ex);
        for (std::size_t p = 0; p < sphere.phi.size(); ++p) {
            double c, sn;
            cos_sin_degrees(sphere.phi[p], c, sn);
            for (std::size_t t = 0; t < n; ++t) {
                std::complex<double> et = 0.0, ep = 0.0;
                // The x part takes E_theta from the cut phi = 0 and E_phi from phi = 90; the y
                // part below takes the opposite pair. With both kept, phi = 0 and 90 return the
                // original cuts.
                if (keep_x) {
                    et += cuts.e_theta[t] * c;
                    ep += cuts.e_phi[n + t] * sn;
                }
                if (keep_y) {
                    et += cuts.e_theta[n + t] * sn;
                    ep += cuts.e_phi[t] * c;
                }
                s.e_theta[field_index(sphere, p, t)] = et;
                s.e_phi[field_index(sphere, p, t)] = ep;
            }
        }
    }
    return sphere;
}

// Returns nothing when there is no further cut to compare or the arrays do not match their angles,
// so an empty result does not mean that the law holds.
std::optional<bor1_check> bor1_law_check(const far_field& f, std::size_t sample)
{
    const std::size_t n = f.theta.size();
    if (f.other_phi.empty() || f.phi.size() != 2 || sample >= f.samples.size())
        return std::nullopt;
    const field_sample& s = f.samples[sample];
    if (s.e_theta.size() != 2 * n || s.other_e_theta.size() != f.other_phi.size() * n ||
        s.other_e_phi.size() != s.other_e_theta.size())
        return std::nullopt;
    auto size = [](std::complex<double> a, std::complex<double> b) {
        return std::sqrt(std::norm(a) + std::norm(b));
    };
    double peak = 0.0;
    for (std::size_t i = 0; i < 2 * n; ++i)
        peak = std::fmax(peak, size(s.e_theta[i], s.e_phi[i]));
    for (std::size_t i = 0; i < s.other_e_theta.size(); ++i)
        peak = std::fmax(peak, size(s.other_e_theta[i], s.other_e_phi[i]));
    // Directions far below the peak are skipped, since a small absolute error there would give a
    // large ratio.
    const double floor = peak * std::pow(10.0, -bor1_check_range_db / 20);
    bor1_check worst{0.0, f.other_phi.front()};
    double ratio = 0.0;
    for (std::size_t c = 0; c < f.other_phi.size(); ++c) {
        double cs, sn;
        cos_sin_degrees(f.other_phi[c], cs, sn);
        for (std::size_t t = 0; t < n; ++t) {
            const std::complex<double> et = s.e_theta[t] * cs + s.e_theta[n + t] * sn;
            const std::complex<double> ep = s.e_phi[t] * cs + s.e_phi[n + t] * sn;
            const double law = size(et, ep);
            // The negated test skips NaN as well, and the zero test prevents 0/0 when the floor
            // itself is 0.
            if (!(law >= floor) || law == 0.0)
                continue;
            const double off = size(s.other_e_theta[c * n + t] - et, s.other_e_phi[c * n + t] - ep);
            // Starting from 0 with a strict comparison, a perfect fit reports 0 dB at the first of
            // the other cuts.
            if (off / law > ratio) {
                ratio = off / law;
                worst.phi = f.other_phi[c];
            }
        }
    }
    // The error relative to the law's field, as a level change: a ratio of 0.1 gives 20 log10(1.1)
    // = 0.83 dB.
    worst.db = 20 * std::log10(1 + ratio);
    return worst;
}
