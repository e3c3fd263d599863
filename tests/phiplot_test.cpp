/*
 * Draws the phase graph and the phase-centre caption into text, splits it into lines and compares
 * them with expected PostScript. The graph is a 52 mm square: 0 to 90 degrees of angle run across
 * it, and -90 to 90 degrees of phase run up it, with zero phase at 26 mm. Most tests set a few
 * phase entries on a fresh feedphase and then pick one curve out of the lines by its style line. A
 * full curve has 91 points, one for each degree, so a shorter one shows how many samples were left
 * out.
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

std::string phase_piece(feedphase& g)
{
    // phiplot writes to the destination that piece_of passes in as f, and piece_of gives back the
    // text, so callers can compare strings.
    return piece_of([&](const char* f) { g.phiplot(f); });
}

// The curve lines that follow the given style line, up to the stroke.
std::vector<std::string> curve_after(const std::vector<std::string>& lines, const std::string& style)
{
    // The style line must match whole, including a leading percent sign. A missing style gives an
    // empty curve, which the callers' size checks turn into a failure.
    auto at = std::find(lines.begin(), lines.end(), style);
    std::vector<std::string> curve;
    if (at == lines.end())
        return curve;
    // Lines without coordinates, such as the line width between the style and the first point, are
    // passed over by the search for " mm ".
    for (++at; at != lines.end() && *at != "stroke"; ++at)
        if (at->find(" mm ") != std::string::npos)
            curve.push_back(*at);
    return curve;
}

// The largest phase whose magnitude in degrees is exactly 100.
double exactly_100_degrees()
{
    // 100 / crad is rounded, so multiplying it back may land beside 100. The first loop steps down
    // until the product is at most 100, and the second steps up as long as the next double still
    // qualifies. The double after the result therefore gives more than 100.
    double phi = 100 / crad;
    while (phi * crad > 100)
        phi = std::nextafter(phi, 0.0);
    while (std::nextafter(phi, 10.0) * crad <= 100)
        phi = std::nextafter(phi, 10.0);
    return phi;
}

std::string caption(double pc, char plottype)
{
    // The caption needs nothing but its arguments, so an untouched feedphase is enough.
    feedphase g;
    return piece_of([&](const char* f) { g.print_phase_center(f, pc, plottype); });
}

}  // namespace

TEST(PhasePlot, PiecesMatchTheDerivedFiles)
{
    struct Case {
        const char* fixture;
        int colorplot, slide;
        const char* expected;
    };
    const Case cases[] = {
        {"uniform.tab", 1, 0, "phiplot_uniform_color.ps"},
        {"feed.tab", 0, 0, "phiplot_feed_bw.ps"},
        {"feed.tab", 1, 1, "phiplot_feed_slide.ps"},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps the tables and flags of one case out of the next.
        feedphase g;
        load_tables(g, c.fixture);
        g.colorplot = c.colorplot;
        g.slide = c.slide;
        // The name of the expected file is passed along as well, to tell which case differs.
        expect_same_text(phase_piece(g), read_file(report_data(c.expected)), c.expected);
    }
}

TEST(PhasePlot, FrameAndGridTables)
{
    feedphase g;
    const std::vector<std::string> lines = split_lines(phase_piece(g));
    const std::vector<std::string> head = {
        "gsave", "122 mm 180 mm translate", "%start drawing phase graph", "gsave",
        "2 setlinewidth", "0 mm 0 mm moveto", "52 mm 0 mm lineto", "52 mm 52 mm lineto",
        "0 mm 52 mm lineto", "0 mm 0 mm lineto", "stroke", "/Helvetica-Bold findfont",
        "10 scalefont", "setfont", "1 setlinewidth"};
    // The grid takes 10 vertical lines and 9 horizontal ones at 4 text lines each, with one width
    // line between them. The size must be strictly greater, because the line after the grid is
    // read at the end of the test.
    ASSERT_GT(lines.size(), head.size() + 40 + 1 + 36);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);

    // Each row holds the x of the line, the x of its label and the label. Ten degrees take 52 / 9
    // = 5.778 mm, and the label starts 2 mm further left, at 3.778.
    const char* vertical[10][3] = {
        {"0", "-2", "0"},       {"5.778", "3.778", "10"}, {"11.56", "9.556", "20"},
        {"17.33", "15.33", "30"}, {"23.11", "21.11", "40"}, {"28.89", "26.89", "50"},
        {"34.67", "32.67", "60"}, {"40.44", "38.44", "70"}, {"46.22", "44.22", "80"},
        {"52", "50", "90"}};
    size_t i = head.size();
    for (auto& v : vertical) {
        EXPECT_EQ(lines[i++], std::string(v[0]) + " mm 0 mm moveto");
        EXPECT_EQ(lines[i++], std::string(v[0]) + " mm 52 mm lineto stroke");
        EXPECT_EQ(lines[i++], std::string(v[1]) + " mm -4 mm moveto");
        EXPECT_EQ(lines[i++], std::string(" (") + v[2] + ") show ");
    }
    EXPECT_EQ(lines[i++], "1 setlinewidth");
    // Each row holds the y of the line, the y of its label and the label. A step of 22.5 degrees
    // is 6.5 mm, so 45 degrees lies at 26 + 13 = 39 mm, with its label 1 mm lower at 38.
    const char* horizontal[9][3] = {
        {"0", "-1", "-90"},   {"6.5", "5.5", "-67.5"}, {"13", "12", "-45"},
        {"19.5", "18.5", "-22.5"}, {"26", "25", "0"},   {"32.5", "31.5", "22.5"},
        {"39", "38", "45"},   {"45.5", "44.5", "67.5"}, {"52", "51", "90"}};
    for (auto& h : horizontal) {
        EXPECT_EQ(lines[i++], std::string("0 mm ") + h[0] + " mm moveto");
        EXPECT_EQ(lines[i++], std::string("52 mm ") + h[0] + " mm lineto stroke");
        EXPECT_EQ(lines[i++], std::string("-9 mm ") + h[1] + " mm moveto");
        EXPECT_EQ(lines[i++], std::string(" (") + h[2] + ") show ");
    }
    EXPECT_EQ(lines[i], "/Helvetica-Bold findfont");
}

TEST(PhasePlot, FlatPhaseIsTheLineAtTwentySixMillimetres)
{
    feedphase g;
    const std::vector<std::string> lines = split_lines(phase_piece(g));
    // These two style lines are the ones written without colour, which is how a new feedphase
    // draws: the E-plane colour is commented out and the H-plane dash is active.
    for (const char* style : {"% 1 0 0 setrgbcolor", "[3 3] 0 setdash"}) {
        const std::vector<std::string> curve = curve_after(lines, style);
        // The size is asserted before the indexing, since a short curve would otherwise be read
        // past its end.
        ASSERT_EQ(curve.size(), 91u) << style;
        EXPECT_EQ(curve[0], "0 mm 26 mm moveto");
        EXPECT_EQ(curve[1], "0.5778 mm 26 mm lineto");
        EXPECT_EQ(curve[45], "26 mm 26 mm lineto");
        EXPECT_EQ(curve[90], "52 mm 26 mm lineto");
    }
}

TEST(PhasePlot, PhasesLandOnTheirGridLabels)
{
    feedphase g;
    // Dividing by crad turns degrees into the radians that the tables hold. All other entries stay
    // at zero phase.
    g.Ephi[45] = 45 / crad;
    g.Ephi[90] = -90 / crad;
    g.Hphi[30] = -22.5 / crad;
    const std::vector<std::string> lines = split_lines(phase_piece(g));
    const std::vector<std::string> e = curve_after(lines, "% 1 0 0 setrgbcolor");
    const std::vector<std::string> h = curve_after(lines, "[3 3] 0 setdash");
    ASSERT_EQ(e.size(), 91u);
    ASSERT_EQ(h.size(), 91u);
    EXPECT_EQ(e[45], "26 mm 39 mm lineto");          // 45 degrees on the "45" line
    // Exact arithmetic would give 0 mm here. The small remainder comes from rounding, and the test
    // fixes it as printed text.
    EXPECT_EQ(e[90], "52 mm 3.827e-07 mm lineto");   // -90 a hair above the bottom
    EXPECT_EQ(h[30], "17.33 mm 19.5 mm lineto");     // -22.5 on its line
}

TEST(PhasePlot, SamplesBeyondOneHundredDegreesAreBridgedButNotTheBoresight)
{
    feedphase g;
    const double limit = exactly_100_degrees();
    ASSERT_EQ(limit * crad, 100.0);
    // Sample 10 sits exactly on the limit and is kept, while sample 11 is one double above it and
    // is dropped. Sample 12 shows that the limit applies to the magnitude, and sample 13 that a
    // NaN is dropped too.
    g.Ephi[10] = limit;
    g.Ephi[11] = std::nextafter(limit, 10.0);
    g.Ephi[12] = -limit;
    g.Ephi[13] = std::numeric_limits<double>::quiet_NaN();
    // 2.0 radians is about 114.6 degrees, beyond the limit in both entries. At boresight it is
    // still drawn, because the path needs its moveto, but at 1 degree it is dropped.
    g.Hphi[0] = 2.0;
    g.Hphi[1] = -2.0;
    const std::vector<std::string> lines = split_lines(phase_piece(g));
    const std::vector<std::string> e = curve_after(lines, "% 1 0 0 setrgbcolor");
    ASSERT_EQ(e.size(), 89u);
    EXPECT_EQ(e[9], "5.2 mm 26 mm lineto");
    EXPECT_EQ(e[10], "5.778 mm 54.89 mm lineto");
    // With sample 11 gone, index 11 holds sample 12: x = 12 * 52 / 90 = 6.933 and y = 26 - 100 *
    // 26 / 90 = -2.889, below the frame. Index 12 in turn holds sample 14.
    EXPECT_EQ(e[11], "6.933 mm -2.889 mm lineto");
    EXPECT_EQ(e[12], "8.089 mm 26 mm lineto");
    const std::vector<std::string> h = curve_after(lines, "[3 3] 0 setdash");
    ASSERT_EQ(h.size(), 90u);
    EXPECT_EQ(h[0], "0 mm 59.1 mm moveto");
    EXPECT_EQ(h[1], "1.156 mm 26 mm lineto");
}

// A boresight phase too large for PostScript's reals is left out, and the
// next sample starts the curve.
TEST(PhasePlot, BoresightBeyondPostScriptRealsIsLeftOut)
{
    feedphase g;
    // 1e45 degrees would be drawn near 2.9e44 mm, while PostScript reals end at about 3.4e38.
    g.Hphi[0] = 1e45 / crad;
    const std::vector<std::string> h = curve_after(split_lines(phase_piece(g)), "[3 3] 0 setdash");
    ASSERT_EQ(h.size(), 90u);
    // The 1 degree sample must now be a moveto, since a path cannot begin with a lineto.
    EXPECT_EQ(h[0], "0.5778 mm 26 mm moveto");
    EXPECT_EQ(h[89], "52 mm 26 mm lineto");
}

TEST(PhasePlot, ColourDashWidthAndLegends)
{
    struct Case {
        int colorplot, slide;
        std::vector<std::string> e_style, h_style;
    };
    // Colour and dash replace each other: the one not in use stays in the text behind a percent
    // sign. The slide flag widens the curves from 2 to 3 points.
    const Case cases[] = {
        {1, 0, {"1 0 0 setrgbcolor", "2 setlinewidth"},
         {"0 0 1 setrgbcolor", "%[3 3] 0 setdash", "2 setlinewidth"}},
        {0, 0, {"% 1 0 0 setrgbcolor", "2 setlinewidth"},
         {"% 0 0 1 setrgbcolor", "[3 3] 0 setdash", "2 setlinewidth"}},
        {1, 1, {"1 0 0 setrgbcolor", "3 setlinewidth"},
         {"0 0 1 setrgbcolor", "%[3 3] 0 setdash", "3 setlinewidth"}},
    };
    for (const Case& c : cases) {
        feedphase g;
        g.colorplot = c.colorplot;
        g.slide = c.slide;
        const std::vector<std::string> lines = split_lines(phase_piece(g));
        auto e = std::find(lines.begin(), lines.end(), "%start E-plane phase data curve");
        ASSERT_NE(e, lines.end());
        std::vector<std::string> want = {"%start E-plane phase data curve", "gsave"};
        want.insert(want.end(), c.e_style.begin(), c.e_style.end());
        EXPECT_EQ(std::vector<std::string>(e, e + want.size()), want);
        const std::vector<std::string> e_tail = {
            "52 mm 26 mm lineto", "stroke", "5.2 mm 48.75 mm moveto", "10.4 mm 48.75 mm lineto",
            "stroke", "/Times-Bold findfont", "12 scalefont", "setfont",
            "10.92 mm 47.84 mm moveto", "(E-plane) show", "grestore"};
        // The last of the 91 curve lines is also the first line of the tail, hence the -1. Going
        // by position also proves that nothing extra stands between the blocks.
        auto e_end = e + want.size() + 91 - 1;
        EXPECT_EQ(std::vector<std::string>(e_end, e_end + e_tail.size()), e_tail);

        auto h = e_end + e_tail.size();
        want = {"%start H-plane phase data curve", "gsave"};
        want.insert(want.end(), c.h_style.begin(), c.h_style.end());
        EXPECT_EQ(std::vector<std::string>(h, h + want.size()), want);
        // The final grestore is one more than in the E-plane tail, and closes the gsave that opens
        // the whole piece.
        const std::vector<std::string> h_tail = {
            "52 mm 26 mm lineto", "stroke", "5.2 mm 42.25 mm moveto", "10.4 mm 42.25 mm lineto",
            "stroke", "/Times-Bold findfont", "12 scalefont", "setfont",
            "10.92 mm 41.34 mm moveto", "(H-plane) show", "grestore", "grestore"};
        auto h_end = h + want.size() + 91 - 1;
        // The H-plane tail must reach exactly to the end of the text. Checking the distance first
        // also keeps the following comparison within the lines.
        ASSERT_EQ(lines.end() - h_end, static_cast<long>(h_tail.size()));
        EXPECT_EQ(std::vector<std::string>(h_end, lines.end()), h_tail);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "2 setlinewidth"),
                  c.slide ? 1 : 3);  // the frame stays at 2 points
    }
}

TEST(PhaseCentreCaption, WordDistanceAndSide)
{
    struct Case {
        double pc;
        char plottype;
        const char* word;
        const char* distance;
        const char* side;
    };
    // Just 'E' gives "specified"; 'P' and the unrelated 'X' both give "estimated". The distance is
    // a magnitude in 3 significant digits, so -1234.5 becomes 1.23e+03 and its sign appears only
    // as the side. Negative zero is not below zero, so it counts as beyond the aperture and prints
    // without a sign.
    const Case cases[] = {
        {-0.25, 'E', "(specified) show", " (Phase Center = 0.25) show", " ( inside aperture) show"},
        {0.0, 'P', "(estimated) show", " (Phase Center = 0) show", " ( beyond aperture) show"},
        {-0.0, 'E', "(specified) show", " (Phase Center = 0) show", " ( beyond aperture) show"},
        {1.2345, 'E', "(specified) show", " (Phase Center = 1.23) show", " ( beyond aperture) show"},
        {-1234.5, 'P', "(estimated) show", " (Phase Center = 1.23e+03) show",
         " ( inside aperture) show"},
        {0.5, 'X', "(estimated) show", " (Phase Center = 0.5) show", " ( beyond aperture) show"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> want = {
            "/Helvetica-Bold findfont", "14 scalefont", "setfont", " 169 mm 170 mm moveto ",
            c.word, "/Helvetica-Bold findfont", "12 scalefont", "setfont",
            "  4.5 in 6.5 in  moveto ", c.distance,
            "/Symbol findfont 12 scalefont setfont ( l) show ", "/Helvetica-Bold findfont",
            "12 scalefont", "setfont", c.side};
        EXPECT_EQ(split_lines(caption(c.pc, c.plottype)), want) << c.pc;
    }
}
