#pragma once

#include <cstddef>
#include <ios>
#include <iosfwd>
#include <string>

// Floating-point numbers as text, made by std::to_chars: the same
// characters as a stream in the classic locale gives for the same flags
// (fixed, scientific, hexfloat or general; showpoint, showpos, uppercase),
// precision, width, fill and adjustment, but independent of the C runtime's
// printf. Every number talveros writes goes through here.

// Room for the text of any number at this precision: a sign, 309 integer
// digits, a point, the fraction digits and an exponent.
constexpr std::size_t float_text_room(std::streamsize precision)
{
    return static_cast<std::size_t>(precision < 0 ? 6 : precision < 1 << 30 ? precision : 1 << 30) + 330;
}

// The text of v for these flags and precision, without any padding to a
// width. Writes at most float_text_room(precision) characters at buf and
// returns how many.
std::size_t float_text(char* buf, double v, std::ios_base::fmtflags flags,
                       std::streamsize precision);

// What "out << v" writes for a double or float v, padding and the reset
// of the width included.
void put_float(std::ostream& out, double v);

// A number to write with put_float: out << num{v}.
struct num {
    double value;
};

inline std::ostream& operator<<(std::ostream& out, num n)
{
    put_float(out, n.value);
    return out;
}

// A number as a message shows it: general notation, 6 digits.
std::string number_text(double value);
