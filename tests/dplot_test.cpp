/*
 * Checks the polar plot that feedphase::dplot appends to a PostScript file, mostly by splitting
 * the text into lines and looking at exact positions or strings. Whole pieces are compared with
 * stored files, and smaller tests then set single samples in Ep and Hp to show the scale, the
 * cut-off and the line styles. Curves are found by the style line in front of them, which depends
 * on colorplot; on a default object the colour line is commented out and the dash line is active.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/feedphase.h"
#include "report_support.h"

namespace {

std::string polar_piece(feedphase& g)
{
    return piece_of([&](const char* f) { g.dplot(f); });
}

// The lines of one curve: after its colour (and dash) lines, up to its stroke.
std::vector<std::string> curve_lines(const std::vector<std::string>& lines, const std::string& after)
{
    // Only the first match of the style line counts. If it is missing, the result is empty, just
    // as for a curve without points.
    std::vector<std::string> curve;
    size_t i = 0;
    while (i < lines.size() && lines[i] != after)
        ++i;
    for (++i; i < lines.size() && lines[i] != "stroke"; ++i)
        curve.push_back(lines[i]);
    return curve;
}

}  // namespace

TEST(PolarPlot, PiecesMatchTheDerivedFiles)
{
    struct Case {
        const char* fixture;
        int colorplot, slide;
        const char* expected;
    };
    const Case cases[] = {
        {"uniform.tab", 1, 0, "dplot_uniform_color.ps"},
        {"feed.tab", 0, 0, "dplot_feed_bw.ps"},
        {"feed.tab", 1, 1, "dplot_feed_slide.ps"},
    };
    for (const Case& c : cases) {
        feedphase g;
        load_tables(g, c.fixture);
        g.colorplot = c.colorplot;
        g.slide = c.slide;
        expect_same_text(polar_piece(g), read_file(report_data(c.expected)), c.expected);
    }
}

TEST(PolarPlot, ReferenceCircles)
{
    feedphase g;
    const std::vector<std::string> lines = split_lines(polar_piece(g));
    // A circle takes 364 lines: newpath, a moveto, 361 linetos for 0 to 360 degrees, and stroke.
    // Four opening lines come before the first circle.
    ASSERT_GT(lines.size(), 4u * 364);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"gsave", "68.5 mm 202 mm translate", "%start dB circles",
                                        "gsave"}));
    // The plot spans 40 dB in 30 mm, or 0.75 mm per dB, so the circles stand at -30, -20, -10 and
    // 0 dB.
    const char* radius[] = {"7.5", "15", "22.5", "30"};
    for (int j = 0; j < 4; ++j) {
        const size_t start = 4 + j * 364;
        const std::string r = radius[j];
        EXPECT_EQ(lines[start], "newpath");
        EXPECT_EQ(lines[start + 1], r + " mm 0 mm moveto");
        EXPECT_EQ(lines[start + 2], r + " mm 0 mm lineto");
        for (int d = 0; d <= 360; ++d)
            EXPECT_NE(lines[start + 2 + d].find(" mm lineto"), std::string::npos);
        EXPECT_EQ(lines[start + 363], "stroke");
        EXPECT_NE(lines[start + 362], r + " mm 0 mm lineto");  // 360 degrees lands beside the start
    }
    // The tiny x is the cosine of 90 degrees with the angle rounded to single precision:
    // -4.371e-08 times 7.5 mm. Working in double precision would change these digits.
    EXPECT_EQ(lines[4 + 2 + 90], "-3.27835e-07 mm 7.5 mm lineto");
    EXPECT_EQ(lines[4 + 2 + 180], "-7.5 mm -6.55671e-07 mm lineto");
    EXPECT_EQ(lines[4 + 4 * 364], "grestore");
    EXPECT_EQ(lines[5 + 4 * 364], "30 mm 0 mm moveto");
    EXPECT_EQ(lines[6 + 4 * 364], "-30 mm 0 mm lineto");
}

TEST(PolarPlot, CurveSamplesAtAndBelowFortyDecibelsAreLeftOut)
{
    feedphase g;
    // Samples are powers, so 0.0001 is 10 log10(0.0001) = -40 dB, which falls on the centre and is
    // dropped.
    g.Ep.fill(0.0001);  // exactly -40 dB
    g.Ep[10] = 1.0;
    g.Ep[20] = 0.1;
    g.Hp.fill(0.00001);
    std::vector<std::string> lines = split_lines(polar_piece(g));
    // Power 1.0 gives the full 30 mm at 10 degrees. Power 0.1 is -10 dB, so 22.5 mm at 20 degrees:
    // x = 22.5 cos 20 = 21.1431. The first sample kept becomes the moveto, and the next is joined
    // to it straight across the gap.
    EXPECT_EQ(curve_lines(lines, "%1 0 0  setrgbcolor"),
              (std::vector<std::string>{"29.5442 mm 5.20944 mm moveto",
                                        "21.1431 mm 7.69545 mm lineto"}));
    EXPECT_TRUE(curve_lines(lines, "[3 3] 0 setdash").empty());

    g.Ep.fill(1.0);
    g.Hp.fill(1.0);
    lines = split_lines(polar_piece(g));
    const std::vector<std::string> e = curve_lines(lines, "%1 0 0  setrgbcolor");
    const std::vector<std::string> h = curve_lines(lines, "[3 3] 0 setdash");
    ASSERT_EQ(e.size(), 181u);
    ASSERT_EQ(h.size(), 181u);
    EXPECT_EQ(e[0], "30 mm 0 mm moveto");
    EXPECT_EQ(h[0], "30 mm 0 mm moveto");
    EXPECT_EQ(e[90], "-1.31134e-06 mm 30 mm lineto");
    // The H curve is mirrored below the axis, so its 90 degree sample has negative y where the E
    // curve's is positive.
    EXPECT_EQ(h[90], "-1.31134e-06 mm -30 mm lineto");
    EXPECT_EQ(e[180], "-30 mm -2.62268e-06 mm lineto");
}

TEST(PolarPlot, SampleJustAboveFortyDecibelsLiesBesideTheCentre)
{
    feedphase g;
    // This power lies about 0.000434 dB above the cut-off, which at 0.75 mm per dB is about
    // 0.000326 mm from the centre.
    g.Ep[0] = 0.00010001;
    const std::vector<std::string> lines = split_lines(polar_piece(g));
    const std::vector<std::string> e = curve_lines(lines, "%1 0 0  setrgbcolor");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0], "0.000325759 mm 0 mm moveto");
}

TEST(PolarPlot, ColourAndDashLinesAndWidth)
{
    struct Case {
        int colorplot, slide;
        std::vector<std::string> style;
    };
    // Colour and dash lines are written in both modes, and the one not wanted is turned into a
    // PostScript comment with a percent sign. Slide mode widens the curves from 2 to 3.
    const Case cases[] = {
        {1, 0, {"2 setlinewidth", "1 0 0  setrgbcolor", "stroke", "0 0 1 setrgbcolor",
                "%[3 3] 0 setdash", "stroke", "grestore"}},
        {0, 0, {"2 setlinewidth", "%1 0 0  setrgbcolor", "stroke", "% 0 0 1 setrgbcolor",
                "[3 3] 0 setdash", "stroke", "grestore"}},
        {1, 1, {"3 setlinewidth", "1 0 0  setrgbcolor", "stroke", "0 0 1 setrgbcolor",
                "%[3 3] 0 setdash", "stroke", "grestore"}},
    };
    for (const Case& c : cases) {
        feedphase g;  // all samples below -40 dB: the curves are their style lines alone
        g.colorplot = c.colorplot;
        g.slide = c.slide;
        const std::vector<std::string> lines = split_lines(polar_piece(g));
        auto at = std::find(lines.begin(), lines.end(), "%start polar plots");
        ASSERT_NE(at, lines.end());
        EXPECT_EQ(*(at + 1), "gsave");
        EXPECT_EQ(std::vector<std::string>(at + 2, at + 9), c.style);
    }
}

TEST(PolarPlot, TitleAndCreditLineCloseThePiece)
{
    feedphase g;
    const std::vector<std::string> lines = split_lines(polar_piece(g));
    // The title is placed relative to the plot centre. The second of the two grestore lines in a
    // row brings back the page origin, from which the credit line is measured in inches.
    const std::vector<std::string> tail = {
        "grestore", "/Helvetica-Bold findfont", "14 scalefont", "setfont", "gsave",
        " -39 mm -27 mm moveto ", "90 rotate", " (Feed Radiation Pattern) show ", "grestore",
        "grestore", "/Helvetica-Bold findfont", "12 scalefont", "setfont",
        "6.2 in 0.85 in moveto ", " (TALVEROS 1.0) show "};
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - tail.size(), lines.end()), tail);
}

TEST(PolarPlot, PowersThatOverflowSinglePrecisionOrAreNotNumbersAreLeftOut)
{
    feedphase g;
    g.Ep.fill(1.0);
    // 1e40 is a valid double but exceeds the single precision maximum of about 3.4e38, so it is
    // dropped like the infinity and the NaN: 181 - 3 = 178 lines remain.
    g.Ep[5] = 1e40;
    g.Ep[6] = std::numeric_limits<double>::infinity();
    g.Ep[7] = std::numeric_limits<double>::quiet_NaN();
    g.Hp.fill(std::numeric_limits<double>::quiet_NaN());
    const std::string dir = make_scratch_dir();
    const std::string path = dir + "/r.eps";
    // The piece relies on mm and in being defined earlier in the file, so rendering it needs this
    // short prolog.
    write_file(path, "%!PS-Adobe-3.0 EPSF-3.0\n/mm { 2.834646 mul } def\n/in { 72 mul } def\n");
    g.dplot(path.c_str());
    const std::string text = read_file(path);
    EXPECT_EQ(text.find("inf"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(curve_lines(split_lines(text), "%1 0 0  setrgbcolor").size(), 178u);
    expect_renders(path);
}

TEST(PolarPlot, AppendsToWhatTheFileHolds)
{
    feedphase g;
    const std::string path = make_scratch_dir() + "/r.eps";
    write_file(path, "earlier pieces\n");
    g.dplot(path.c_str());
    g.dplot(path.c_str());
    // Also shows that plotting leaves the object unchanged, since a third call gives the same text
    // as the first two.
    const std::string once = polar_piece(g);
    EXPECT_EQ(read_file(path), "earlier pieces\n" + once + once);
}
