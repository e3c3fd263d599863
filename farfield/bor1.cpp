/*
 * Expands two principal-plane fields into a full sphere of samples by the cos phi and sin phi law.
 * The circular version first builds the linear sphere, then rewrites its single sample in place by
 * adding the feed turned 90 degrees.
 */
#include "farfield/bor1.h"

#include <cmath>
#include <utility>

#include "farfield/degree_trig.h"

far_field bor1_field(const std::vector<double>& theta, const std::vector<std::complex<double>>& A,
                     const std::vector<std::complex<double>>& B, double phi_step,
                     double freq_mhz)
{
    if (theta.size() != A.size() || theta.size() != B.size())
        throw field_error("the E- and H-plane fields have unequal lengths");
    // Written as a negation so that NaN is refused too. The remainder must be exactly zero: 0.5
    // passes, but 0.1 fails because its binary value does not divide 360.
    if (!(phi_step > 0 && phi_step <= 90) || std::fmod(360.0, phi_step) != 0)
        throw field_error("a BOR1 sphere needs a phi step that divides 360 degrees");
    far_field f;
    f.kind = field_kind::cuts;
    f.theta = theta;
    // A step of 90 gives 4 angles, 0 to 270; 360 is left out as it would repeat 0.
    const int count = static_cast<int>(std::lround(360.0 / phi_step));
    for (int p = 0; p < count; ++p)
        f.phi.push_back(p * phi_step);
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
    // With A = B = 1 both components have magnitude sqrt 0.5 at every phi, so the total power
    // equals that of the linear feed.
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
