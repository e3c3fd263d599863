/*
 * Turns a field about the z axis by resampling it in phi: for each sample, component and theta,
 * the values round the cuts become a Fourier series that is evaluated at phi + deg. The series
 * takes the cuts as evenly spaced over the full circle, so deg need not be a multiple of their
 * step. With 4 cuts and deg = 90, cut 0 receives what cut 1 held.
 */
#include "farfield/field_rotation.h"

#include <cmath>
#include <complex>
#include <vector>

namespace {

using cplx = std::complex<double>;
constexpr double full_turn = 6.28318530717958647692;

// The values of one theta over the n cuts, at each cut's phi + shift
// (radians), from the series of harmonics -n/2..n/2, the last split in
// two halves where n is even.
std::vector<cplx> shifted(const std::vector<cplx>& v, double shift)
{
    const std::size_t n = v.size();
    const long half = static_cast<long>(n / 2);
    std::vector<cplx> turn(n);  // exp(-i 2 pi j / n)
    for (std::size_t j = 0; j < n; ++j)
        turn[j] = std::polar(1.0, -full_turn * static_cast<double>(j) / static_cast<double>(n));
    std::vector<cplx> out(n, 0.0);
    for (long m = -half; m <= half; ++m) {
        // A negative m wraps into 0..n-1 to index the table: for n = 8, m = -3 gives 5.
        const std::size_t step = static_cast<std::size_t>((m % static_cast<long>(n) +
                                                           static_cast<long>(n)) %
                                                          static_cast<long>(n));
        cplx c = 0.0;
        for (std::size_t k = 0; k < n; ++k)
            c += v[k] * turn[step * k % n];
        c /= static_cast<double>(n);
        // For even n, m = half and m = -half give the same sum over the cuts, so each takes half;
        // otherwise a zero shift would not return the input.
        if (n % 2 == 0 && (m == half || m == -half))
            c *= 0.5;
        c *= std::polar(1.0, static_cast<double>(m) * shift);
        for (std::size_t k = 0; k < n; ++k)
            out[k] += c * std::conj(turn[step * k % n]);
    }
    return out;
}

}  // namespace

far_field turned_field(const far_field& f, double deg)
{
    far_field g = f;
    const std::size_t nt = f.theta.size(), np = f.phi.size();
    const double shift = deg * full_turn / 360;
    for (field_sample& s : g.samples)
        for (std::vector<cplx>* part : {&s.e_theta, &s.e_phi})
            for (std::size_t t = 0; t < nt; ++t) {
                std::vector<cplx> v(np);
                for (std::size_t p = 0; p < np; ++p)
                    v[p] = (*part)[field_index(f, p, t)];
                const std::vector<cplx> w = shifted(v, shift);
                for (std::size_t p = 0; p < np; ++p)
                    (*part)[field_index(f, p, t)] = w[p];
            }
    return g;
}
