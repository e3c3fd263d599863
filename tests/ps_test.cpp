/*
 * Checks the ways of writing a PostScript moveto or lineto: objects inserted into a stream,
 * functions that write whole lines, a path that gathers many lines, and a function that appends to
 * a string. The inserted objects are checked against literal text first. The faster forms are then
 * compared with the inserted ones under the same stream settings, so all of them must agree to the
 * last character. The tests also fix how the stream's format is used and left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <type_traits>

#include "model/constants.h"
#include "report/PS.h"

TEST(PSPrimitives, WriteCoordinatesInMillimetresAndTheOperator)
{
    struct Case {
        double x, y;
        const char* moveto;
        const char* lineto;
    };
    // The stream's default format gives 6 significant digits and changes to exponents for large
    // and small values, so 1234567 prints as 1.23457e+06. The text ends at the operator with no
    // line end.
    const Case cases[] = {
        {7.5, 0, "7.5 mm 0 mm moveto", "7.5 mm 0 mm lineto"},
        {-30, 0, "-30 mm 0 mm moveto", "-30 mm 0 mm lineto"},
        {52, 0, "52 mm 0 mm moveto", "52 mm 0 mm lineto"},
        {1234567.0, 0.1, "1.23457e+06 mm 0.1 mm moveto", "1.23457e+06 mm 0.1 mm lineto"},
        {0.0001, -0.00001, "0.0001 mm -1e-05 mm moveto", "0.0001 mm -1e-05 mm lineto"},
    };
    for (const Case& c : cases) {
        std::ostringstream m, l;
        m << PS_moveto(c.x, c.y);
        l << PS_lineto(c.x, c.y);
        EXPECT_EQ(m.str(), c.moveto);
        EXPECT_EQ(l.str(), c.lineto);
    }
}

TEST(PSPrimitives, TinySinglePrecisionValueComesInExponentForm)
{
    // The nearest float to pi/2 is slightly larger than pi/2, so its cosine is about -4.37e-08 and
    // not 0. Times 7.5 that is -3.27835e-07. In double precision the printed digits would differ.
    const float ang = static_cast<float>(90 / crad);
    const float m = 7.5f;
    const float x = static_cast<float>(m * std::cos(ang));
    const float y = static_cast<float>(m * std::sin(ang));
    std::ostringstream s;
    s << PS_lineto(x, y) << "\n";
    EXPECT_EQ(s.str(), "-3.27835e-07 mm 7.5 mm lineto\n");
}

TEST(PSPrimitives, FollowTheStreamFormatAndLeaveItAlone)
{
    std::ostringstream s;
    s.precision(4);
    s << PS_moveto(9.333333, 186.66667) << '\n';
    EXPECT_EQ(s.str(), "9.333 mm 186.7 mm moveto\n");
    EXPECT_EQ(s.precision(), 4);
    // The comparison with a new stream shows that the insertion left no format flag changed.
    EXPECT_EQ(s.flags(), std::ostringstream().flags());

    std::ostringstream f;
    f.setf(std::ios::fixed);
    f.precision(2);
    f << PS_lineto(1.5, -2) << '\n';
    EXPECT_EQ(f.str(), "1.50 mm -2.00 mm lineto\n");
}

TEST(PSPrimitives, PrintOnWritesWhatTheInserterWritesAndCallsChain)
{
    std::ostringstream a, b;
    PS_moveto(3.25, 4).printOn(a);
    PS_lineto(5, 6).printOn(a);
    // Holding the result by reference lets the next check prove that the chain returns the very
    // stream it was given. Nothing separates the two outputs, since line ends are left to the
    // caller.
    std::ostream& same = b << PS_moveto(3.25, 4) << PS_lineto(5, 6);
    EXPECT_EQ(&same, &b);
    EXPECT_EQ(a.str(), "3.25 mm 4 mm moveto5 mm 6 mm lineto");
    EXPECT_EQ(b.str(), a.str());
}

TEST(PSPrimitives, PointTypes)
{
    static_assert(std::is_base_of_v<Point, PS_moveto> && std::is_base_of_v<Point, PS_lineto>);
    static_assert(!std::is_polymorphic_v<PS_moveto> && !std::is_polymorphic_v<PS_lineto>);
    // Four doubles and no virtual table: the two of Point and the two that each type adds. A
    // virtual function or another member would stop the build here.
    static_assert(sizeof(PS_moveto) == 4 * sizeof(double) && sizeof(PS_lineto) == sizeof(PS_moveto));

    const Point p;
    EXPECT_EQ(p.xc, 0.0);
    EXPECT_EQ(p.yc, 0.0);
    const PS_moveto m(1.5, -2.5);
    EXPECT_EQ(m.xl, 1.5);
    EXPECT_EQ(m.yl, -2.5);
    // The constructor arguments go to xl and yl, while the inherited xc and yc stay at 0.
    EXPECT_EQ(m.xc, 0.0);
    EXPECT_EQ(m.yc, 0.0);
    const PS_lineto d;
    EXPECT_EQ(d.xl, 0.0);
    EXPECT_EQ(d.yl, 0.0);
    EXPECT_EQ(d.xc, 0.0);
    EXPECT_EQ(d.yc, 0.0);
    std::ostringstream s;
    s << d;
    EXPECT_EQ(s.str(), "0 mm 0 mm lineto");
}

TEST(PSPrimitives, LineWritersWriteThePointAndItsLineEnd)
{
    struct Case {
        double x, y;
        std::ios::fmtflags flags;
        std::streamsize precision, width;
    };
    const Case cases[] = {
        {7.5, 0, std::ios::dec, 6, 0},
        {-3.27835e-07, 1234567.0, std::ios::dec, 6, 0},
        {0.651181, -3.69303, std::ios::dec, 3, 0},
        {1.5, -2, std::ios::fixed, 2, 0},
        {1.5, -2, std::ios::dec, 6, 12},          // the width pads x alone
        {1.0 / 3, 2.0 / 3, std::ios::fixed, 60, 0},  // past the one-piece precision
    };
    for (const Case& c : cases) {
        std::ostringstream want, got;
        // Both streams get the same flags and precision, so any difference in the text comes from
        // the way of writing.
        for (std::ostringstream* s : {&want, &got}) {
            s->flags(c.flags);
            s->precision(c.precision);
        }
        // A stream's width applies to the next formatted field alone and then returns to 0, so it
        // has to be set right before the first output.
        want.width(c.width);
        // The second line swaps the coordinates, so each value is tried in both positions.
        want << PS_moveto(c.x, c.y) << nl << PS_lineto(c.y, c.x) << nl;
        got.width(c.width);
        put_moveto_line(got, c.x, c.y);
        put_lineto_line(got, c.y, c.x);
        EXPECT_EQ(got.str(), want.str()) << c.x << " " << c.y;
    }
}

TEST(PSPrimitives, PathWritesWhatTheLineWritersWrite)
{
    struct Case {
        std::ios::fmtflags flags;
        std::streamsize precision, width;
        int points;
    };
    const Case cases[] = {
        {std::ios::dec, 6, 0, 0},
        {std::ios::dec, 6, 0, 1},
        {std::ios::dec, 6, 0, 700},        // several pieces
        {std::ios::dec, 6, 9, 3},          // the width pads the first x alone
        {std::ios::fixed, 2, 0, 300},
        {std::ios::scientific, 17, 0, 300},
        {std::ios::fixed, 60, 0, 5},       // past the one-piece precision
    };
    for (const Case& c : cases) {
        std::ostringstream want, got;
        for (std::ostringstream* s : {&want, &got}) {
            s->flags(c.flags);
            s->precision(c.precision);
            // The width is set before the path is made, so the path must still apply it to the
            // first number and to nothing after it. In the case without points no text may appear
            // at all.
            s->width(c.width);
        }
        ps_path path(got);
        for (int i = 0; i < c.points; ++i) {
            // The coordinates change sign and y grows with i, so the numbers vary in length and
            // the pieces do not break at regular places.
            const double x = 30 * std::cos(i / crad) / 3, y = -7.5 * std::sin(i / crad) * i;
            // A new subpath starts at every 50th point, including point 0, which mixes both
            // operators within one path.
            if (i % 50 == 0) {
                put_moveto_line(want, x, y);
                path.moveto(x, y);
            } else {
                put_lineto_line(want, x, y);
                path.lineto(x, y);
            }
        }
        // The path may still be holding lines, so it must be flushed before the text is compared.
        path.flush();
        EXPECT_EQ(got.str(), want.str()) << c.points << " points, precision " << c.precision;
    }
}

TEST(PSPrimitives, AppendedLinesAreThoseOfAStreamInTheDefaultFormat)
{
    const double points[][2] = {{7.5, 0}, {-3.27835e-07, 30}, {0.651181, -3.69303},
                                {1234567.0, 0.0001}, {-0.0, 1e-05}, {22.5, -15.000001}};
    // The string starts with text of its own, to show that lines are added after it and do not
    // replace it.
    std::string text = "newpath\n";
    std::ostringstream want;
    want << "newpath\n";
    for (const auto& p : points) {
        // The operator is passed with its newline, so the function needs no separate line end.
        append_ps_line(text, p[0], p[1], "moveto\n");
        append_ps_line(text, p[1], p[0], "lineto\n");
        want << PS_moveto(p[0], p[1]) << nl << PS_lineto(p[1], p[0]) << nl;
    }
    EXPECT_EQ(text, want.str());
}
