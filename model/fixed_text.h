#pragma once

#include <string>

// The number with the given decimals, as std::to_chars writes it in
// fixed notation, so the text is the same on every platform. A value
// that rounds to zero is written without a minus sign.
std::string fixed_text(double value, int decimals);

// The shortest text that reads back as the number.
std::string short_text(double value);
