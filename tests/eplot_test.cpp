/*
 * Checks the efficiency graph that feedphase::eplot appends to a PostScript file: a frame with
 * grid and legend, then five curve blocks in a fixed order. The x axis is f_over_D from 0.25 to
 * 1.0 over 140 mm, and the y axis is 0 to 100 percent over 125 mm. The tests fill the tables by
 * index, split the text into lines, and find a curve by its style line after the frame's closing
 * grestore. Both f_over_D and the efficiency arrays must be filled for the curve positions to mean
 * anything.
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

std::string efficiency_piece(feedphase& g)
{
    return piece_of([&](const char* f) { g.eplot(f); });
}

// The lines must follow one another directly, which ties a label to its own grid line instead of
// finding the two in separate places.
bool contains_run(const std::vector<std::string>& lines, const std::vector<std::string>& run)
{
    return std::search(lines.begin(), lines.end(), run.begin(), run.end()) != lines.end();
}

// The curve of the first block after the frame whose style ends with the given line.
std::vector<std::string> block_curve(const std::vector<std::string>& lines, const std::string& style)
{
    std::vector<std::string> curve;
    // The search starts behind the first grestore because the frame also contains "2 setlinewidth"
    // and would be taken for the first curve.
    auto at = std::find(std::find(lines.begin(), lines.end(), "grestore"), lines.end(), style);
    if (at == lines.end())
        return curve;
    for (++at; at != lines.end() && *at != "stroke"; ++at)
        curve.push_back(*at);
    return curve;
}

void fill_f_over_D(feedphase& g)
{
    // The index is an angle in degrees, halved and turned into radians by crad. Index 90 gives 1 /
    // (4 tan 45) = 0.25, the left edge of the graph, and index 20 gives about 1.418, beyond the
    // right edge, so x grows as the index falls.
    for (int i = 20; i <= 90; ++i)
        g.f_over_D[i] = 1 / (4 * std::tan(i / (2 * crad)));
}

}  // namespace

TEST(EfficiencyPlot, PiecesMatchTheDerivedFiles)
{
    for (const char* mode : {"color", "bw", "slide"}) {
        feedphase g;
        load_tables(g, "feed.tab");
        // Slide mode is tested in colour; only "bw" turns colour off.
        g.colorplot = std::string(mode) != "bw";
        g.slide = std::string(mode) == "slide";
        const std::string name = std::string("eplot_feed_") + mode + ".ps";
        expect_same_text(efficiency_piece(g), read_file(report_data(name)), name);
    }
}

TEST(EfficiencyPlot, GridScalesAndLegendPositions)
{
    feedphase g;
    fill_f_over_D(g);
    const std::vector<std::string> lines = split_lines(efficiency_piece(g));
    // Columns are the grid line's x, the label's x 2 mm to its left, and the label's digit. The
    // scale is 140 / 0.75 = 186.67 mm per unit, so 0.3 stands at 0.05 * 186.67 = 9.333 mm.
    const char* fd[7][3] = {{"9.333", "7.333", "3"}, {"28", "26", "4"},    {"46.67", "44.67", "5"},
                            {"65.33", "63.33", "6"}, {"84", "82", "7"},    {"102.7", "100.7", "8"},
                            {"121.3", "119.3", "9"}};
    for (auto& f : fd)
        EXPECT_TRUE(contains_run(lines, {std::string(f[0]) + " mm 0 mm moveto",
                                         std::string(f[0]) + " mm 125 mm lineto stroke",
                                         std::string(f[1]) + " mm -4 mm moveto",
                                         std::string(" (0.") + f[2] + ") show "}))
            << f[0];
    EXPECT_TRUE(contains_run(lines, {"-2 mm -4 mm moveto", " (0.25) show ", "138 mm -3 mm moveto",
                                     " (1.0) show ", "1 setlinewidth", "0 mm 12.5 mm moveto"}));
    // Ten percent is 12.5 mm, and the label sits 1 mm below its line.
    const char* eff[9][2] = {{"12.5", "11.5"}, {"25", "24"},     {"37.5", "36.5"},
                             {"50", "49"},     {"62.5", "61.5"}, {"75", "74"},
                             {"87.5", "86.5"}, {"100", "99"},    {"112.5", "111.5"}};
    for (int j = 0; j < 9; ++j)
        EXPECT_TRUE(contains_run(lines, {std::string("0 mm ") + eff[j][0] + " mm moveto",
                                         std::string("140 mm ") + eff[j][0] + " mm lineto stroke",
                                         std::string("-6 mm ") + eff[j][1] + " mm moveto",
                                         " (" + std::to_string(10 * (j + 1)) + ") show "}))
            << eff[j][0];
    // The right-hand scale marks losses in dB on the same height: 1 dB is 125 * 10^(-0.1) = 99.29
    // mm, 8 dB is 19.81 mm.
    const char* db[8][2] = {{"99.29", "98.29"}, {"78.87", "77.87"}, {"62.65", "61.65"},
                            {"49.76", "48.76"}, {"39.53", "38.53"}, {"31.4", "30.4"},
                            {"24.94", "23.94"}, {"19.81", "18.81"}};
    for (int j = 0; j < 8; ++j)
        EXPECT_TRUE(contains_run(lines, {std::string("140 mm ") + db[j][0] + " mm moveto",
                                         std::string("141 mm ") + db[j][0] + " mm lineto stroke",
                                         std::string("142 mm ") + db[j][1] + " mm moveto",
                                         " (" + std::to_string(j + 1) + " dB) show "}))
            << db[j][0];

    // Legend sample lines and texts; 121.25 and 113.75 are exact halves.
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // With four significant digits a half may print either way, depending on how the value was
    // computed and rounded, so both spellings pass.
    EXPECT_TRUE(has("3.733 mm 121.2 mm moveto") || has("3.733 mm 121.3 mm moveto"));
    EXPECT_TRUE(has("14.93 mm 121.2 mm lineto") || has("14.93 mm 121.3 mm lineto"));
    for (const char* legend :
         {"16.8 mm 120 mm moveto", "3.733 mm 115 mm moveto", "14.93 mm 115 mm lineto",
          "11.2 mm 107.5 mm moveto", "87.73 mm 108.8 mm moveto", "98.93 mm 108.8 mm lineto",
          "104.5 mm 107.5 mm moveto", "87.73 mm 103.8 mm moveto", "104.5 mm 102.5 mm moveto",
          "87.73 mm 115 mm moveto", "87.73 mm 96.25 mm moveto", "98.93 mm 96.25 mm lineto",
          "104.5 mm 95 mm moveto"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), legend), lines.end()) << legend;
    EXPECT_TRUE(has("16.8 mm 113.7 mm moveto") || has("16.8 mm 113.8 mm moveto"));
}

TEST(EfficiencyPlot, CurvesRunFromIndexNinetyWithATinyNegativeFirstX)
{
    feedphase g;
    fill_f_over_D(g);
    // Constant values make each curve a level line, so one y identifies which array a block draws.
    for (int i = 20; i <= 90; ++i) {
        g.phase_eff[i] = 0.5;
        g.efficiency[i] = 0.6;
        g.illum_eff[i] = 0.9;
        g.spill_eff[i] = 0.8;
        g.blockage_eff[i] = 0.96;
    }
    const std::vector<std::string> lines = split_lines(efficiency_piece(g));
    struct Block {
        const char* style;
        size_t points;
        const char* y;
        const char* last_x;
    };
    // The first two blocks plot phase_eff and efficiency directly: 0.5 * 125 = 62.5 and 0.6 * 125
    // = 75. The other three plot the loss, so illum_eff 0.9 gives (1 - 0.9) * 125 = 12.5. The
    // thick curves take indices 90 down to 28, 63 points; the thin ones take every fifth index
    // from 90 to 30, 13 points. The start point is written twice, as moveto and lineto, which
    // gives 64 and 14 lines.
    const Block blocks[] = {{"2 setlinewidth", 64, "62.5", "140.5"},
                            {"[3 3] 0 setdash", 64, "75", "140.5"},
                            {"[8 7] 0 setdash", 14, "12.5", "127.5"},
                            {"[2 2] 0 setdash", 14, "25", "127.5"},
                            {"[6 3 2 3] 0 setdash", 14, "5", "127.5"}};
    auto from = std::find(lines.begin(), lines.end(), "%start drawing efficiency graph");
    from = std::find(from, lines.end(), "grestore");  // the end of the frame block
    // Starts at the frame's grestore itself, which block_curve needs to find before it looks for a
    // style.
    std::vector<std::string> rest(from, lines.end());
    for (const Block& b : blocks) {
        const std::vector<std::string> curve = block_curve(rest, b.style);
        ASSERT_EQ(curve.size(), b.points) << b.style;
        const std::string first = curve[0].substr(0, curve[0].find(' '));
        // f_over_D[90] comes out a trace below 0.25, so x is a tiny negative number instead of 0.
        // Only its leading digits and exponent are checked.
        EXPECT_EQ(first.substr(0, 5), "-3.94") << curve[0];
        EXPECT_EQ(first.substr(first.size() - 4), "e-09") << curve[0];
        EXPECT_EQ(curve[0], first + " mm " + b.y + " mm moveto");
        EXPECT_EQ(curve[1], first + " mm " + b.y + " mm lineto");
        EXPECT_EQ(curve.back(), std::string(b.last_x) + " mm " + b.y + " mm lineto");
        // Drops the block just checked, so the next style must come later in the text. This makes
        // the loop check the order of the blocks too.
        rest.erase(rest.begin(), std::find(rest.begin(), rest.end(), curve.back()));
    }
}

TEST(EfficiencyPlot, ColourLinesWidthsAndDashes)
{
    struct Case {
        int colorplot, slide;
        std::vector<std::string> style;  // colour, width and dash lines of the five blocks
    };
    // The first block has no dash line because it is solid. Dashes stay active in all three modes,
    // unlike in the polar plot; black and white only comments out the colours. Slide mode adds 1
    // to each curve width.
    const Case cases[] = {
        {1, 0, {"1 0 0 setrgbcolor", "2 setlinewidth", "1 0 0 setrgbcolor", "2 setlinewidth",
                "[3 3] 0 setdash", "0 1 0 setrgbcolor", "1 setlinewidth", "[8 7] 0 setdash",
                "0 0 1 setrgbcolor", "1 setlinewidth", "[2 2] 0 setdash",
                "1 0.5 0.5 setrgbcolor", "1 setlinewidth", "[6 3 2 3] 0 setdash"}},
        {0, 0, {"% 1 0 0 setrgbcolor", "2 setlinewidth", "% 1 0 0 setrgbcolor", "2 setlinewidth",
                "[3 3] 0 setdash", "% 0 1 0 setrgbcolor", "1 setlinewidth", "[8 7] 0 setdash",
                "% 0 0 1 setrgbcolor", "1 setlinewidth", "[2 2] 0 setdash",
                "% 1 0.5 0.5 setrgbcolor", "1 setlinewidth", "[6 3 2 3] 0 setdash"}},
        {1, 1, {"1 0 0 setrgbcolor", "3 setlinewidth", "1 0 0 setrgbcolor", "3 setlinewidth",
                "[3 3] 0 setdash", "0 1 0 setrgbcolor", "2 setlinewidth", "[8 7] 0 setdash",
                "0 0 1 setrgbcolor", "2 setlinewidth", "[2 2] 0 setdash",
                "1 0.5 0.5 setrgbcolor", "2 setlinewidth", "[6 3 2 3] 0 setdash"}},
    };
    for (const Case& c : cases) {
        feedphase g;
        g.colorplot = c.colorplot;
        g.slide = c.slide;
        const std::vector<std::string> lines = split_lines(efficiency_piece(g));
        std::vector<std::string> style;
        auto frame_end = std::find(lines.begin(), lines.end(), "grestore");
        for (auto it = frame_end; it != lines.end(); ++it)
            if (it->find("setrgbcolor") != std::string::npos ||
                it->find("setlinewidth") != std::string::npos ||
                it->find("setdash") != std::string::npos)
                style.push_back(*it);
        EXPECT_EQ(style, c.style);
        // The frame and its grid keep their widths in slide mode, so the same numbers hold for all
        // cases.
        EXPECT_EQ(lines[4], "2 setlinewidth");  // the frame
        EXPECT_EQ(std::count(lines.begin(), frame_end, "1 setlinewidth"), 3);
    }
}

TEST(EfficiencyPlot, PointsPostScriptCannotTakeAreLeftOut)
{
    feedphase g;
    load_tables(g, "feed.tab");
    // Index 90 is where the first curve starts, so losing it tests that the path still opens with
    // a moveto.
    g.phase_eff[90] = std::numeric_limits<double>::quiet_NaN();
    g.efficiency[50] = std::numeric_limits<double>::infinity();
    g.illum_eff.fill(std::numeric_limits<double>::quiet_NaN());
    const std::string path = make_scratch_dir() + "/r.eps";
    write_file(path, "%!PS-Adobe-3.0 EPSF-3.0\n/mm { 2.834646 mul } def\n");
    g.eplot(path.c_str());
    const std::string text = read_file(path);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
    const std::vector<std::string> lines = split_lines(text);
    const std::vector<std::string> first = block_curve(lines, "2 setlinewidth");
    // The curve now starts at index 89 and runs to 28: 62 points plus the repeated start point
    // make 63 lines.
    ASSERT_EQ(first.size(), 63u);
    EXPECT_EQ(first[0].substr(first[0].size() - 6), "moveto");
    EXPECT_EQ(first[1], first[0].substr(0, first[0].size() - 6) + "lineto");
    // Here a point inside the curve is missing, so just one lineto of the 64 lines goes.
    EXPECT_EQ(block_curve(lines, "[3 3] 0 setdash").size(), 63u);
    EXPECT_TRUE(block_curve(lines, "[8 7] 0 setdash").empty());
    expect_renders(path);
}
