// Every kind of feedeff page, made from the bundled inputs and run through
// Ghostscript: its marks lie inside the page's BoundingBox (the bbox
// device), every line of its heading and its title is no wider than the
// page in the font's own widths (Ghostscript's stringwidth), and the page
// says what it shows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "feedeff_support.h"

namespace {

// The page's declared box, and the one Ghostscript's bbox device finds
// of its marks.
struct box {
    double x0, y0, x1, y1;
};

box declared_box(const std::string& eps)
{
    box b{};
    const std::size_t at = eps.find("%%BoundingBox: ");
    EXPECT_NE(at, std::string::npos);
    std::istringstream(eps.substr(at + 15)) >> b.x0 >> b.y0 >> b.x1 >> b.y1;
    return b;
}

box marks_box(const std::string& eps, const std::string& dir)
{
    run_result r = run_program(program_on_path("gs"),
                               {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", eps}, "",
                               dir);
    EXPECT_EQ(r.status, 0) << r.err;
    box b{};
    const std::size_t at = r.err.find("%%HiResBoundingBox: ");
    EXPECT_NE(at, std::string::npos) << r.err;
    if (at != std::string::npos)
        std::istringstream(r.err.substr(at + 20)) >> b.x0 >> b.y0 >> b.x1 >> b.y1;
    return b;
}

// The lines of the page centred at x = 297.5 (its title and heading),
// each as "SIZE F ... (TEXT) ct" or the title's "[runs] SIZE cts".
std::vector<std::string> centred_lines(const std::string& eps)
{
    std::vector<std::string> lines;
    for (const std::string& l : lines_of(eps))
        if (l.find(" 297.5 ") != std::string::npos &&
            (l.size() > 3 && (l.compare(l.size() - 3, 3, " ct") == 0 ||
                              l.compare(l.size() - 4, 4, " cts") == 0)))
            lines.push_back(l);
    return lines;
}

// Ghostscript's width of each centred line, in points: the page's own
// prolog and font, then each line's text measured instead of shown.
std::vector<double> line_widths(const std::string& eps, const std::string& dir)
{
    const std::string prolog = eps.substr(0, eps.find("1 setlinecap"));
    std::string ps = prolog.substr(prolog.find("/m {moveto}"));
    ps += "/ct {stringwidth pop = pop pop} def\n"
          "/cts {/sz exch def /runs exch def 0 0 2 runs length 2 sub {/i exch def runs i get\n"
          " findfont sz scalefont setfont runs i 1 add get stringwidth pop add} for = pop pop} def\n"
          "/m {} def /setgray {pop} def\n";
    for (const std::string& l : centred_lines(eps))
        ps += l + "\n";
    write_file(dir + "/widths.ps", ps);
    run_result r = run_program(program_on_path("gs"),
                               {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNODISPLAY", "widths.ps"},
                               "", dir);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::vector<double> widths;
    for (const std::string& w : lines_of(r.out))
        widths.push_back(std::stod(w));
    return widths;
}

struct page_case {
    const char* name;
    std::vector<std::string> args;
    std::vector<const char*> pages;      // the files the run writes
    std::vector<const char*> says;       // in the first page's heading
};

TEST(Pages, EveryKindFitsItsBoxAndItsWidthAndSaysWhatItShows)
{
    ASSERT_NE(program_on_path("gs"), "") << "Ghostscript is needed";
    const std::string dir = model_dir("dipole-disc");
    const std::string band = model_dir("dipole-disc-band");
    write_file(dir + "/band.out", read_file(band + "/model.out"));
    const std::string examples = EXAMPLES_DIR;
    const std::string grid = data_path("openems/waveguide-5deg.h5");
    const std::string long_title(200, 'x');
    // A field file deep in folders of many words: its input line would take
    // seven lines, and takes three.
    std::string deep = "deep";
    for (int k = 0; k < 6; ++k)
        deep += "/a folder of many words with spaces between them, long enough to wrap " +
                std::to_string(k);
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "/" + deep + "'").c_str()), 0);
    write_file(dir + "/" + deep + "/model.out", read_file(dir + "/model.out"));
    const page_case cases[] = {
        {"main, two cuts, a long title",
         {"--nec2", "model.out", "--dish", "3m", "--feed-dia", "208mm", "--plot", "main.eps",
          "--title", long_title},
         {"main.eps"},
         {"1296 MHz", "gain 30.40 dBi", "(-25.98 mm)", "Input model.out: NEC-2 output, two cuts",
          "Dish 3m (12.97 wavelengths), feed diameter 208mm (0.90 wavelengths)"}},
        {"one f/D, its beam and noise",
         {"--nec2", "model.out", "--dish", "20", "--fd", "0.4", "--beam", "--noise", "--plot",
          "one.eps"},
         {"one.eps", "one-beam.eps", "one-noise.eps"},
         {"Dish 20 wavelengths (4.626 m)"}},
        {"a deep input",
         {"--nec2", deep + "/model.out", "--dish", "20", "--plot", "deep.eps"},
         {"deep.eps"},
         {"Input deep/a folder of many words", "..."}},
        {"full sphere",
         {"--fd", "0.35,0.4,0.45", "--dish", "30cm", "--plot", "sphere.eps", grid},
         {"sphere.eps"},
         {"full grid", "Dish 30cm"}},
        {"band",
         {"--nec2", "band.out", "--band", "--dish", "3m", "--fd", "0.36", "--feed-dia", "90mm",
          "--plot", "band.eps"},
         {"band.eps"},
         {"feed diameter 90.0 mm", "frequencies (the dots)", "wavelengths"}},
        {"offset, its beam and noise",
         {"--freq", "10000", "--offset", "--measured", "800mm,880mm,65mm", "--beam", "--noise",
          "--plot", "offset.eps", examples + "/feed-E.txt", examples + "/feed-H.txt"},
         {"offset.eps", "offset-beam.eps", "offset-noise.eps"},
         {"10000 MHz", "gain 36.92 dBi", "(-9.09 mm)", "Rim 800mm by 880mm, 65mm deep"}},
    };
    for (const page_case& c : cases) {
        SCOPED_TRACE(c.name);
        run_result r = run_feedeff(c.args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* name : c.pages) {
            SCOPED_TRACE(name);
            const std::string eps = read_file(dir + "/" + name);
            const box page = declared_box(eps), marks = marks_box(name, dir);
            EXPECT_GE(marks.x0, page.x0);
            EXPECT_GE(marks.y0, page.y0);
            EXPECT_LE(marks.x1, page.x1);
            EXPECT_LE(marks.y1, page.y1);
            const std::vector<double> widths = line_widths(eps, dir);
            EXPECT_EQ(widths.size(), centred_lines(eps).size());
            for (double w : widths)
                EXPECT_LE(w, page.x1 - page.x0 - 20);
            EXPECT_EQ(eps.find("(-)"), std::string::npos);
            EXPECT_EQ(eps.find(" - "), std::string::npos);
        }
        const std::string first = read_file(dir + "/" + c.pages[0]);
        const std::string heading = heading_text(first);
        int input_lines = 0;
        for (const auto& l : heading_lines(first))
            input_lines += l.second.find("words") != std::string::npos;
        EXPECT_LE(input_lines, 3);
        for (const char* fact : c.says)
            EXPECT_NE(heading.find(fact), std::string::npos) << fact << "\n" << heading;
    }
}

