/*
 * Converts lengths through one table that ties each unit's name to its enum value and its size in
 * metres. A physical length goes to metres and is divided by the free-space wavelength, so it
 * needs the frequency in MHz; a length in wl passes through untouched. length_text_like runs the
 * same conversion backwards for messages.
 */
#include "dish/lengths.h"

#include <charconv>
#include <string>

#include "model/fixed_text.h"

namespace {

constexpr double speed_of_light = 299792458.0;  // m/s

struct unit_entry {
    const char* name;
    length_unit unit;
    double metres;  // of one unit; 0 for wavelengths
};

const unit_entry units[] = {
    {"wl", length_unit::wl, 0},        {"m", length_unit::m, 1},
    {"cm", length_unit::cm, 0.01},     {"mm", length_unit::mm, 0.001},
    {"in", length_unit::in, 0.0254},   {"ft", length_unit::ft, 0.3048},
};

// A unit without an entry falls back to the wl row, so the reference returned is to a table row in
// every case.
const unit_entry& entry_of(length_unit unit)
{
    for (const unit_entry& e : units)
        if (e.unit == unit)
            return e;
    return units[0];
}

}  // namespace

bool unit_named(const std::string& name, length_unit& unit)
{
    for (const unit_entry& e : units) {
        if (name == e.name) {
            unit = e.unit;
            return true;
        }
    }
    return false;
}

bool is_physical(const length_value& value) { return value.unit != length_unit::wl; }

double metres_of(const length_value& value) { return value.number * entry_of(value.unit).metres; }

double wavelength_m(double freq_mhz) { return speed_of_light / (freq_mhz * 1e6); }

double wavelengths_of(const length_value& value, double freq_mhz)
{
    if (!is_physical(value))
        return value.number;
    return metres_of(value) / wavelength_m(freq_mhz);
}

std::string mhz_text(double mhz) { return short_text(std::stod(fixed_text(mhz, 3))); }

std::string length_text_like(double wavelengths, const length_value& like, double freq_mhz)
{
    const unit_entry& e = entry_of(like.unit);
    const double number = is_physical(like) ? wavelengths * wavelength_m(freq_mhz) / e.metres
                                            : wavelengths;
    char text[64];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, number, std::chars_format::general, 10);
    // to_chars writes no terminating zero, so the text ends at r.ptr.
    std::string out(text, r.ptr);
    const std::string& typed = like.text;
    // A length in wl gets its suffix back just where it was typed with one: "-3wl" is answered
    // with "wl", "-3" with a bare number.
    if (is_physical(like) || (typed.size() >= 2 && typed.compare(typed.size() - 2, 2, "wl") == 0))
        out += e.name;
    return out;
}
