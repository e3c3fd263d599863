#pragma once

#include <cmath>
#include <ostream>

// A double rounded to single precision. Values beyond the float range
// become infinities, as the rounding of the hardware makes them.
inline float to_single(double v)
{
    constexpr double overflow = 0x1.ffffffp127;  // largest float plus half a step
    if (v >= overflow)
        return HUGE_VALF;
    if (v <= -overflow)
        return -HUGE_VALF;
    return static_cast<float>(v);
}

// A point that PostScript can take: no infinity, no NaN, and small enough
// that its conversion to points stays within PostScript's reals.
inline bool drawable(double x, double y)
{
    constexpr double limit = 1e30;  // mm
    return std::fabs(x) < limit && std::fabs(y) < limit;
}

// The three lines "/NAME findfont", "SIZE scalefont" and "setfont".
inline void select_font(std::ostream& out, const char* name, int size)
{
    out << '/' << name << " findfont" << '\n' << size << " scalefont" << '\n' << "setfont" << '\n';
}
