#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/number_text.h"

// The text of num{v} against the stream's own conversion of v, for every
// number format the streams know: the new conversion must not change one
// character of what talveros writes.

namespace {

using fmt = std::ios_base;

std::string stream_text(double v, fmt::fmtflags flags, std::streamsize precision)
{
    std::ostringstream s;
    s.flags(flags);
    s.precision(precision);
    s << v;
    return s.str();
}

std::string module_text(double v, fmt::fmtflags flags, std::streamsize precision)
{
    std::ostringstream s;
    s.flags(flags);
    s.precision(precision);
    s << num{v};
    return s.str();
}

double from_bits(std::uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

template <typename T>
void add_limits(std::vector<double>& v)
{
    using lim = std::numeric_limits<T>;
    for (T x : {lim::max(), lim::lowest(), lim::min(), lim::denorm_min(), lim::epsilon(),
                lim::infinity(), -lim::infinity(), lim::quiet_NaN(), -lim::quiet_NaN(),
                T(lim::min() / 2), T(lim::denorm_min() * 3), T(-lim::denorm_min()),
                std::nextafter(lim::max(), T(0)), std::nextafter(lim::min(), T(0))})
        v.push_back(static_cast<double>(x));
}

// Numbers of every kind the program writes, and the cases where printf's
// rules turn: ties at the last digit, the switch between fixed and
// scientific in general notation, signed zeros, the ends of both ranges.
std::vector<double> sample_numbers()
{
    std::vector<double> v = {0.0, -0.0, 1e-5, 1e+05, 0.0001, 123456.5, 1.0, -1.0, 0.1, -0.1,
                             1e-4, 9.99995e-5, 0.00009999995, 999999.5, 999999.4, 99999.95,
                             9.9995, 9.9994999, 0.5, 1.5, 2.5, 3.5, -0.5, -2.5, 0.125, 0.375,
                             0.625, -0.875, 0.0625, 0.03125, 0.015625, 1.005, 2.675, 0.045,
                             1.0000005, 1e15 + 0.5, 9007199254740993.0, 1e21, 1e22, 1e23,
                             123456789012345678.0, 1e100, 1e-100, 1e300, 1e-300, 5e-324,
                             0.0005, -0.0005, 0.005, -0.004999, 0.05, 0.95, 0.995, 0.9995,
                             57.29577951, 3.1415927, 1 / 57.29577951, 179.99999, 1e-7, -1e-7,
                             99.99, 99.995, 99.9949999, 100.0, 40.92, -2.285, 30.0, -22.5,
                             22.5, -90.0, 67.5, 2.834646, 0.0, 1e6, 1e7, -1e6, 12345678.0};
    add_limits<double>(v);
    add_limits<float>(v);

    // Ties at the last digit of each precision used: n + 1/2 units.
    for (int p = 0; p <= 6; ++p)
        for (int n : {0, 1, 2, 5, 9, 12, 99, 1234})
            for (int sign : {1, -1})
                v.push_back(sign * (n + 0.5) / std::pow(10.0, p));

    // Points and labels of the report as they are computed, in single
    // precision and in double.
    for (int d = 0; d <= 360; d += 7) {
        const float ang = static_cast<float>(d / 57.29577951);
        const float r = 7.5f * static_cast<float>(1 + d % 4);
        v.push_back(static_cast<float>(r * std::cos(static_cast<double>(ang))));
        v.push_back(static_cast<float>(r * std::sin(static_cast<double>(ang))));
        v.push_back((d - 180) * 0.01 * 186.6666667);
    }
    for (float j = -4.0f; j <= 4.0f; j += 0.5f)
        v.push_back(j);

    // Mantissas of every kind over a wide span of exponents, and raw bit
    // patterns over the whole range.
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return state;
    };
    for (int i = 0; i < 120; ++i) {
        const double mantissa = static_cast<double>(next() >> 11) / 9007199254740992.0;
        const int exponent = static_cast<int>(next() % 61) - 30;
        v.push_back((i % 2 ? -1 : 1) * mantissa * std::pow(10.0, exponent));
    }
    for (int i = 0; i < 60; ++i)
        v.push_back(from_bits(next()));
    for (int i = 0; i < 40; ++i)
        v.push_back(static_cast<float>(from_bits(next() >> 2) * 1e-10));
    return v;
}

std::string describe(double v, fmt::fmtflags flags, std::streamsize precision)
{
    std::ostringstream s;
    s << std::hexfloat << v << " flags " << std::hex << static_cast<unsigned>(flags)
      << " precision " << std::dec << precision;
    return s.str();
}

}  // namespace

