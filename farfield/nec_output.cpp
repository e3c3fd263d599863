#include "farfield/nec_output.h"

#include "farfield/file_system.h"
#include "farfield/number_reader.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <sstream>
#include <string_view>

static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The text without its leading and trailing blanks; at its end when
// that is all it holds.
static std::string_view trimmed(std::string_view s)
{
    std::string_view::size_type b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

static std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The part before a NUL of the token [begin, end), read as a finite number:
// strtod stops at the NUL.
static bool number_before_nul(const char* begin, const char* end, double& value)
{
    const char* nul =
        static_cast<const char*>(std::memchr(begin, '\0', static_cast<std::size_t>(end - begin)));
    return nul && nul != begin && read_number(begin, nul, value);
}

// The token [begin, end) of text read as strtod reads it up to a NUL or its
// end, a finite number.
static bool number_token(const char* begin, const char* end, double& value)
{
    return read_number(begin, end, value) || number_before_nul(begin, end, value);
}

static bool digit(char c) { return c >= '0' && c <= '9'; }

// Whether the token is a plain decimal of a table, [-]digits[.digits]
// [E[sign]digits], of at most 20 digits and a one- or two-digit exponent:
// one that number_token takes as a finite number, known without
// converting it.
static bool plain_number(const char* p, const char* end)
{
    if (p != end && *p == '-')
        ++p;
    int digits = 0;
    for (; p != end && digit(*p); ++p)
        ++digits;
    if (p != end && *p == '.')
        for (++p; p != end && digit(*p); ++p)
            ++digits;
    if (digits == 0 || digits > 20)
        return false;
    if (p == end)
        return true;
    if (*p != 'E' && *p != 'e')
        return false;
    ++p;
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    int exponent = 0;
    for (; p != end && digit(*p); ++p)
        ++exponent;
    return p == end && exponent >= 1 && exponent <= 2;
}

// The character in upper case, as toupper gives it in the C locale.
static char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Where word (in upper case) first stands in text in any case; npos if nowhere.
static std::string_view::size_type find_any_case(std::string_view text, const char* word)
{
    // Most lines hold the first letter in neither case.
    const char lower = static_cast<char>(word[0] + 32);
    if (!std::memchr(text.data(), word[0], text.size()) &&
        !std::memchr(text.data(), lower, text.size()))
        return std::string_view::npos;
    const std::size_t n = std::strlen(word);
    for (std::string_view::size_type at = 0; at + n <= text.size(); ++at) {
        std::size_t k = 0;
        while (k < n && ascii_upper(text[at + k]) == word[k])
            ++k;
        if (k == n)
            return at;
    }
    return std::string_view::npos;
}

// "FREQUENCY : 1.2960E+03 MHz" (nec2c) or "FREQUENCY= 1.2960E+03 MHZ".
static bool frequency_line(std::string_view line, double& mhz)
{
    std::string_view::size_type at = find_any_case(line, "FREQUENCY");
    if (at == std::string_view::npos)
        return false;
    const std::string u = upper(std::string(line.substr(at + 9)));
    std::string::size_type p = u.find_first_not_of(' ');
    if (p == std::string::npos || (u[p] != ':' && u[p] != '='))
        return false;
    const char* begin = u.c_str() + p + 1;
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(value) || value <= 0.0)
        return false;
    if (trimmed(end).compare(0, 3, "MHZ") != 0)
        return false;
    mhz = value;
    return true;
}

// THETA PHI, three gains, axial ratio, tilt, an optional sense word
// (LINEAR, RIGHT, LEFT; blank near a null), then E(THETA) and E(PHI) as
// magnitude and phase.
static bool table_row(std::string_view line, pattern_row& row)
{
    // The words between white space, as a stream's >> takes them, each
    // read as a number where it is one.
    double v[12];
    bool number[12];
    std::size_t count = 0;
    const char* p = line.data();
    const char* const last = p + line.size();
    while (p != last) {
        p = skip_blanks(p, last);
        if (p == last)
            break;
        if (count == 12)
            return false;
        const char* const begin = p;
        p = read_token(p, last, v[count], number[count]);
        if (!number[count])
            number[count] = number_before_nul(begin, p, v[count]);
        ++count;
    }
    if (count == 12) {
        if (number[7])
            return false;
        for (std::size_t i = 7; i < 11; ++i) {
            v[i] = v[i + 1];
            number[i] = number[i + 1];
        }
        count = 11;
    }
    if (count != 11)
        return false;
    for (std::size_t i = 0; i < 11; ++i)
        if (!number[i])
            return false;
    if (v[7] < 0.0 || v[9] < 0.0)
        return false;
    row.theta = v[0];
    row.phi = v[1];
    row.eth_mag = v[7];
    row.eth_phase = v[8];
    row.eph_mag = v[9];
    row.eph_phase = v[10];
    return true;
}

