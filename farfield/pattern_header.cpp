/*
 * Scans the description lines at the top of a pattern file for a frequency and a phase sign note.
 * file_header opens the file and hands the stream to header_of, which tests line by line and stops
 * at the first data line, leaving the stream past it.
 */
#include "farfield/pattern_header.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>

namespace {

const std::string frequency_word = "Frequency ";
const std::string nec2_sign_line = "Phases in NEC2's sign convention";

bool starts_with(const std::string& line, const std::string& word)
{
    return line.compare(0, word.size(), word) == 0;
}

// A data line begins with a number, after any blanks.
bool data_line(const std::string& line)
{
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos)
        return false;
    const char c = line[i];
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
}

// The number of "Frequency N MHz", positive and finite.
std::optional<double> frequency_of(const std::string& line)
{
    // The line must already begin with frequency_word, as header_of checks; otherwise this pointer
    // could pass its end.
    const char* first = line.data() + frequency_word.size();
    const char* last = line.data() + line.size();
    double mhz = 0;
    const std::from_chars_result r = std::from_chars(first, last, mhz);
    // from_chars also accepts "inf" and "nan", hence the finite test.
    if (r.ec != std::errc() || !std::isfinite(mhz) || !(mhz > 0))
        return std::nullopt;
    if (std::string(r.ptr, last).compare(0, 4, " MHz") != 0)
        return std::nullopt;
    return mhz;
}

}  // namespace

pattern_header header_of(std::istream& in)
{
    pattern_header h;
    std::string line;
    while (std::getline(in, line)) {
        // The binary stream can keep the '\r' of CRLF line ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (data_line(line))
            break;
        // The first valid frequency wins; a malformed one leaves freq_mhz empty for a later line.
        if (starts_with(line, frequency_word) && !h.freq_mhz)
            h.freq_mhz = frequency_of(line);
        else if (starts_with(line, nec2_sign_line))
            h.nec2_sign = true;
    }
    return h;
}

pattern_header file_header(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return header_of(in);
}
