#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// How a text's lines end: LF, a CR just before it dropped; or that, and a
// lone CR too.
enum class line_ends { lf, lf_or_cr };

// The lines of a text in memory, found by scanning for their ends. The
// lines are views into the text, which must outlive them.
class line_scanner {
public:
    line_scanner(std::string_view text, line_ends ends)
        : text_(text), lone_cr_(ends == line_ends::lf_or_cr)
    {
    }

    // The next line, without its end; false when the text is done.
    bool next(std::string_view& line);

    // The number of the line last given, from 1.
    std::size_t number() const { return number_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t number_ = 0;
    std::size_t lf_ = 0;  // where the next LF is, or the text's size
    bool lf_known_ = false;
    bool lone_cr_;
};

// "line N", for messages.
std::string line_text(std::size_t number);

// Space, tab, LF, VT, FF or CR.
inline bool number_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The first character from p on that is not a blank, or last. A padded
// table's runs of spaces are passed eight bytes at a time where eight are
// left; the gaps of one space between most numbers are not worth it.
inline const char* skip_blanks(const char* p, const char* last)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    while (last - p >= 8) {
        std::uint64_t x;
        std::memcpy(&x, p, 8);
        const std::uint64_t other = x ^ 0x2020202020202020u;
        if (other == 0) {
            p += 8;
            continue;
        }
        p += __builtin_ctzll(other) / 8;
        if (!number_blank(*p))
            return p;
        ++p;
    }
#endif
    while (p != last && number_blank(*p))
        ++p;
    return p;
}

// The whole of [begin, end) as strtod reads it, a finite number: a short
// decimal by one exact operation, other decimals by from_chars, both
// rounded as strtod rounds, and strtod itself for the rest (a sign +,
// hexadecimal, underflow).
bool read_number(const char* begin, const char* end, double& value);

// Reads the token that begins at p (not a blank), up to the next blank or
// last, as read_number reads it: number tells whether it is one, and value
// holds it then. Returns the token's end.
const char* read_token(const char* p, const char* last, double& value, bool& number);

// The blank-separated numbers of a line into values (at most max of them);
// their count, or -1 when a token is not a finite number or there are
// more than max.
int line_numbers(std::string_view line, double* values, int max);

// The LFs of the text and one: the most lines it holds by the LF rule.
std::size_t line_count(std::string_view text);

// True when the line holds only blanks.
bool blank_line(std::string_view line);