const char* const nec2_deck_message =
    "this is a NEC-2 input deck, not its output; run it through a NEC-2 engine such as nec2c "
    "first (nec2c -i model.nec -o model.out)";

// The card names of a NEC-2 input deck.
static bool card_line(std::string_view text)
{
    static const char* const cards[] = {"CM", "CE", "GW", "GA", "GH", "GS", "GM", "GR", "GX",
                                        "GC", "GE", "GF", "GN", "SP", "SM", "SC", "EX", "FR",
                                        "RP", "EN", "LD", "NT", "TL", "EK", "KH", "NE", "NH",
                                        "PQ", "PT", "XQ", "CP", "PL", "GD", "NX", "WG"};
    if (text.size() < 2 || (text.size() > 2 && text[2] != ' ' && text[2] != '\t' &&
                            text[2] != ',' && !(text[2] >= '0' && text[2] <= '9')))
        return false;
    const char a = ascii_upper(text[0]), b = ascii_upper(text[1]);
    for (const char* card : cards)
        if (a == card[0] && b == card[1])
            return true;
    return false;
}

// "DATA CARD No:   3 RP   0   181 ...", nec2c's echo of a program card.
static bool rp_card_echo(std::string_view text)
{
    if (text.compare(0, 13, "DATA CARD No:") != 0)
        return false;
    std::istringstream s(std::string(text.substr(13)));
    int number = 0;
    std::string name;
    return (s >> number >> name) && name == "RP";
}

// A row of the ANTENNA INPUT PARAMETERS table: tag, segment, voltage,
// current, impedance and admittance (each real and imaginary), power;
// false for any other line.
static bool input_row(std::string_view text, std::complex<double>& z, std::string& tag)
{
    std::istringstream s{std::string(text)};
    double v[11];
    for (double& x : v)
        if (!(s >> x) || !std::isfinite(x))
            return false;
    std::string rest;
    if (s >> rest)
        return false;
    z = {v[6], v[7]};
    std::istringstream words{std::string(text)};
    std::string t, seg;
    words >> t >> seg;
    tag = "tag " + t + " segment " + seg;
    return true;
}

// "INPUT POWER   =  4.3550E-03 Watts": the number after the name and its "=".
static bool budget_line(std::string_view text, const char* name, double& watts)
{
    const std::size_t n = std::strlen(name);
    if (text.compare(0, n, name) != 0)
        return false;
    std::string_view rest = trimmed(text.substr(n));
    if (rest.empty() || rest[0] != '=')
        return false;
    const std::string number(trimmed(rest.substr(1)));
    char* stop = nullptr;
    const double v = std::strtod(number.c_str(), &stop);
    if (stop == number.c_str() || !std::isfinite(v))
        return false;
    watts = v;
    return true;
}

// Follows the input parameters and power budget of each frequency.
static void feed_point_line(std::string_view text, int number, double freq, int& input_rows,
                            nec_output& out)
{
    if (text.find("ANTENNA INPUT PARAMETERS") != std::string_view::npos) {
        out.feed_points.push_back({freq, 0, "", {}, std::nan(""), std::nan(""), number});
        input_rows = 1;
        return;
    }
    if (input_rows > 0) {
        std::complex<double> z;
        std::string tag;
        if (input_row(text, z, tag)) {
            nec_feed_point& p = out.feed_points.back();
            if (p.sources++ == 0)
                p.impedance = z;
            p.tags += (p.tags.empty() ? "" : ", ") + tag;
        } else if (text.empty() ? out.feed_points.back().sources > 0 : ++input_rows > 4) {
            input_rows = 0;
        }
        return;
    }
    if (out.feed_points.empty())
        return;
    double watts;
    if (budget_line(text, "INPUT POWER", watts))
        out.feed_points.back().input_power = watts;
    else if (budget_line(text, "RADIATED POWER", watts))
        out.feed_points.back().radiated_power = watts;
}