// The beam page names its f/D (the best between the rows, as the table's
// best line gives it) and the planes as the dish has them.
TEST(Pages, TheBeamPageNamesItsFOverDAndItsPlanes)
{
    const std::string dir = model_dir("dipole-disc");
    const std::string examples = EXAMPLES_DIR;
    run_result r = run_feedeff(
        {"--nec2", "model.out", "--dish", "20", "--fd", "0.3,0.4,0.5", "--beam", "--plot", "p.eps"},
        dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nBest: f/D 0.3675 "), std::string::npos) << r.out;
    const std::string prime = read_file(dir + "/p-beam.eps");
    const std::string heading = heading_text(prime);
    EXPECT_NE(heading.find("Prime-focus dish, f/D 0.3675 (the best of the rows), at 1296 MHz"),
              std::string::npos)
        << heading;
    EXPECT_NE(prime.find("in the plane phi = 0 \\(E-plane\\)) ct"), std::string::npos);
    EXPECT_NE(prime.find("in the plane phi = 90 \\(H-plane\\)) ct"), std::string::npos);
    EXPECT_EQ(prime.find("symmetry"), std::string::npos);

    ASSERT_EQ(run_feedeff({"--freq", "10000", "--offset", "--measured", "800mm,880mm,65mm",
                           "--beam", "--plot", "o.eps", examples + "/feed-E.txt",
                           examples + "/feed-H.txt"},
                          dir)
                  .status,
              0);
    const std::string offset = read_file(dir + "/o-beam.eps");
    EXPECT_NE(heading_text(offset).find("Offset dish, parent f/D 0.3065, equivalent f/D 0.8319"),
              std::string::npos);
    EXPECT_NE(offset.find("in the plane phi = 0 \\(the plane of symmetry\\)) ct"), std::string::npos);
    EXPECT_NE(offset.find("in the plane phi = 90 \\(across the symmetry\\)) ct"), std::string::npos);
    EXPECT_EQ(offset.find("E-plane)"), std::string::npos);
}

}  // namespace
