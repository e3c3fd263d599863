#include "farfield/degree_trig.h"

#include <cmath>
#include <cstring>

#include "model/constants.h"

void cos_sin_degrees(double degrees, double& c, double& s)
{
    const double turn = std::fmod(degrees, 360.0);
    const double r = turn < 0 ? turn + 360.0 : turn;
    if (r == 0 || r == 90 || r == 180 || r == 270) {
        const int quarter = static_cast<int>(r / 90);
        const double cs[] = {1, 0, -1, 0};
        c = cs[quarter];
        // Sine is cosine a quarter turn back: for 270, quarter 3 reads cs[2], which is -1.
        s = cs[(quarter + 3) % 4];
        return;
    }
    c = std::cos(r * full_pi / 180);
    s = std::sin(r * full_pi / 180);
}

std::complex<double> polar_degrees(double mag, double degrees)
{
    double c, s;
    cos_sin_degrees(degrees, c, s);
    return {mag * c, mag * s};
}

// A table of 2^14 angles holds most of a 1 x 1 degree sphere's phases; a
// table an eighth of a file's phases keeps most of its repeats, and its
// memory a small part of the file's.
constexpr std::size_t max_turns = std::size_t{1} << 14;
constexpr std::size_t values_a_turn = 8;

phase_turns::phase_turns(std::size_t values)
{
    std::size_t n = 64;
    while (n * values_a_turn < values && n < max_turns)
        n *= 2;
    table_.resize(n);
    known_.resize(n);
    mask_ = n - 1;
}

std::complex<double> phase_turns::polar(double mag, double degrees)
{
    std::uint64_t bits;
    std::memcpy(&bits, &degrees, sizeof bits);
    const std::size_t at = ((bits * 0x9E3779B97F4A7C15u) >> 40) & mask_;
    turn& t = table_[at];
    if (!known_[at] || t.bits != bits) {
        cos_sin_degrees(degrees, t.c, t.s);
        t.bits = bits;
        known_[at] = true;
    }
    return {mag * t.c, mag * t.s};
}
