// feedeff's reading of pattern files, the text of its numbers and of its
// plot's strings.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "chart/page.h"
#include "farfield/read_cut.h"
#include "feedeff/plot.h"
#include "model/fixed_text.h"

namespace {

// Feeds pattern text held in memory to read_cut and compares the angles, levels and phases it
// returns exactly, then checks the text of numbers and the escaping of PostScript strings. cut_of
// wraps the text in a stream under the fixed name "p.txt", which has to come back as the cut's
// source, and passes nec2_sign through, which decides the sign of the phases.
plane_cut cut_of(const std::string& text, bool nec2_sign)
{
    std::istringstream in(text);
    return read_cut(in, "p.txt", nec2_sign);
}

}  // namespace

TEST(FeedeffRead, TalverosLineRules)
{
    // Descriptions, CR LF, carried fields, a comment after the third
    // field, wraps of the phase, and a long description whose 81st
    // character is a digit: read whole, it stays a description.
    const std::string text = "Feed pattern\r\n"
                             "0 0.5 170 comment\r\n"
                             "-not data\n"
                             "10\t1.5\t-170\n"
                             "20 2.5\n"
                             "30 x\n" +
                             std::string(80, 'x') + "200 3 -20\n";
    // After 170 degrees the phase -170 is read as 190, the turn nearest to the value before it.
    // With nec2_sign both are negated first: -170, then 170, which becomes -190. The rows of 20
    // and 30 degrees lack fields and carry the last ones read.
    struct {
        bool nec2_sign;
        std::vector<double> angle, db, phase;
    } cases[] = {
        {false, {0, 10, 20, 30}, {0.5, 1.5, 2.5, 2.5}, {170, 190, 190, 190}},
        {true, {0, 10, 20, 30}, {0.5, 1.5, 2.5, 2.5}, {-170, -190, -190, -190}},
    };
    for (const auto& c : cases) {
        plane_cut cut = cut_of(text, c.nec2_sign);
        EXPECT_EQ(cut.source, "p.txt");
        ASSERT_EQ(cut.angle.size(), c.angle.size());
        for (std::size_t i = 0; i < c.angle.size(); ++i) {
            EXPECT_EQ(cut.angle[i], c.angle[i]) << i;
            EXPECT_EQ(cut.db[i], c.db[i]) << i;
            EXPECT_EQ(cut.phase[i], c.phase[i]) << i;
        }
    }
}

TEST(FeedeffRead, FixedNumbersAreTheSameEverywhere)
{
    // A value that rounds to zero loses its minus sign. 0.125 is exact in binary, so it is a true
    // tie and goes to the even digit.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.6712346, 6, "0.671235"}, {1.0, 6, "1.000000"},       {-0.00004, 4, "0.0000"},
        {-0.0, 2, "0.00"},          {-12.345, 2, "-12.35"},    {0.125, 2, "0.12"},
        {1e20, 1, "100000000000000000000.0"},                 {70.0, 4, "70.0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixed_text(c.value, c.decimals), c.text) << c.value;
    EXPECT_EQ(short_text(60.0), "60");
    EXPECT_EQ(short_text(0.1), "0.1");
}

TEST(FeedeffPlot, TitlesMakeValidStrings)
{
    // Bytes are escaped one by one, so a two-byte UTF-8 letter gives two octal escapes. The nul
    // case passes its length, or the string would end at the nul.
    const struct {
        std::string text, ps;
    } cases[] = {
        {"Horn (dual mode)", "(Horn \\(dual mode\\))"},
        {"a\\b", "(a\\\\b)"},
        {"tab\there\r\n", "(tab\\011here\\015\\012)"},
        {std::string("nul\0x", 5), "(nul\\000x)"},
        {"\xc3\xa9t\xe9", "(\\303\\251t\\351)"},
        {")(", "(\\)\\()"},
        {"", "()"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ps_literal(c.text), c.ps) << c.text;
}