TEST(NumberText, EveryFormatFlagAndPrecisionAsTheStreamWritesIt)
{
    const fmt::fmtflags fields[] = {fmt::fmtflags{}, fmt::fixed, fmt::scientific,
                                    fmt::fixed | fmt::scientific};
    const fmt::fmtflags extras[] = {fmt::fmtflags{}, fmt::showpoint, fmt::uppercase,
                                    fmt::showpos, fmt::showpoint | fmt::uppercase | fmt::showpos};
    const std::streamsize precisions[] = {0, 1, 2, 3, 4, 5, 6, 10, 17, 25, -1};
    const std::vector<double> numbers = sample_numbers();

    std::vector<std::string> wrong;
    for (fmt::fmtflags field : fields)
        for (fmt::fmtflags extra : extras)
            for (std::streamsize precision : precisions)
                for (double v : numbers) {
                    const fmt::fmtflags flags = fmt::dec | field | extra;
                    const std::string want = stream_text(v, flags, precision);
                    const std::string got = module_text(v, flags, precision);
                    if (got != want && wrong.size() < 20)
                        wrong.push_back(describe(v, flags, precision) + ": stream \"" + want +
                                        "\", module \"" + got + "\"");
                }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(NumberText, LongFixedTextOfTheLargestNumbers)
{
    for (double v : {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 1e300})
        for (std::streamsize precision : {6, 60, 400, 1000}) {
            SCOPED_TRACE(describe(v, fmt::fixed, precision));
            EXPECT_EQ(module_text(v, fmt::fixed, precision), stream_text(v, fmt::fixed, precision));
        }
}

TEST(NumberText, WidthFillAndAdjustmentAsForTheStream)
{
    struct Case {
        double v;
        fmt::fmtflags flags;
        int width;
    };
    const Case cases[] = {
        {-1.25, fmt::fmtflags{}, 10},
        {-1.25, fmt::left, 10},
        {-1.25, fmt::internal, 10},
        {1.25, fmt::internal | fmt::showpos, 10},
        {1.25, fmt::internal, 10},
        {-1.5, fmt::internal | fmt::fixed | fmt::scientific, 14},
        {1.5, fmt::internal | fmt::fixed | fmt::scientific | fmt::uppercase, 14},
        {-std::numeric_limits<double>::quiet_NaN(), fmt::internal, 8},
        {std::numeric_limits<double>::infinity(), fmt::left | fmt::showpos, 8},
        {123456.5, fmt::right | fmt::fixed, 3},
        {0.0, fmt::fmtflags{}, 1},
    };
    for (const Case& c : cases)
        for (char fill : {' ', '*'}) {
            SCOPED_TRACE(describe(c.v, c.flags, c.width));
            std::ostringstream want, got;
            for (std::ostringstream* s : {&want, &got}) {
                s->flags(fmt::dec | c.flags);
                s->fill(fill);
                s->width(c.width);
            }
            want << c.v << '|' << c.v;
            got << num{c.v} << '|' << num{c.v};  // the width serves the first number only
            EXPECT_EQ(got.str(), want.str());
        }
}

TEST(NumberText, MessageNumbersInTheDefaultFormat)
{
    for (double v : sample_numbers()) {
        std::ostringstream s;
        s << v;
        EXPECT_EQ(number_text(v), s.str()) << describe(v, fmt::dec, 6);
    }
}

TEST(NumberText, FailedStreamTakesNothing)
{
    std::ostringstream s;
    s.setstate(std::ios::failbit);
    s << num{1.5};
    s.clear();
    EXPECT_EQ(s.str(), "");
}

namespace {

// Random numbers of the kinds where rounding to a few digits can go wrong,
// from a fixed seed.
class number_source {
public:
    std::uint64_t bits()
    {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return state ^ (state >> 29);
    }
    int below(int n) { return static_cast<int>(bits() % static_cast<std::uint64_t>(n)); }
    double sign(double v) { return bits() & 1 ? -v : v; }

    // One number: any mantissa at a decimal exponent from -9 to 20; a tie
    // at some decimal place (an odd multiple of a power of one half) or a
    // neighbour of one; a neighbour of a power of ten or of a boundary
    // where rounding carries into one more digit; a float; raw bits.
    double next()
    {
        const double mantissa = static_cast<double>(bits() >> 11) / 9007199254740992.0;
        switch (below(7)) {
        case 0:
            return sign(mantissa * std::pow(10.0, below(30) - 9));
        case 1:
        case 2: {
            const double tie = static_cast<double>((bits() >> below(60)) | 1) / std::ldexp(1.0, 1 + below(30));
            const int step = below(3) - 1;
            return sign(step == 0 ? tie : std::nextafter(tie, step * 1e300));
        }
        case 3: {
            const int digits = 1 + below(7);
            const double boundary = (std::pow(10.0, digits) - 0.5 * below(2)) * std::pow(10.0, below(24) - 12);
            double v = boundary;
            for (int n = below(4); n > 0; --n)
                v = std::nextafter(v, below(2) ? 0.0 : 1e300);
            return sign(v);
        }
        case 4:
            return static_cast<float>(sign(mantissa * std::pow(10.0, below(14) - 5)));
        case 5:
            return sign(static_cast<double>(bits() >> below(64)));
        default: {
            const double v = from_bits(bits());
            return std::isnan(v) ? 0.0 : v;
        }
        }
    }

private:
    std::uint64_t state = 0x2545f4914f6cdd1du;
};

}  // namespace

TEST(NumberText, RandomNumbersRoundAsTheStreamRoundsThem)
{
    struct format {
        fmt::fmtflags flags;
        int precision;
    };
    // The formats the program writes, for every number; every precision
    // either notation can take quickly, for a share of them.
    std::vector<format> written, all;
    for (int p = 1; p <= 6; ++p)
        for (fmt::fmtflags f : {fmt::fixed | fmt::showpoint, fmt::fmtflags{}})
            written.push_back({fmt::dec | f, p});
    for (int p = 0; p <= 21; ++p)
        for (fmt::fmtflags f : {fmt::fixed, fmt::fmtflags{}})
            all.push_back({fmt::dec | f, p});

    number_source source;
    std::ostringstream stream;
    std::vector<std::string> wrong;
    char buf[float_text_room(21)];
    auto compare = [&](double v, const format& f) {
        stream.str(std::string());
        stream.flags(f.flags);
        stream.precision(f.precision);
        stream << v;
        const std::string got(buf, float_text(buf, v, f.flags, f.precision));
        if (got != stream.str() && wrong.size() < 20)
            wrong.push_back(describe(v, f.flags, f.precision) + ": stream \"" + stream.str() +
                            "\", module \"" + got + "\"");
    };
    for (int i = 0; i < 200000; ++i) {
        const double v = source.next();
        for (const format& f : i % 8 ? written : all)
            compare(v, f);
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}
