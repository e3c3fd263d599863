/*
 * Adds up character widths from two fixed tables, so that lines can be fitted to the page before a
 * PostScript interpreter sees them. text_width takes bytes already in Latin-1; title_width takes
 * UTF-8, has title_runs split it by font, hands the Latin-1 runs to text_width and looks the Greek
 * ones up here. The tables hold thousandths of the size, so a width grows in proportion to the
 * size.
 */
#include "chart/font_metrics.h"

#include "chart/title_text.h"

namespace {
// Helvetica's advance widths in thousandths of the size, for bytes 32 to
// 255 of the pages' Latin-1 encoding.
const short helvetica_widths[224] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584, 278,
    278, 278, 278, 278, 278, 278, 278, 278, 278, 278, 278, 278, 278, 278, 278, 278,
    278, 333, 333, 333, 333, 333, 333, 333, 333, 278, 333, 333, 278, 333, 333, 333,
    278, 333, 556, 556, 556, 556, 260, 556, 333, 737, 370, 556, 584, 333, 737, 333,
    400, 584, 333, 333, 333, 556, 537, 278, 333, 333, 365, 556, 834, 834, 834, 611,
    667, 667, 667, 667, 667, 667, 1000, 722, 667, 667, 667, 667, 278, 278, 278, 278,
    722, 722, 778, 778, 778, 778, 778, 584, 778, 722, 722, 722, 722, 667, 667, 611,
    556, 556, 556, 556, 556, 556, 889, 500, 556, 556, 556, 556, 278, 278, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 584, 611, 556, 556, 556, 556, 500, 556, 500,
};

// The Symbol font's widths of the Greek letters title_runs gives, in its
// order: the capitals, then the small letters.
const char symbol_letters[] = "ABGDEZHQIKLMNXOPR?STUFCYWabgdezhqiklmnxoprVstufcyw";
// Matched to symbol_letters by index, so the two must keep one order and length; the '?' at index
// 17 has its own entry to keep the later letters in step.
const short symbol_widths[50] = {
    722, 667, 603, 612, 611, 611, 722, 741, 333, 722, 686, 889, 722, 645, 722, 768,
    556, 444, 592, 611, 690, 763, 722, 795, 768, 631, 549, 411, 494, 439, 494, 603,
    521, 329, 549, 549, 576, 521, 493, 549, 549, 549, 439, 603, 439, 576, 521, 549,
    686, 686,
};

}  // namespace

double text_width(const std::string& latin1, double size)
{
    double w = 0;
    // Read as unsigned, so that 0xE9 finds entry 201 and not a negative one; control bytes count
    // as a space. "..." at size 9 gives 3 * 278 * 9 / 1000 = 7.506 points.
    for (unsigned char c : latin1)
        w += c >= 32 ? helvetica_widths[c - 32] : helvetica_widths[0];
    return w * size / 1000;
}

double title_width(const std::string& utf8, double size)
{
    double w = 0;
    for (const title_run& r : title_runs(utf8)) {
        if (!r.symbol) {
            w += text_width(r.bytes, size);
            continue;
        }
        // The table's letters are distinct, so at most one k adds a width for a byte.
        for (char c : r.bytes)
            for (int k = 0; k < 50; ++k)
                if (symbol_letters[k] == c)
                    w += symbol_widths[k] * size / 1000;
    }
    return w;
}
