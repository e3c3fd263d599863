#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "pattern/grammar.h"

// The fields of a data line against "in >> x" for a double, the reading
// users' pattern files were written for: every text must give the same
// fields, the same values to the bit, and fail where the stream fails.

namespace {

// Up to three fields of text, read until the first that fails: how many
// read and their values.
struct fields {
    int count = 0;
    double value[3] = {0.0, 0.0, 0.0};
};

fields stream_fields(const std::string& text)
{
    std::istringstream in(text);
    fields f;
    double v;
    while (f.count < 3 && in >> v)
        f.value[f.count++] = v;
    return f;
}

fields module_fields(const std::string& text)
{
    const char* at = text.data();
    const char* end = at + text.size();
    fields f;
    while (f.count < 3 && read_field(&at, end, f.value[f.count]))
        ++f.count;
    return f;
}

bool same(const fields& a, const fields& b)
{
    return a.count == b.count && std::memcmp(a.value, b.value, sizeof a.value) == 0;
}

std::string show(const std::string& text)
{
    std::string s;
    for (char c : text) {
        if (c >= ' ' && c <= '~') {
            s += c;
        } else {
            static const char hex[] = "0123456789abcdef";
            const auto u = static_cast<unsigned char>(c);
            s += "\\x";
            s += hex[u >> 4];
            s += hex[u & 15];
        }
    }
    return s;
}

// Texts compared so far, and the first few that differ.
struct comparison {
    long texts = 0;
    std::vector<std::string> wrong;

    void check(const std::string& text)
    {
        ++texts;
        const fields want = stream_fields(text);
        const fields got = module_fields(text);
        if (!same(got, want) && wrong.size() < 20)
            wrong.push_back("\"" + show(text) + "\": stream reads " + std::to_string(want.count) +
                            ", module " + std::to_string(got.count));
    }
};

}  // namespace

TEST(DataFields, TrickyNumbersReadAsTheStreamReadsThem)
{
    // Every text made of a lead, a mantissa, an exponent and what follows.
    const char* leads[] = {"", "+", "-", "--", "+-", "-+", " ", "\t", " \t\v\f\r-", "\xa0"};
    const char* mantissas[] = {"",
                               "0",
                               "00",
                               "1",
                               "12",
                               "1.",
                               "1.5",
                               ".5",
                               ".",
                               "0.0",
                               "000123.4500",
                               "0000.0001",
                               "9007199254740993",
                               "1.7976931348623157",
                               "1.7976931348623159",
                               "2.2250738585072014",
                               "4.9406564584124654",
                               "2.4703282292062327",
                               "2.4703282292062328",
                               "123456789012345678901234567890",
                               "0.1000000000000000055511151231257827021181583404541015625",
                               "1.00000000000000011102230246251565404236316680908203125",
                               "7.2057594037927933e"};
    const char* exponents[] = {"",      "e",     "E",     "e+",    "e-",    "e5",   "E+5",
                               "e-5",   "e308",  "e309",  "e-308", "e-324", "e-325", "e-400",
                               "e999",  "e+999", "e-999", "e0",    "e00001", "e5.5", "e5e5",
                               "e--5",  "e+-5",  "E-0",   "e99999999999999999999",
                               "e-99999999999999999999"};
    const std::string tails[] = {"",    " ",     "x",         ".",  ".5",
                                 "e",   "abc",   ",",         "\t2 3", " 4 5",
                                 "nan", "0x1p3", " -0 1e400", std::string("\0 7", 3)};
    comparison c;
    for (const char* lead : leads)
        for (const char* mantissa : mantissas)
            for (const char* exponent : exponents)
                for (const std::string& tail : tails)
                    c.check(lead + std::string(mantissa) + exponent + tail);

    // Words and forms other readers take as numbers.
    for (const char* text :
         {"nan", "NaN", "-nan", "inf", "-inf", "+inf", "infinity", "INF", "0x10", "0X1p3", "0x",
          "1,5", "1_000", "1e999", "-1e999", "1e-400", "-1e-400", "\v1 \f2 \r3", "1\n2\n3",
          "0e999999", "-0", "-0.0e-0", "+.5", "-.", "+.", ".e5", "e5", "E", "1.5.5.5",
          "1e5e5e5", "1 2 3 4", "10\t-3.5\t-170.2 comment", "5 1e 2", "5 2 1.5e", "5 3 2e+",
          "\xef\xbc\x91", "1\xc2\xa0" "2"})
        c.check(text);

    EXPECT_GT(c.texts, 10000);
    EXPECT_TRUE(c.wrong.empty()) << ::testing::PrintToString(c.wrong);
}

TEST(DataFields, RandomTextsReadAsTheStreamReadsThem)
{
    // Characters a number can be made of, blanks, and a few it cannot.
    static const char alphabet[] = "0123456789000111+-..eeEE  \t\v\r\fxXpPnaifNI,_\x80\xff";
    std::uint64_t state = 0x853c49e6748fea9bu;
    auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<unsigned>(state >> 33);
    };
    comparison c;
    std::string text;
    for (int i = 0; i < 200000; ++i) {
        text.clear();
        const unsigned length = next() % 30;
        for (unsigned k = 0; k < length; ++k)
            text += alphabet[next() % (sizeof alphabet - 1)];
        c.check(text);
    }
    EXPECT_TRUE(c.wrong.empty()) << ::testing::PrintToString(c.wrong);
}
