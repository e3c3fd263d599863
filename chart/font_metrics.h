#pragma once

#include <string>

// The pages' text widths in Helvetica's and the Symbol font's own metrics.

// The width in points of Latin-1 bytes in Helvetica at size.
double text_width(const std::string& latin1, double size);

// The width of a UTF-8 title as title_line shows it, its Greek in Symbol.
double title_width(const std::string& utf8, double size);
