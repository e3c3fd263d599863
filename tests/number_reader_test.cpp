// The number reader of the text formats: lines by their ends, numbers as
// strtod reads them, and the values a pattern file's data line reads back
// as, worked out without its text.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "farfield/degree_trig.h"
#include "farfield/number_reader.h"
#include "farfield/pattern_text.h"

namespace {

std::vector<std::string> scanned(const std::string& text, line_ends ends, std::size_t& count)
{
    line_scanner scan(text, ends);
    std::vector<std::string> lines;
    std::string_view line;
    while (scan.next(line))
        lines.emplace_back(line);
    count = scan.number();
    return lines;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The value as the fixed text to_chars writes reads back by from_chars.
double through_text(double value, int decimals)
{
    char buf[400];
    const auto w = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    double read = 0;
    std::from_chars(buf, w.ptr, read);
    return read;
}

}  // namespace

TEST(LineScanner, LineEndsOfEachRule)
{
    using V = std::vector<std::string>;
    const struct {
        std::string text;
        line_ends ends;
        V lines;
    } cases[] = {
        {"", line_ends::lf, {}},
        {"\n", line_ends::lf, {""}},
        {"a\nb", line_ends::lf, {"a", "b"}},
        {"a\r\nb\r\n", line_ends::lf, {"a", "b"}},
        {"a\rb\n", line_ends::lf, {"a\rb"}},
        {"a\r\r\n", line_ends::lf, {"a\r"}},
        {"a\r", line_ends::lf, {"a\r"}},  // no LF ends it: the CR stays
        {"a\rb\r\nc\n\nd", line_ends::lf_or_cr, {"a", "b", "c", "", "d"}},
        {"a\r", line_ends::lf_or_cr, {"a"}},
        {"\r\r\n", line_ends::lf_or_cr, {"", ""}},
        {std::string("a\0b\nc", 5), line_ends::lf, {std::string("a\0b", 3), "c"}},
        {"a\rb\rc\nd\re", line_ends::lf_or_cr, {"a", "b", "c", "d", "e"}},
    };
    for (const auto& c : cases) {
        std::size_t count = 0;
        EXPECT_EQ(scanned(c.text, c.ends, count), c.lines) << c.text;
        EXPECT_EQ(count, c.lines.size()) << c.text;
    }
    // Lines of CR ends only: each found by itself, not by a search to the
    // end of the text; a million of them.
    std::string crs;
    for (int i = 0; i < 1000000; ++i)
        crs += "1 2\r";
    std::size_t count = 0;
    const std::vector<std::string> lines = scanned(crs, line_ends::lf_or_cr, count);
    EXPECT_EQ(count, 1000000u);
    EXPECT_EQ(lines.back(), "1 2");
}

TEST(ReadNumber, TakesWhatStrtodTakesWholeAndFinite)
{
    const struct {
        const char* token;
        bool ok;
    } cases[] = {
        {"1.5", true},     {"-0", true},     {"+2.25", true},  {"0x1p3", true},
        {".5", true},      {"5.", true},     {"1e-320", true}, {"1e-400", true},
        {"1E+02", true},   {"1e400", false}, {"inf", false},   {"nan", false},
        {"-infinity", false}, {"1e", false}, {"", false},      {"1.5x", false},
        {"--1", false},    {"0x", false},     {"1e+", false},  {"-", false},
        {"9007199254740993", true}, {"1.2100E+00", true}, {"-111.39", true}, {"1e22", true},
        {"1e23", true},    {"123456789012345678901e-5", true}, {"1e0010", true},
    };
    for (const auto& c : cases) {
        const std::string t = c.token;
        double got = 7;
        EXPECT_EQ(read_number(t.data(), t.data() + t.size(), got), c.ok) << t;
        if (c.ok) {
            EXPECT_TRUE(same_bits(got, std::strtod(t.c_str(), nullptr))) << t;
        }
    }
    // Random doubles printed with 17 digits, and short decimals, read to strtod's bits.
    std::mt19937_64 gen(5);
    std::uniform_real_distribution<double> exponent(-300, 300), near(-25, 25);
    const char* const formats[] = {"%.17g", "%.6e", "%.4E", "%.2f", "%.15g", "%.19g", "%.0f"};
    for (int i = 0; i < 70000; ++i) {
        const double v = std::pow(10.0, i % 2 ? exponent(gen) : near(gen)) * (gen() % 2 ? -1 : 1);
        char buf[400];
        std::snprintf(buf, sizeof buf, formats[i % 7], v);
        double got = 0;
        ASSERT_TRUE(read_number(buf, buf + std::strlen(buf), got)) << buf;
        ASSERT_TRUE(same_bits(got, std::strtod(buf, nullptr))) << buf;
    }
}

TEST(LineNumbers, CountsAndRefusals)
{
    double v[3];
    EXPECT_EQ(line_numbers(" 1\t2\v3 ", v, 3), 3);
    EXPECT_EQ(v[2], 3);
    EXPECT_EQ(line_numbers("", v, 3), 0);
    EXPECT_EQ(line_numbers("1 2 3 4", v, 3), -1);
    EXPECT_EQ(line_numbers("1 x 3", v, 3), -1);
    EXPECT_TRUE(blank_line(" \t\f"));
    EXPECT_FALSE(blank_line(" . "));
}

// Every run of blanks up to 20 long, of spaces with a tab, CR, VT, FF or LF
// at each place, before a token, the text's end, or a last byte that is a
// blank (NUL and 0xA0 are not blanks): where skip_blanks stops, against a
// plain walk. Each text lies in a buffer of its own size, so that ASan sees
// any read past its end.
TEST(SkipBlanks, StopsAtTheFirstOtherCharacter)
{
    const char others[] = {'\t', '\r', '\v', '\f', '\n'};
    const std::string ends[] = {"", "1", "-2.5", std::string(1, '\0'), "\xa0", "x "};
    for (std::size_t run = 0; run <= 20; ++run)
        for (std::size_t at = 0; at <= run; ++at)
            for (char other : others)
                for (const std::string& end : ends) {
                    std::string text(run, ' ');
                    if (at < run)
                        text[at] = other;
                    text += end;
                    const std::vector<char> bytes(text.begin(), text.end());
                    const char* const first = bytes.data();
                    const char* const last = first + bytes.size();
                    const char* want = first;
                    while (want != last && std::strchr(" \t\n\v\f\r", *want) && *want)
                        ++want;
                    EXPECT_EQ(skip_blanks(first, last) - first, want - first)
                        << run << " " << at << " " << int(other) << " " << end.size();
                }
}

// A file's phases through the table of turns: each as polar_degrees gives
// it, to the bit, whether met first, again, or after another angle took its
// place (a table of 64 for 5,000 angles; 0 and -0, quarter turns, phases
// beyond a turn, a NaN among them).
TEST(PhaseTurns, GivesPolarDegreesToTheBit)
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> hundredths(-72000, 72000);
    std::vector<double> phases = {0.0, -0.0, 90.0, -270.0, 360.0, 180.0, 1e9, -1e9, std::nan("")};
    for (int i = 0; i < 5000; ++i)
        phases.push_back(hundredths(random) / 100.0);
    for (std::size_t size : {std::size_t{1}, std::size_t{1000000}}) {
        phase_turns turns(size);
        for (int pass = 0; pass < 2; ++pass)
            for (double phase : phases) {
                const std::complex<double> want = polar_degrees(1.5, phase);
                const std::complex<double> got = turns.polar(1.5, phase);
                EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << phase;
            }
    }
}

