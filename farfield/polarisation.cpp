/*
 * Turns far-field components into co- and cross-polar fields and settles which polarisation a feed
 * is taken in. Theta and phi components pass through ludwig3_of to x and y, which co_polar and
 * cross_polar then pick from or combine. Both use hand and circular, so the two circular senses
 * stay opposite under either time sign. choose_polarisation ranks the candidates by the size of
 * co_polar on the axis.
 */
#include "farfield/polarisation.h"

#include <cmath>

#include "model/fixed_text.h"

namespace {

constexpr double half_root = 0.70710678118654752440;  // 1 / sqrt 2
constexpr double far_below_db = 200;  // further down is rounding, told as "far"

// +1 for right-hand on e^{+jwt} data and left-hand on e^{-jwt} data.
double hand(polarisation pol, time_sign sign)
{
    // Whatever is not rhcp counts as left-hand, so only the two circular values may be passed in.
    double h = pol == polarisation::rhcp ? 1.0 : -1.0;
    return sign == time_sign::plus_jwt ? h : -h;
}

// With x = 1, y = -j and h = 1 the sum is 1 + j(-j) = 2, scaled to 1.414; with h = -1 it is 0. The
// scaling keeps the power of the two senses together equal to that of x and y.
std::complex<double> circular(const ludwig3& e, double h)
{
    const std::complex<double> j(0.0, h);
    return half_root * (e.x + j * e.y);
}

}  // namespace

const char* polarisation_name(polarisation pol)
{
    switch (pol) {
    case polarisation::x: return "x";
    case polarisation::y: return "y";
    case polarisation::rhcp: return "rhcp";
    case polarisation::lhcp: return "lhcp";
    case polarisation::linear: return "linear";
    case polarisation::automatic: break;
    }
    return "auto";
}

std::string polarisation_key(polarisation pol, double deg)
{
    return pol == polarisation::linear ? "linear:" + fixed_text(deg, 1) : polarisation_name(pol);
}

std::string polarisation_words(polarisation pol, double deg)
{
    return pol == polarisation::linear ? "linear at " + fixed_text(deg, 1) + " deg"
                                       : polarisation_name(pol);
}

bool polarisation_named(const std::string& name, polarisation& pol)
{
    // linear is left out since it needs an angle that a name does not carry; on false, pol is left
    // as it was.
    for (polarisation p : {polarisation::automatic, polarisation::x, polarisation::y,
                           polarisation::rhcp, polarisation::lhcp}) {
        if (name == polarisation_name(p)) {
            pol = p;
            return true;
        }
    }
    if (name == "X" || name == "Y") {
        pol = name == "X" ? polarisation::x : polarisation::y;
        return true;
    }
    return false;
}

ludwig3 ludwig3_of(std::complex<double> e_theta, std::complex<double> e_phi, double phi)
{
    // A plain rotation by phi: at phi = 0 it gives (E_theta, E_phi), at 90 degrees (-E_phi,
    // E_theta).
    const double c = std::cos(phi), s = std::sin(phi);
    return {e_theta * c - e_phi * s, e_theta * s + e_phi * c};
}

std::complex<double> co_polar(polarisation pol, const ludwig3& e, time_sign sign)
{
    // linear also lands in default and gives e.x as it stands; no angle is applied here.
    switch (pol) {
    case polarisation::y: return e.y;
    case polarisation::rhcp:
    case polarisation::lhcp: return circular(e, hand(pol, sign));
    default: return e.x;
    }
}

std::complex<double> cross_polar(polarisation pol, const ludwig3& e, time_sign sign)
{
    switch (pol) {
    // Turning the axes a quarter turn takes x to y and y to -x, hence the sign.
    case polarisation::y: return -e.x;
    case polarisation::rhcp:
    case polarisation::lhcp: return circular(e, -hand(pol, sign));
    default: return e.y;
    }
}

bool choose_polarisation(polarisation asked, const ludwig3& axis, time_sign sign, bool circular,
                         polarisation& chosen, std::string& error)
{
    polarisation best = polarisation::x;
    double best_field = 0.0;
    for (polarisation p :
         {polarisation::x, polarisation::y, polarisation::rhcp, polarisation::lhcp}) {
        // Leaving the loop is enough because the circular pair stands last in the list.
        if (!circular && (p == polarisation::rhcp || p == polarisation::lhcp))
            break;
        double field = std::abs(co_polar(p, axis, sign));
        // Strictly greater keeps the earlier one on a tie, and x when the field on the axis is
        // zero.
        if (field > best_field) {
            best = p;
            best_field = field;
        }
    }
    if (asked == polarisation::automatic) {
        chosen = best;
        return true;
    }
    const double field = std::abs(co_polar(asked, axis, sign));
    // Multiplying instead of dividing copes with a zero field. The 20 dB are a factor of 10: 0.05
    // against 1 gives 0.5 < 1 and is refused, with 26.0 dB in the message. When all fields are
    // zero, asked is accepted.
    if (field * std::pow(10.0, pol_refusal_db / 20) < best_field) {
        const std::string name = polarisation_name(asked);
        const std::string fits = polarisation_name(best);
        error = "--pol " + name + ": the feed's co-polar field in " + name + " on the axis is ";
        const double db = field > 0 ? 20 * std::log10(best_field / field) : HUGE_VAL;
        error += db < far_below_db ? fixed_text(db, 1) + " dB" : "far";
        error += " below its field in " + fits + "; --pol " + fits + " fits this feed";
        return false;
    }
    chosen = asked;
    return true;
}

std::string auto_pol_line(polarisation chosen)
{
    return std::string("--pol auto: ") + polarisation_name(chosen) +
           ", the strongest co-polar field on the axis";
}
