#pragma once

#include <string>

#include "dish/lengths.h"

// Reads "3m", "-12.5mm", "1e3mm", "20". False, with what is wrong in
// error (the unit, or the number), when it does not read.
bool read_length(const std::string& text, length_value& value, std::string& error);
