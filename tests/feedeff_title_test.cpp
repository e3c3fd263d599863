// feedeff's plot shows a UTF-8 title as a reader expects: Latin-1
// characters as themselves, Greek letters in the Symbol font, '-' for
// dashes and '?' for what neither font has. Read back from Ghostscript's
// text of the rendered page.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "dipole_disc.h"
#include "run_program.h"

namespace {

// The first text line of the page, as Ghostscript's txtwrite device gives
// it (UTF-8), without its leading blanks.
std::string title_on_page(const std::string& eps, const std::string& dir)
{
    run_result r = run_program(program_on_path("gs"),
                               {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=txtwrite",
                                "-o", "-", eps},
                               "", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string line = r.out.substr(0, r.out.find_first_of("\r\n"));
    return line.substr(line.find_first_not_of(' '));
}

std::string utf8(unsigned c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

TEST(FeedeffTitle, Latin1GreekAndTheRest)
{
    ASSERT_NE(program_on_path("gs"), "") << "Ghostscript is needed";
    std::string dir = dipole_disc_dir();
    struct Case {
        std::string title, shown;
    };
    // Latin-1 in titles of 40 characters, each narrower than the page.
    std::vector<Case> cases;
    int count = 0;
    for (unsigned c = 0x21; c <= 0xFF; c = c == 0x7E ? 0xA1 : c + 1) {
        if (count++ % 40 == 0)
            cases.push_back({"", ""});
        cases.back().title += utf8(c);
        cases.back().shown += utf8(c == 0xAD ? '-' : c);  // the soft hyphen shows as a hyphen
    }
    std::string greek, greek_shown;
    for (unsigned c = 0x391; c <= 0x3C9; ++c) {
        if (c == 0x3A2 || (c > 0x3A9 && c < 0x3B1))
            continue;
        greek += utf8(c);
        // Ghostscript names the Symbol font's Delta, Omega and mu by
        // their look-alikes increment, ohm and micro.
        greek_shown += utf8(c == 0x394 ? 0x2206 : c == 0x3A9 ? 0x2126 : c == 0x3BC ? 0xB5 : c);
    }
    const Case more[] = {
        {"\xC3\x98 10 GHz, 45\xC2\xB0 \xCE\xBB/2 \xE2\x80\x93 \xC2\xB5m \xC3\xA9t\xC3\xA9",
         "\xC3\x98 10 GHz, 45\xC2\xB0 \xCE\xBB/2 - \xC2\xB5m \xC3\xA9t\xC3\xA9"},
        {greek, greek_shown},
        // CJK, a snowman, a control character, a lone byte, a cut sequence.
        {"a\xE4\xB8\xAD\xE2\x98\x83\x01\xFF\xC3", "a?????"},
        {"\xE2\x80\x9CHorn\xE2\x80\x9D \xE2\x80\x98" "A\xE2\x80\x99 \xE2\x88\x92" "3 dB",
         "\"Horn\" 'A' -3 dB"},
        // Wider than the page's 530 points at the least size, 9: cut short
        // after a whole character. In Helvetica's widths (W 944, e acute
        // 556, the full stop 278) 60 W, two e acute and "..." take 527.3
        // points; a third e acute would make 532.3.
        {std::string(60, 'W') + "\xC3\xA9\xC3\xA9\xC3\xA9" + std::string(40, 'W'),
         std::string(60, 'W') + "\xC3\xA9\xC3\xA9..."},
        // The longest argument a command line takes, at once: 61 W and
        // "..." take 525.8 points.
        {std::string(130000, 'W'), std::string(61, 'W') + "..."},
    };
    cases.insert(cases.end(), std::begin(more), std::end(more));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        run_result r = run_program(FEEDEFF_BIN, {"--nec2", "dd.out", "--plot", "p.eps", "--title",
                                                 c.title},
                                   "", dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(title_on_page("p.eps", dir), c.shown);
    }
}

}  // namespace
