/*
 * Splits a typed length into the number and the run of letters at its end, then reads the two
 * apart; a bare number counts as wavelengths.
 */
#include "cli/lengths.h"

#include <cctype>
#include <string>

#include "cli/value_options.h"

bool read_length(const std::string& text, length_value& value, std::string& error)
{
    std::string::size_type end = text.size();
    // Only letters at the end are taken, so "1e3mm" splits into "1e3" and "mm". Text of letters
    // alone leaves an empty number, which read_number refuses.
    while (end > 0 && std::isalpha(static_cast<unsigned char>(text[end - 1])))
        --end;
    const std::string number = text.substr(0, end);
    const std::string suffix = text.substr(end);
    double v = 0;
    if (!read_number(number, v)) {
        error = "not a number";
        return false;
    }
    if (suffix.empty()) {
        value = {v, length_unit::wl, text};
        return true;
    }
    length_unit unit = length_unit::wl;
    if (unit_named(suffix, unit)) {
        value = {v, unit, text};
        return true;
    }
    error = "no unit '" + suffix + "'; the units are wl, m, cm, mm, in and ft";
    return false;
}
