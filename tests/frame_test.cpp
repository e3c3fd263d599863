/*
 * Checks the opening of the EPS report: its date, the escaping of its title, the diameters and the
 * questions asked at the console. The header tests put string buffers in place of std::cin and
 * std::cout, call PSfileheader on a feedphase, and then look at the file, the console text, the
 * unread input and the object's colorplot and slide. The header empties the file and PSfile_end
 * appends to it, so the header has to come first. The last tests run the whole program in a
 * scratch folder and check that an output that cannot be opened ends the run without touching the
 * folder.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "model/feedphase.h"
#include "report/frame.h"
#include "report_support.h"

namespace {

std::tm date(int year, int month, int day, int hour, int min, int sec)
{
    // std::tm counts years from 1900 and months from 0, so March 1998 is stored as 98 and 2. The
    // fields not set here, such as the weekday, stay zero.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    return t;
}

// The header written for the given console input, as its lines.
struct header_run {
    std::vector<std::string> lines;
    std::string console;
    std::string left;  // input the header left unread
};

header_run run_header(feedphase& g, const std::string& input)
{
    const std::string path = make_scratch_dir() + "/r.eps";
    std::istringstream in(input);
    std::ostringstream out;
    // The old buffers are kept because in and out die with this function; std::cin and std::cout
    // must have their own back before it returns.
    std::streambuf* old_in = std::cin.rdbuf(in.rdbuf());
    std::streambuf* old_out = std::cout.rdbuf(out.rdbuf());
    std::cin.clear();
    g.PSfileheader(path.c_str());
    std::cin.clear();
    std::cin.rdbuf(old_in);
    std::cout.rdbuf(old_out);
    header_run r;
    r.lines = split_lines(read_file(path));
    r.console = out.str();
    in.clear();
    // std::cin read through the same buffer, so in goes on where the header stopped. With '\0' as
    // the delimiter, getline takes all the rest, line ends included.
    std::getline(in, r.left, '\0');
    return r;
}

// A folder holding the bundled example feed.
std::string example_dir()
{
    const std::string dir = make_scratch_dir();
    for (const char* name : {"feed-E.txt", "feed-H.txt"})
        write_file(dir + "/" + name, read_file(std::string(EXAMPLES_DIR) + "/" + name));
    return dir;
}

std::set<std::string> files_in(const std::string& dir)
{
    // The set holds names only, "." and ".." among them, so a changed content does not show. A
    // folder that cannot be opened gives an empty set.
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

}  // namespace

TEST(CreationDate, TwelveHourClockWithoutLeadingZeros)
{
    struct Case {
        std::tm t;
        const char* text;
    };
    // The cases sit at the turns of the clock: hour 0 stays 0 with am, 12 stays 12 with pm, and 13
    // becomes 1. Minutes and seconds keep two digits while the day and the hour have no leading
    // zero.
    const Case cases[] = {
        {date(1998, 3, 5, 14, 7, 9), "March 5, 1998 2:07:09 pm"},
        {date(2000, 1, 1, 0, 0, 0), "January 1, 2000 0:00:00 am"},
        {date(2024, 2, 29, 11, 59, 59), "February 29, 2024 11:59:59 am"},
        {date(2021, 12, 31, 12, 30, 5), "December 31, 2021 12:30:05 pm"},
        {date(2009, 9, 10, 23, 10, 50), "September 10, 2009 11:10:50 pm"},
        {date(1999, 7, 4, 13, 0, 1), "July 4, 1999 1:00:01 pm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(creation_date(c.t), c.text);
        EXPECT_TRUE(is_creation_date(c.text)) << c.text;
    }
    // Each text breaks the form in one place: a zero before the day, a short month, hour 14, a
    // zero before the hour, a one-digit minute, no comma, capital PM.
    for (const char* wrong : {"March 05, 1998 2:07:09 pm", "Mar 5, 1998 2:07:09 pm",
                              "March 5, 1998 14:07:09 pm", "March 5, 1998 02:07:09 pm",
                              "March 5, 1998 2:7:09 pm", "March 5 1998 2:07:09 pm",
                              "March 5, 1998 2:07:09 PM"})
        EXPECT_FALSE(is_creation_date(wrong)) << wrong;
}

TEST(TitleString, EscapesWhatWouldEndOrBreakTheString)
{
    EXPECT_EQ(ps_string(""), "");
    EXPECT_EQ(ps_string("Horn (dual mode)"), "Horn \\(dual mode\\)");
    EXPECT_EQ(ps_string("a\\b\\"), "a\\\\b\\\\");
    // Parentheses are escaped one by one, whether or not they balance.
    EXPECT_EQ(ps_string(")(("), "\\)\\(\\(");
    EXPECT_EQ(ps_string("100% tab\there"), "100% tab\there");
    // A carriage return would end the comment line that carries the title.
    EXPECT_EQ(ps_string("a\rb\fc"), "a\\015b\\014c");
    // Other characters are written as typed.
    EXPECT_EQ(ps_string("esc\x1b bell\x07 \xc2\xb5"), "esc\x1b bell\x07 \xc2\xb5");
}

TEST(Header, AllLinesForATitleWithParenthesesAndBackslash)
{
    feedphase g;
    g.refl_dia = 12.34;
    g.feed_dia = 1234;
    // The first line stands for what an earlier question left unread; the header must skip it
    // before it takes the title.
    header_run r = run_header(g, "rest of the menu line\nHorn (dual mode) \\ test\nY\n");
    std::string text;
    for (const std::string& line : r.lines)
        text += line + "\n";
    const std::string whole = read_file(report_data("report_E_color.eps"));
    // The stored report serves up to the first drawing command after the header; what follows it
    // is not compared.
    const std::string expected = whole.substr(0, whole.find("gsave\n68.5 mm 202 mm translate"));
    // Only the fresh text goes through mask_date, as its date changes from run to run, so the
    // stored report must already hold the masked form.
    expect_same_text(mask_date(text), expected, "header");
    EXPECT_EQ(r.console, "\n Title line for output graph: \n Plot in color (Y or N)? ");
    // The colour answer takes a single character and leaves its line end for the next reader.
    EXPECT_EQ(r.left, "\n");
}

TEST(Header, TitleAndColourAnswers)
{
    const std::string long_title(100, 'x');
    struct Case {
        const char* what;
        std::string input;
        // The values before the call show which answers change them: N clears both and S sets
        // both, while Enter, another letter or the end of input leaves them as they were.
        int colorplot_before, slide_before;
        std::string title;  // as written into the strings
        int colorplot, slide;
        std::string left;
    };
    // A title is cut to 80 characters and the rest of its line dropped: of 100 typed, the other 20
    // must not be taken as the colour answer, which is the S that follows. A carriage return
    // before the line end does not become part of the title.
    const Case cases[] = {
        {"plain", "\nFeed A\nY\n", 0, 0, "Feed A", 1, 0, "\n"},
        {"empty title", "\n\nN\n", 1, 1, "", 0, 0, "\n"},
        {"100 characters", "\n" + long_title + "\nS more\n", 0, 0, long_title.substr(0, 80), 1, 1,
         " more\n"},
        {"80 characters", "\n" + long_title.substr(0, 80) + "\ny\n", 0, 0, long_title.substr(0, 80),
         1, 0, "\n"},
        {"backslashes", "\n\\a\\\\b\\\ns\n", 0, 0, "\\\\a\\\\\\\\b\\\\", 1, 1, "\n"},
        {"only parentheses", "\n)(\nn\n", 1, 0, "\\)\\(", 0, 0, "\n"},
        {"enter at the colour question", "\nT\n\nE\n", 1, 1, "T", 1, 1, "E\n"},
        {"other colour letter", "\nT\nX\n", 0, 0, "T", 0, 0, "\n"},
        {"other letter keeps colour", "\nT\nq\n", 1, 0, "T", 1, 0, "\n"},
        {"end of input", "", 1, 1, "", 1, 1, ""},
        {"end of input after the title", "\nLast", 0, 0, "Last", 0, 0, ""},
        {"CR LF line ends", "\r\nWin title\r\nY\r\n", 0, 0, "Win title", 1, 0, "\r\n"},
        {"rest of the last answer", "1.5 wavelengths\nT\nY\n", 0, 0, "T", 1, 0, "\n"},
    };
    for (const Case& c : cases) {
        feedphase g;
        g.colorplot = c.colorplot_before;
        g.slide = c.slide_before;
        header_run r = run_header(g, c.input);
        // The exact count also guards the fixed indices below, which start from 0. The title
        // appears in three places: the comment, the string measured for its width and the string
        // shown.
        ASSERT_EQ(r.lines.size(), 37u) << c.what;
        EXPECT_EQ(r.lines[3], "%%Title: (" + c.title + ") ") << c.what;
        EXPECT_EQ(r.lines[15], " (" + c.title + ") stringwidth pop") << c.what;
        EXPECT_EQ(r.lines[17], " (" + c.title + ") show ") << c.what;
        EXPECT_EQ(g.colorplot, c.colorplot) << c.what;
        EXPECT_EQ(g.slide, c.slide) << c.what;
        EXPECT_EQ(r.left, c.left) << c.what;
    }
}

TEST(Header, DiametersWithThreeSignificantDigits)
{
    struct Case {
        double refl, feed;
        const char* dish;
        const char* feed_line;
    };
    // Three significant digits, with an exponent when the number needs it: 1234 becomes 1.23e+03,
    // and 99.95 rounds up to 100. Zero and negative diameters are printed as they are.
    const Case cases[] = {
        {10, 1.5, " (Dish diameter = 10) show", " (Feed diameter = 1.5) show"},
        {12.34, 1234, " (Dish diameter = 12.3) show", " (Feed diameter = 1.23e+03) show"},
        {10, 0.75, " (Dish diameter = 10) show", " (Feed diameter = 0.75) show"},
        {0, -2.5, " (Dish diameter = 0) show", " (Feed diameter = -2.5) show"},
        {0.0001234, 99.95, " (Dish diameter = 0.000123) show", " (Feed diameter = 100) show"},
    };
    for (const Case& c : cases) {
        feedphase g;
        g.refl_dia = c.refl;
        g.feed_dia = c.feed;
        header_run r = run_header(g, "\nT\nY\n");
        ASSERT_EQ(r.lines.size(), 37u);
        EXPECT_EQ(r.lines[29], c.dish);
        EXPECT_EQ(r.lines[35], c.feed_line);
    }
}

TEST(Header, EmptiesAnEarlierReportAndTheTrailerAppends)
{
    feedphase g;
    const std::string path = make_scratch_dir() + "/r.eps";
    // The file must exist before the header is written, so this test redirects the console itself;
    // run_header makes a path of its own.
    write_file(path, "an older report\n");
    std::istringstream in("\nT\nN\n");
    std::ostringstream out;
    std::streambuf* old_in = std::cin.rdbuf(in.rdbuf());
    std::streambuf* old_out = std::cout.rdbuf(out.rdbuf());
    std::cin.clear();
    g.PSfileheader(path.c_str());
    std::cin.clear();
    std::cin.rdbuf(old_in);
    std::cout.rdbuf(old_out);
    const std::string header = read_file(path);
    EXPECT_EQ(header.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);

    // The trailer must be added behind the header without changing it. Its restore needs a
    // matching save in the header, which the rendering below puts to the test.
    g.PSfile_end(path.c_str());
    EXPECT_EQ(read_file(path), header + "restore\nshowpage\n%%EOF\n");
    expect_renders(path);
}

TEST(Header, OutputThatCannotBeCreatedStopsTheRun)
{
    const std::string dir = example_dir();
    // These fail in different ways: a folder that does not exist, a folder in place of a file, a
    // file used as a folder, and two system trees where a new file cannot be made.
    const std::string names[] = {"missing/out.eps", ".", "feed-E.txt/out.eps",
                                 "/sys/talveros.eps", "/proc/talveros.eps"};
    for (const std::string& name : names) {
        const std::set<std::string> before = files_in(dir);
        // The list of names would not reveal an overwritten feed file, so its content is compared
        // as well.
        const std::string before_e = read_file(dir + "/feed-E.txt");
        // The answers after the name are there to be left unread: the run must stop before the
        // title question, as the search for "Title line" confirms.
        run_result r = run_talveros({"feed-E.txt", "feed-H.txt"},
                                    "P\n10\n1.5\nE\n" + name + "\nT\nY\n0\nQ\n", dir);
        EXPECT_EQ(r.status, 1) << name;
        const std::string tail = "Cannot open output file. \n";
        // Without this check a shorter output would make the unsigned subtraction wrap round, and
        // substr would throw.
        ASSERT_GE(r.out.size(), tail.size()) << name;
        EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << name;
        EXPECT_EQ(r.out.find("Title line"), std::string::npos) << name;
        EXPECT_EQ(files_in(dir), before) << name;
        EXPECT_EQ(read_file(dir + "/feed-E.txt"), before_e) << name;
    }
    EXPECT_FALSE(file_exists(dir + "/missing"));
}

TEST(Header, EndOfInputAtTheOutputNameStopsTheRun)
{
    const std::string dir = example_dir();
    const std::set<std::string> before = files_in(dir);
    // Input ends where the output name is due, and the run must end with the same message and
    // status 1 as for a bad name, without creating a file.
    run_result r = run_talveros({"feed-E.txt", "feed-H.txt"}, "P\n10\n1.5\nE\n", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Cannot open output file. \n"), std::string::npos);
    EXPECT_EQ(files_in(dir), before);
}
