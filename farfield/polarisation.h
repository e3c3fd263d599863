#pragma once

#include <complex>
#include <string>

#include "farfield/far_field.h"

// The feed's polarisation the co-polar field is taken in; automatic is
// resolved to one of the others by choose_polarisation.
// linear: Ludwig-3 co-polar at an angle from x that goes beside it.
enum class polarisation { automatic, x, y, rhcp, lhcp, linear };

// "auto", "x", "y", "rhcp", "lhcp".
const char* polarisation_name(polarisation pol);

// The polarisation as the JSON names it, "linear:30.0" for linear at deg
// from x, and as the text does, "linear at 30.0 deg".
std::string polarisation_key(polarisation pol, double deg);
std::string polarisation_words(polarisation pol, double deg);

// The polarisation of that name, as polarisation_name gives it (x and y
// also in capitals); false when it names none.
bool polarisation_named(const std::string& name, polarisation& pol);

// Ludwig's third components of a field: E_x = E_theta cos phi - E_phi
// sin phi, E_y = E_theta sin phi + E_phi cos phi (phi in radians).
struct ludwig3 {
    std::complex<double> x;
    std::complex<double> y;
};
ludwig3 ludwig3_of(std::complex<double> e_theta, std::complex<double> e_phi, double phi);

// The co- and cross-polar fields of pol (not automatic). Circular ones
// in the IEEE sense as radiated: right-hand E_co = (E_x + j E_y) / sqrt 2
// for e^{+jwt} data, the conjugate sense for e^{-jwt}.
std::complex<double> co_polar(polarisation pol, const ludwig3& e, time_sign sign);
std::complex<double> cross_polar(polarisation pol, const ludwig3& e, time_sign sign);

// A co-polar field this much weaker on the axis than another's is refused.
constexpr double pol_refusal_db = 20.0;

// Resolves asked against the field on the axis: automatic takes the one
// of x, y (and, with circular, rhcp, lhcp) whose co-polar field there is
// strongest, the first of them on a tie. False, with a message in error,
// when asked is one whose co-polar field on the axis is more than
// pol_refusal_db below another's; the message names the one that fits.
bool choose_polarisation(polarisation asked, const ludwig3& axis, time_sign sign, bool circular,
                         polarisation& chosen, std::string& error);

// The line that tells what automatic chose: "--pol auto: x, the
// strongest co-polar field on the axis".
std::string auto_pol_line(polarisation chosen);
