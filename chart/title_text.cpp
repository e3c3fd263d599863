/*
 * Turns a UTF-8 title into runs of bytes for two fonts. title_runs decodes a character at a time,
 * asks symbol_letter first and falls back on latin1_byte, and opens a new run where the font
 * changes. Input that cannot be shown becomes '?' and does not stop the title.
 */
#include "chart/title_text.h"

// The Symbol font's letters for U+0391..U+03A9 and U+03B1..U+03C9; '?'
// where Unicode has none (U+03A2).
static const char greek_capitals[] = "ABGDEZHQIKLMNXOPR?STUFCYW";
// Index 17, U+03C2, is the final sigma, which Symbol has at 'V'.
static const char greek_small[] = "abgdezhqiklmnxoprVstufcyw";

// Decodes one character at s[i], advancing i; -1 for a byte that does not
// begin a well-formed sequence.
static long next_code_point(const std::string& s, std::size_t& i)
{
    const unsigned char lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80)
        return lead;
    int more = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (lead > 0xF4)
        more = -1;
    if (more < 0)
        return -1;
    // The mask keeps the lead byte's own bits, 5, 4 or 3 for 1, 2 or 3 more bytes. C3 A9 gives 3,
    // then 3 * 64 + 0x29 = 0xE9.
    long code = lead & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return -1;
        code = (code << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    // The least code for each length refuses overlong forms: E0 80 80 decodes to 0, below 0x800.
    const long least[] = {0, 0x80, 0x800, 0x10000};
    if (code < least[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return -1;
    return code;
}

static char latin1_byte(long c)
{
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    if (c == 0x2010 || c == 0x2011 || c == 0x2012 || c == 0x2013 || c == 0x2014 || c == 0x2212)
        return '-';
    if (c == 0x2018 || c == 0x2019)
        return '\'';
    if (c == 0x201C || c == 0x201D)
        return '"';
    return '?';
}

static char symbol_letter(long c)
{
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return greek_capitals[c - 0x391];
    if (c >= 0x3B1 && c <= 0x3C9)
        return greek_small[c - 0x3B1];
    return '\0';
}

std::vector<title_run> title_runs(const std::string& utf8)
{
    std::vector<title_run> runs;
    for (std::size_t i = 0; i < utf8.size();) {
        // A -1 is no Greek letter and reaches latin1_byte, which gives '?'; i has moved at least
        // one byte, so the loop ends.
        const long c = next_code_point(utf8, i);
        const char greek = symbol_letter(c);
        const bool symbol = greek != '\0';
        if (runs.empty() || runs.back().symbol != symbol)
            runs.push_back({symbol, ""});
        runs.back().bytes += symbol ? greek : latin1_byte(c);
    }
    return runs;
}