TEST(ValueAsWritten, ReadsBackAsTheFixedText)
{
    // Halves of the last decimal, which the text rounds to even, values
    // next to them, negative values that write as -0.00, large phases.
    std::vector<double> values = {0.0,     0.125,    0.375,   0.625,  2.675,  0.03125,
                                  0.09375, -0.125,   -0.004,  -0.005, 0.005,  179.995,
                                  99.99,   -179.995, 1e9,     -1e9,   1e-300, 4e-5,
                                  0.0025,  0.00375,  1.005,   45.125, 0x1p51 / 100, 0x1p51 / 10000 + 0.5};
    for (double v : {0.125, 2.675, 179.995, 0.03125, -0.005}) {
        double up = v, down = v;
        for (int k = 0; k < 3; ++k) {
            values.push_back(up = std::nextafter(up, 1e300));
            values.push_back(down = std::nextafter(down, -1e300));
        }
    }
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> angle(-400, 400), small(-1, 1);
    for (int i = 0; i < 100000; ++i)
        values.push_back(i % 2 ? angle(gen) : small(gen) * 1e-3);
    // Whole numbers of halves of 1/100 and 1/10000 near them.
    for (int i = -2000; i <= 2000; ++i) {
        values.push_back((i + 0.5) / 100);
        values.push_back((i + 0.5) / 10000);
    }
    for (double v : values)
        for (int decimals : {2, 4}) {
            // It declines only values far beyond a cut's angles, levels and phases.
            double got = 0;
            if (!value_as_written(v, decimals, got)) {
                ASSERT_GE(std::fabs(v), 1e11) << v;
                continue;
            }
            ASSERT_TRUE(same_bits(got, through_text(v, decimals)))
                << v << " with " << decimals << " decimals: " << got << " against "
                << through_text(v, decimals);
        }
    double got = 0;
    EXPECT_FALSE(value_as_written(std::nan(""), 2, got));
    EXPECT_FALSE(value_as_written(HUGE_VAL, 4, got));
    EXPECT_FALSE(value_as_written(1e300, 2, got));
}
