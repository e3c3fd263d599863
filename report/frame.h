#pragma once

#include <ctime>
#include <string>

// The text as the inside of a PostScript string: a backslash, "(" or ")"
// gets a backslash before it, and a CR or form feed is written as an octal
// escape, so that it cannot end the comment line that also carries the title.
std::string ps_string(const char* text);

// The creation date of a report, as in "March 5, 1998 2:07:09 pm".
std::string creation_date(const std::tm& t);
