#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "analysis/spline.h"

namespace {

// What the spline writes on the error stream while it lives.
class error_capture {
public:
    error_capture() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~error_capture() { std::cerr.rdbuf(old_); }
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

double eval(const double* x, const double* y, const double* y2, int n, double at)
{
    double v = -12345.0;
    Splint(x, y, y2, n, at, v);
    return v;
}

}  // namespace

// Worked by hand: x = 0..3, y = 0 1 0 1, both end chords of slope 1.
// Clamping to the chord gives 2 M0 + M1 = 0 and M2 + 2 M3 = 0, and the
// interior rows M[i-1] + 4 M[i] + M[i+1] = 6 (y[i+1] - 2 y[i] + y[i-1])
// then give M = 2.4, -4.8, 4.8, -2.4.
TEST(Spline, ClampedToEndChordsAsWorkedByHand)
{
    const double x[] = {0, 1, 2, 3};
    const double y[] = {0, 1, 0, 1};
    double y2[4];
    Spline(x, y, 3, y2);
    EXPECT_NEAR(y2[0], 2.4, 1e-12);
    EXPECT_NEAR(y2[1], -4.8, 1e-12);
    EXPECT_NEAR(y2[2], 4.8, 1e-12);
    EXPECT_NEAR(y2[3], -2.4, 1e-12);

    // Mid-interval: 0.5 + ((1/8 - 1/2) 2.4 + (1/8 - 1/2) (-4.8)) / 6 = 0.65.
    EXPECT_NEAR(eval(x, y, y2, 3, 0.5), 0.65, 1e-12);
    EXPECT_NEAR(eval(x, y, y2, 3, 1.5), 0.5, 1e-12);
    EXPECT_NEAR(eval(x, y, y2, 3, 2.5), 0.35, 1e-12);
    // Outside, the end intervals' cubics: at -1, a = 2 and b = -1 give
    // -1 + (6 * 2.4) / 6 = 1.4; at 4 the mirror image, 1 - 1.4 + 1 = -0.4.
    EXPECT_NEAR(eval(x, y, y2, 3, -1.0), 1.4, 1e-12);
    EXPECT_NEAR(eval(x, y, y2, 3, 4.0), -0.4, 1e-12);
}

TEST(Spline, KnotsGiveTheirOrdinatesExactly)
{
    const double x[] = {0, 2, 3.5, 7, 10, 15};
    const double y[] = {1.0, 0.8, 0.55, 0.31, 0.07, 0.001};
    double y2[6];
    Spline(x, y, 5, y2);
    for (int j = 0; j <= 5; ++j)
        EXPECT_EQ(eval(x, y, y2, 5, x[j]), y[j]) << "knot " << j;
}

// A cubic spline has a continuous slope at every inner knot, and the
// clamped ends take the slope of their end chords.
TEST(Spline, SlopesAreContinuousAndEndsFollowTheirChords)
{
    const double x[] = {0, 1, 2.5, 4, 6, 9};
    const double y[] = {0, 2, 1, 3, -1, 0.5};
    double y2[6];
    Spline(x, y, 5, y2);
    const double d = 1e-6;
    for (int j = 1; j < 5; ++j) {
        double left = (eval(x, y, y2, 5, x[j]) - eval(x, y, y2, 5, x[j] - d)) / d;
        double right = (eval(x, y, y2, 5, x[j] + d) - eval(x, y, y2, 5, x[j])) / d;
        EXPECT_NEAR(left, right, 1e-4) << "knot " << j;
    }
    double start = (eval(x, y, y2, 5, d) - eval(x, y, y2, 5, 0.0)) / d;
    double end = (eval(x, y, y2, 5, 9.0) - eval(x, y, y2, 5, 9.0 - d)) / d;
    EXPECT_NEAR(start, (y[1] - y[0]) / (x[1] - x[0]), 1e-4);
    EXPECT_NEAR(end, (y[5] - y[4]) / (x[5] - x[4]), 1e-4);
}

TEST(Spline, TwoPointsInterpolateLinearly)
{
    const double x[] = {10, 30};
    const double y[] = {4, -6};
    double y2[2] = {99, 99};
    Spline(x, y, 1, y2);
    EXPECT_EQ(y2[0], 0.0);
    EXPECT_EQ(y2[1], 0.0);
    EXPECT_DOUBLE_EQ(eval(x, y, y2, 1, 20.0), -1.0);
    EXPECT_DOUBLE_EQ(eval(x, y, y2, 1, 0.0), 9.0);
}

TEST(Spline, StraightLineIsReproducedInsideAndOutside)
{
    const double x[] = {0, 1, 3, 4, 8, 9, 12};
    double y[7];
    for (int i = 0; i < 7; ++i)
        y[i] = 0.25 * x[i] - 3.0;
    double y2[7];
    Spline(x, y, 6, y2);
    for (double v : y2)
        EXPECT_NEAR(v, 0.0, 1e-15);
    for (double at : {-5.0, 0.5, 2.0, 6.5, 11.0, 20.0})
        EXPECT_NEAR(eval(x, y, y2, 6, at), 0.25 * at - 3.0, 1e-12) << at;
}

// Only an end-chord slope above 9.9e+29 makes an end natural; a clamped
// end shows as y2 at the end = -1/2 of its neighbour.
TEST(Spline, OnlyVerySteepRisingChordsMakeNaturalEnds)
{
    struct end_case {
        double rise;  // over a run of 1e-30
        bool natural;
    };
    const end_case cases[] = {
        {1.0, true},    // slope 1e30
        {0.5, false},   // slope 5e29: steep, still clamped
        {-1.0, false},  // slope -1e30: the test is one-sided
    };
    for (const end_case& c : cases) {
        const double x[] = {0, 1e-30, 1, 2};
        const double y[] = {0, c.rise, 0.5, 0.0};
        double y2[4];
        Spline(x, y, 3, y2);
        if (c.natural)
            EXPECT_EQ(y2[0], 0.0) << c.rise;
        else
            EXPECT_DOUBLE_EQ(y2[0], -0.5 * y2[1]) << c.rise;

        // The same chord at the upper end.
        const double xr[] = {-2, -1, 0, 1e-30};
        const double yr[] = {0.0, 0.5, 0.0, c.rise};
        Spline(xr, yr, 3, y2);
        if (c.natural)
            EXPECT_EQ(y2[3], 0.0) << c.rise;
        else
            EXPECT_DOUBLE_EQ(y2[3], -0.5 * y2[2]) << c.rise;
    }
}

TEST(Splint, ZeroWidthBracketIsReportedAndGivesTheLeftOrdinate)
{
    const double x[] = {5, 5};
    const double y[] = {2.5, 7.0};
    const double y2[] = {0, 0};
    {
        error_capture err;
        EXPECT_EQ(eval(x, y, y2, 1, 5.0), 2.5);
        EXPECT_EQ(err.text(), "Bad xa input to routine splint\n");
    }
    {
        error_capture err;  // a single point
        EXPECT_EQ(eval(x, y, y2, 0, 1.0), 2.5);
        EXPECT_EQ(err.text(), "Bad xa input to routine splint\n");
    }
    {
        error_capture err;  // an ordinary bracket says nothing
        const double xs[] = {0, 1};
        eval(xs, y, y2, 1, 0.5);
        EXPECT_EQ(err.text(), "");
    }
}

// Over an interval of 1e300, h * h overflows; the straight line through the
// two points is still what comes back.
TEST(Splint, IntervalsTooWideToSquare)
{
    const double x[] = {0, 1e300};
    const double y[] = {1.0, 0.1};
    double y2[2];
    Spline(x, y, 1, y2);
    EXPECT_DOUBLE_EQ(eval(x, y, y2, 1, 0.5e300), 0.55);
    EXPECT_DOUBLE_EQ(eval(x, y, y2, 1, 90.0), 1.0);
}
