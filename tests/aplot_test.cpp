/*
 * Checks the PostScript text that aplot writes for the efficiency against the axial displacement
 * of the feed. The tests fill the sweep arrays of a feedphase object, by fill_sweep or from a
 * stored table, call aplot and take the text apart into lines. Tick spacing, tick places and
 * labels are checked first, then whole pieces, the curve with its legend, and finally extreme or
 * unusable input. ticks_of relies on the exact line layout, so a change of layout in aplot shows
 * up as missing ticks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/feedphase.h"
#include "report/aplot.h"
#include "report_support.h"

namespace {

// The lambda receives the name of the file to write to, and the text that aplot put there comes
// back.
std::string displacement_piece(feedphase& g, int maxshift)
{
    return piece_of([&](const char* f) { g.aplot(f, maxshift); });
}

struct tick {
    double x;
    std::string label;
};

// The labelled ticks of the displacement axis: a moveto at (x, 0), the
// stroked lineto, the label's moveto and the label.
std::vector<tick> ticks_of(const std::vector<std::string>& lines)
{
    std::vector<tick> ticks;
    // Four lines make a tick, so the loop stops three short of the end. A label must begin with
    // the parenthesis itself, which leaves out scale labels written with a space before it.
    // Removing "(" and the 7 characters of ") show " takes 8 off the length: "(-0.5) show "
    // becomes -0.5. stod reads the x at the start of the moveto line and ignores the rest.
    for (size_t i = 0; i + 3 < lines.size(); ++i) {
        const std::string& label = lines[i + 3];
        if (label.size() > 7 && label[0] == '(' && label.compare(label.size() - 7, 7, ") show ") == 0 &&
            lines[i].find(" mm 0 mm moveto") != std::string::npos)
            ticks.push_back({std::stod(lines[i]), label.substr(1, label.size() - 8)});
    }
    return ticks;
}

// Evenly spaced shifts from -maxshift to +maxshift with a constant efficiency of one half, so the
// curve is a level line. The factor 2.0 keeps the arithmetic in double, which matters for INT_MAX.
void fill_sweep(feedphase& g, int maxshift)
{
    for (int i = 0; i <= shiftsteps; ++i) {
        g.axial_shift[i] = maxshift * (2.0 * i / shiftsteps - 1.0);
        g.phase_eff[i] = 0.5;
    }
    g.f_over_D[0] = 0.4330127;
}

}  // namespace

TEST(DisplacementPlot, TickSpacing)
{
    struct Range {
        int from, to;
        float spacing;
    };
    // From 9 on the values follow the truncated root, halved as an integer, plus 1: 35 gives 5, 2
    // and 3, while 36 gives 6, 3 and 4. The two smaller ranges have spacings of their own. The
    // ranges join without gaps, so both sides of every change are tested.
    const Range ranges[] = {{1, 3, 0.5f},    {4, 8, 1},     {9, 15, 2},     {16, 35, 3},
                            {36, 63, 4},     {64, 99, 5},   {100, 143, 6},  {144, 195, 7}};
    for (const Range& r : ranges)
        for (int m = r.from; m <= r.to; ++m)
            EXPECT_EQ(tick_spacing(m), r.spacing) << m;
    EXPECT_EQ(tick_spacing(INT_MAX), 23171.0f);  // root 46340.95, truncated, halved, plus 1
}

TEST(DisplacementPlot, TickTablesAndLabels)
{
    struct Case {
        int maxshift;
        double step;  // mm between ticks
        std::vector<std::string> labels;
    };
    // The axis is 140 mm long for 2 * maxshift, so a step is 140 * spacing / (2 * maxshift): for
    // 16 that is 140 * 3 / 32 = 13.125. Ticks count up from -maxshift, so they need not meet 0 or
    // the right end; for 16 they stop at 14. Labels have two significant digits, which turns -100
    // into -1e+02.
    const Case cases[] = {
        {1, 35, {"-1", "-0.5", "0", "0.5", "1"}},
        {3, 70.0 / 6, {"-3", "-2.5", "-2", "-1.5", "-1", "-0.5", "0", "0.5", "1", "1.5", "2", "2.5", "3"}},
        {4, 17.5, {"-4", "-3", "-2", "-1", "0", "1", "2", "3", "4"}},
        {5, 14, {"-5", "-4", "-3", "-2", "-1", "0", "1", "2", "3", "4", "5"}},
        {9, 140.0 / 9, {"-9", "-7", "-5", "-3", "-1", "1", "3", "5", "7", "9"}},
        {10, 14, {"-10", "-8", "-6", "-4", "-2", "0", "2", "4", "6", "8", "10"}},
        {16, 13.125, {"-16", "-13", "-10", "-7", "-4", "-1", "2", "5", "8", "11", "14"}},
        {100, 140.0 * 6 / 200,
         {"-1e+02", "-94", "-88", "-82", "-76", "-70", "-64", "-58", "-52", "-46", "-40", "-34",
          "-28", "-22", "-16", "-10", "-4", "2", "8", "14", "20", "26", "32", "38", "44", "50",
          "56", "62", "68", "74", "80", "86", "92", "98"}},
    };
    for (const Case& c : cases) {
        feedphase g;
        fill_sweep(g, c.maxshift);
        const std::vector<tick> ticks = ticks_of(split_lines(displacement_piece(g, c.maxshift)));
        std::vector<std::string> labels;
        for (size_t k = 0; k < ticks.size(); ++k) {
            labels.push_back(ticks[k].label);
            const double x = k * c.step;  // written with 4 significant digits
            // Half a unit of the fourth digit: a value below 10 has three decimals, so it can be
            // off by 0.0005. The extra 1e-9 allows for binary rounding.
            const double half_digit = x < 10 ? 0.0005 : x < 100 ? 0.005 : 0.05;
            EXPECT_NEAR(ticks[k].x, x, half_digit + 1e-9) << c.maxshift << " tick " << k;
        }
        EXPECT_EQ(labels, c.labels) << c.maxshift;
    }
}

TEST(DisplacementPlot, PiecesMatchTheDerivedFiles)
{
    struct Case {
        int maxshift;
        int colorplot, slide;
        const char* expected;
    };
    const Case cases[] = {
        {1, 1, 1, "aplot_1_slide.ps"},
        {3, 1, 0, "aplot_3_color.ps"},
        {16, 0, 0, "aplot_16_bw.ps"},
    };
    for (const Case& c : cases) {
        feedphase g;
        // The stored sweep has to belong to the same maxshift, so its name is built from it.
        load_tables(g, "sweep" + std::to_string(c.maxshift) + ".tab");
        g.colorplot = c.colorplot;
        g.slide = c.slide;
        expect_same_text(displacement_piece(g, c.maxshift), read_file(report_data(c.expected)),
                         c.expected);
    }
}

TEST(DisplacementPlot, CurveLegendAndStyle)
{
    struct Case {
        int colorplot, slide;
        const char* color;
        const char* width;
    };
    const Case cases[] = {{1, 0, "1 0 0 setrgbcolor", "2 setlinewidth"},
                          {0, 0, "% 1 0 0 setrgbcolor", "2 setlinewidth"},
                          {1, 1, "1 0 0 setrgbcolor", "3 setlinewidth"}};
    for (const Case& c : cases) {
        feedphase g;
        fill_sweep(g, 1);
        g.colorplot = c.colorplot;
        g.slide = c.slide;
        const std::vector<std::string> lines = split_lines(displacement_piece(g, 1));
        auto at = std::find(lines.begin(), lines.end(),
                            "%start efficiency curve with axial shift error");
        // If the marker line is missing, at is the end and the distance 0 fails the lower bound.
        // The expected tail has 136 lines: 5 to open, 101 points and 30 after them.
        ASSERT_LT(lines.end() - at, 150);
        ASSERT_GE(lines.end() - at, 130);
        std::vector<std::string> want = {"%start efficiency curve with axial shift error", "gsave",
                                         c.color, c.width, "0 mm 62.5 mm moveto"};
        // The 101 samples lie 1.4 mm apart over the 140 mm. The first point appears twice, as the
        // moveto above and as the first lineto here.
        for (int i = 0; i <= 100; ++i) {
            std::ostringstream s;
            s.precision(4);
            s << 1.4 * i << " mm 62.5 mm lineto";
            want.push_back(s.str());
        }
        const std::vector<std::string> tail = {
            "stroke", "2.8 mm 118.8 mm moveto", "11.2 mm 118.8 mm lineto", "stroke",
            "/Times-Bold findfont", "14 scalefont", "setfont", "14 mm 117.5 mm moveto",
            "(MAX Possible Efficiency with Phase error for f/D = 0.433) show",
            "/Times-BoldItalic findfont", "14 scalefont", "setfont", "14 mm 105 mm moveto",
            "(REAL WORLD at least 15% lower) show", "grestore", "/Helvetica-Bold findfont",
            "18 scalefont", "setfont", " -8 mm -10 mm moveto ",
            " (Axial Displacement of Feed Aperture from Focus, in) show ",
            "/Symbol findfont 18 scalefont setfont ( l) show ", "/Helvetica-Bold findfont",
            "18 scalefont", "setfont", "gsave", " -10 mm 22 mm moveto ", "90 rotate",
            " (Parabolic Dish Efficiency %) show ", "grestore", "grestore"};
        want.insert(want.end(), tail.begin(), tail.end());
        EXPECT_EQ(std::vector<std::string>(at, lines.end()), want);
        // The slide setting widens the curve to 3 but must leave the frame at 2.
        EXPECT_EQ(lines[4], "2 setlinewidth");  // the frame
    }
}

TEST(DisplacementPlot, LargestMaxshiftEndsItsTicksAndWritesOnlyNumbers)
{
    // A float holds every integer up to 2^24; beyond that, adding the spacing to a tick value can
    // round. A loop over such values must still move forward and come to an end.
    for (int maxshift : {1 << 24, 1 << 30, INT_MAX}) {
        feedphase g;
        fill_sweep(g, maxshift);
        const std::string text = displacement_piece(g, maxshift);
        EXPECT_EQ(text.find("inf"), std::string::npos) << maxshift;
        EXPECT_EQ(text.find("nan"), std::string::npos) << maxshift;
        const std::vector<std::string> lines = split_lines(text);
        const std::vector<tick> ticks = ticks_of(lines);
        const double spacing = tick_spacing(maxshift);
        // Guards the front and back calls below as well as the count.
        ASSERT_GT(ticks.size(), 2u);
        // The tick values add up in single precision, so the count is near, not at, the exact one.
        const double exact = 2.0 * maxshift / spacing + 1;
        EXPECT_NEAR(static_cast<double>(ticks.size()), exact, 0.001 * exact) << maxshift;
        for (size_t k = 1; k < ticks.size(); ++k)
            ASSERT_GE(ticks[k].x, ticks[k - 1].x) << maxshift << " tick " << k;
        EXPECT_EQ(ticks.front().x, 0) << maxshift;
        // The rounding in the tick values may carry the last tick slightly past the 140 mm edge.
        EXPECT_LE(ticks.back().x, 140.01) << maxshift;
        EXPECT_EQ(lines.back(), "grestore");
    }
    feedphase g;
    fill_sweep(g, INT_MAX);
    const std::vector<tick> ticks = ticks_of(split_lines(displacement_piece(g, INT_MAX)));
    EXPECT_EQ(ticks.front().label, "-2.1e+09");
}

TEST(DisplacementPlot, MaxshiftBelowOneDrawsNothing)
{
    // INT_MIN is included because its negative does not fit in an int. The object is left
    // unfilled, as nothing is to be drawn from it.
    for (int maxshift : {0, -1, INT_MIN}) {
        feedphase g;
        EXPECT_EQ(displacement_piece(g, maxshift), "") << maxshift;
    }
}

TEST(DisplacementPlot, PointsPostScriptCannotTakeAreLeftOut)
{
    feedphase g;
    fill_sweep(g, 3);
    // One sample gets a bad y and another a bad x, so both coordinates are tested.
    g.phase_eff[0] = std::numeric_limits<double>::quiet_NaN();
    g.axial_shift[7] = std::numeric_limits<double>::infinity();
    const std::string path = make_scratch_dir() + "/r.eps";
    // A minimal header with the mm operator, so that the piece can be rendered on its own.
    write_file(path, "%!PS-Adobe-3.0 EPSF-3.0\n/mm { 2.834646 mul } def\n");
    g.aplot(path.c_str(), 3);
    const std::string text = read_file(path);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
    const std::vector<std::string> lines = split_lines(text);
    // The first such line belongs to the frame, the second to the curve.
    auto at = std::find(lines.begin(), lines.end(), "2 setlinewidth");
    at = std::find(at + 1, lines.end(), "2 setlinewidth");
    ASSERT_NE(at, lines.end());
    // Sample 0 is dropped, so the curve begins at sample 1, 1.4 mm from the left edge.
    EXPECT_EQ(*(at + 1), "1.4 mm 62.5 mm moveto");
    EXPECT_EQ(*(at + 2), "1.4 mm 62.5 mm lineto");
    // One moveto and 99 linetos stand between the width line and the stroke: 101 samples less the
    // two bad ones.
    EXPECT_EQ(std::find(at, lines.end(), "stroke") - at - 1, 1 + 99);
    expect_renders(path);
}
