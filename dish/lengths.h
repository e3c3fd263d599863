#pragma once

#include <optional>
#include <string>

// A length as the options take it: a bare number of wavelengths, or a
// number with one of the units wl, m, cm, mm, in, ft.
enum class length_unit { wl, m, cm, mm, in, ft };

struct length_value {
    double number = 0;
    length_unit unit = length_unit::wl;
    std::string text;  // as typed, for messages
};

// The unit of that name (wl, m, cm, mm, in, ft); false for none.
bool unit_named(const std::string& name, length_unit& unit);

// True for every unit but wl.
bool is_physical(const length_value& value);

// The length in metres; only for a physical one.
double metres_of(const length_value& value);

// The free-space wavelength at the frequency, metres (c = 299 792 458 m/s).
double wavelength_m(double freq_mhz);

// The length in wavelengths at the frequency; a bare number as it is.
double wavelengths_of(const length_value& value, double freq_mhz);

// A frequency in MHz as the outputs name it: to 1 kHz, without trailing
// zeros ("1296", "9500", "1296.5").
std::string mhz_text(double mhz);

// A length of wavelengths at the frequency written in like's unit, to 10
// significant digits, for messages: "-140cm" beside a clearance typed
// "-160cm", a bare number beside a bare one.
std::string length_text_like(double wavelengths, const length_value& like, double freq_mhz);
