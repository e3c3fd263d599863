#pragma once

#include <istream>
#include <optional>
#include <string>

// What a pattern file's description lines, those before its first data
// line, say of it: nec2cuts writes "Frequency 1296 MHz; ..." and "Phases
// in NEC2's sign convention: ...".
struct pattern_header {
    std::optional<double> freq_mhz;
    bool nec2_sign = false;
};

pattern_header header_of(std::istream& in);

// The header of the file at path; none where it cannot be read (its
// reader says why).
pattern_header file_header(const std::string& path);