enum class reading { text, comments, table_head, table_rows };

// The column heads of a table take four lines; allow some slack.
constexpr int max_head_lines = 8;

// Section headings are an upper-case title between two runs of dashes.
static bool heading(std::string_view text)
{
    return text.size() > 6 && text.compare(0, 3, "---") == 0 &&
           text.compare(text.size() - 3, 3, "---") == 0;
}

bool read_nec_text(std::string_view bytes, nec_output& out, std::string& error)
{
    out = nec_output();
    double freq = std::nan("");
    reading state = reading::text;
    bool head_has_fields = false;
    int table_line = 0;
    int card_lines = 0, text_lines = 0;
    int input_rows = 0;
    // A table's row takes some 120 characters.
    out.rows.reserve(bytes.size() / 100);
    line_scanner lines(bytes, line_ends::lf);
    std::string_view line;
    while (lines.next(line)) {
        const int number = static_cast<int>(lines.number());
        const std::string_view text = trimmed(line);
        if (state == reading::table_rows) {
            // nec2c ends a table with a blank line, or after a frequency
            // loop with the next card's line; a row begins with a number.
            // The view lies in line, whose blanks or end follow it.
            const char* first_end = text.data();
            while (first_end != text.data() + text.size() && *first_end != ' ' && *first_end != '\t')
                ++first_end;
            double first;
            if (!plain_number(text.data(), first_end) &&
                !number_token(text.data(), first_end, first))
                state = reading::text;
        }
        if (state == reading::table_rows) {
            pattern_row row;
            if (!table_row(line, row)) {
                error = "line " + std::to_string(number) +
                        ": not a row of the RADIATION PATTERNS table: " + std::string(text);
                return false;
            }
            row.freq_mhz = freq;
            row.line = number;
            out.rows.push_back(row);
            continue;
        }
        if (state == reading::comments) {
            if (!heading(text)) {
                if (!text.empty())
                    out.comments.emplace_back(text);
                continue;
            }
            // The next section's heading ends the comments.
            state = reading::text;
        }
        if (!text.empty()) {
            ++text_lines;
            card_lines += card_line(text);
        }
        if (text.find("RADIATION PATTERNS") != std::string_view::npos) {
            state = reading::table_head;
            head_has_fields = false;
            table_line = number;
            ++out.tables;
            out.table_freqs.push_back(freq);
            continue;
        }
        if (state == reading::table_head) {
            if (number - table_line > max_head_lines) {
                error = "line " + std::to_string(table_line) +
                        ": RADIATION PATTERNS heading without the column heads of its table";
                return false;
            }
            if (text.find("E(THETA)") != std::string_view::npos &&
                text.find("E(PHI)") != std::string_view::npos)
                head_has_fields = true;
            if (text.compare(0, 7, "DEGREES") == 0) {
                if (!head_has_fields) {
                    error = "line " + std::to_string(table_line) +
                            ": RADIATION PATTERNS table without E(THETA) and E(PHI) columns";
                    return false;
                }
                state = reading::table_rows;
            }
            continue;
        }
        if (text.find("- COMMENTS -") != std::string_view::npos) {
            state = reading::comments;
            continue;
        }
        double mhz;
        if (frequency_line(line, mhz))
            freq = mhz;
        feed_point_line(text, number, freq, input_rows, out);
        out.rp_cards += rp_card_echo(text);
    }
    out.deck = out.tables == 0 && card_lines >= 2 && 2 * card_lines > text_lines;
    return true;
}

bool read_nec_file(const std::string& path, nec_output& out, std::string& error)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "is a folder, not a NEC-2 output file";
        return false;
    }
    std::string bytes;
    bool opened = false;
    if (!read_whole_file(path, bytes, opened)) {
        out = nec_output();
        error = opened ? "read error" : std::string("cannot read: ") + std::strerror(errno);
        return false;
    }
    return read_nec_text(bytes, out, error);
}

bool read_nec_output(std::istream& in, nec_output& out, std::string& error)
{
    std::string bytes;
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
        bytes.append(buf, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        out = nec_output();
        error = "read error";
        return false;
    }
    return read_nec_text(bytes, out, error);
}
