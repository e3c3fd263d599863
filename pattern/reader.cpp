/*
 * Loads one pattern file into the arrays of feedphase and echoes it to standard output. Each piece
 * of text is either shown as a description or parsed by data_lines, checked, converted and stored
 * at the next index. Faults in the data go through refuse, which ends the program, so the loop has
 * no recovery path. in_count is set after the last line, once the number of points is known.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>

#include "model/feedphase.h"
#include "model/number_text.h"
#include "model/stop.h"
#include "pattern/grammar.h"
#include "pattern/pieces.h"

// Opens the file just to learn whether it can be read; the stream closes again on return.
void feedphase::getfname(const char* fname)
{
    std::ifstream probe(fname);
    if (!probe) {
        std::cout << "Cannot open input file. \n";
        stop_program(1);
    }
}

// Callers carry on as if this does not return: after the limit check, for one, the next statement
// stores at index i.
static void refuse(const char* fname, const std::string& why)
{
    std::cerr << "talveros: " << fname << ": " << why << nl;
    stop_program(1);
}

// One point as read, "i: angle<TAB>dB<TAB>ratio<TAB>phase<TAB>radians":
// the angle at the stream's precision, the others at 2, 4, 3 and 4
// digits, after which the stream keeps 4. Written in one piece where the
// stream's width and flags allow.
static void echo_point(std::ostream& out, int i, double angle, double dB, double ratio,
                       double phase, double radians)
{
    // Bounds the precision so that the line buffer can have a size fixed at compile time.
    constexpr std::streamsize most = 40;
    const std::ios::fmtflags flags = out.flags();
    const std::streamsize precision = out.precision();
    // A pending width, another number base or a forced plus sign would change the text, so those
    // cases are left to the stream operators.
    if (out.width() != 0 || precision > most ||
        (flags & (std::ios::basefield | std::ios::showpos)) != std::ios::dec) {
        out << i << ": " << num{angle} << '\t' << std::setprecision(2) << num{dB} << '\t'
            << std::setprecision(4) << num{ratio} << '\t' << std::setprecision(3) << num{phase}
            << '\t' << std::setprecision(4) << num{radians} << nl;
        return;
    }
    const struct {
        double value;
        int digits;
    } rest[] = {{dB, 2}, {ratio, 4}, {phase, 3}, {radians, 4}};
    // 16 covers the index and ": ", then come the angle, four fields each with a tab, and the
    // newline.
    char line[16 + float_text_room(most) + 4 * (1 + float_text_room(4)) + 1];
    char* at = std::to_chars(line, line + 12, i).ptr;
    *at++ = ':';
    *at++ = ' ';
    at += float_text(at, angle, flags, precision);
    for (const auto& field : rest) {
        *at++ = '\t';
        at += float_text(at, field.value, flags, field.digits);
    }
    *at++ = nl;
    out.write(line, at - line);
    // Matches the last setprecision of the other branch, so the next angle prints alike whichever
    // branch ran.
    out.precision(4);
}

void feedphase::fpdata_in(const char* fname)
{
    in_count = 0;
    data_lines fields;
    char inbuf[LINESIZE];
    char description[LINESIZE];
    int i = 0;

    // Binary, so that Windows reads the bytes that POSIX reads: no end of
    // file at a Ctrl-Z, CR LF left to the line rules.
    std::ifstream in(fname, std::ios::in | std::ios::binary);
    const bool opened = static_cast<bool>(in);
    if (opened) {
        // With fixed and scientific both set, a stream writes hexadecimal floating point, so the
        // one is cleared before the other is set.
        std::cout.unsetf(std::ios::scientific);
        std::cout.setf(std::ios::fixed | std::ios::showpoint);
        int len;
        // An empty line has length 0 and is echoed as an empty description; a negative length ends
        // the loop.
        while ((len = read_piece(in, inbuf)) >= 0) {
            if (!is_data_line(inbuf)) {
                description_text(inbuf, description);
                std::cout << description << nl;
                continue;
            }
            // Tested before the read, which writes straight into in_ang[i].
            if (i == max_ang)
                refuse(fname, "more than 181 data points; the limit is 181");

            if (!fields.read(inbuf, len, in_ang[i]))
                refuse(fname, "the data line \"" + std::string(inbuf, std::min(len, 40)) +
                                  "\" has no angle that reads as a number");

            // Equal angles are refused as well as falling ones.
            if (i > 0 && !(in_ang[i] > in_ang[i - 1]))
                refuse(fname, "angles must increase from one data line to the next; "
                              "the data line with angle " + number_text(in_ang[i]) + " does not");

            // Turns decibels below the maximum into a power ratio: 20 dB gives 0.01. A hugely
            // negative level overflows to infinity, which the next check refuses.
            in_ratio[i] = std::pow(10.0, -fields.dB * 0.1);
            if (!std::isfinite(in_ratio[i]))
                refuse(fname, "the data line with angle " + number_text(in_ang[i]) +
                                  " has a dB value out of range");

            // NEC_mode multiplies each phase here, so it must be set before this runs. The
            // unwrapped phase keeps the stored curve free of 360-degree jumps, while the echo
            // shows the phase as read.
            in_radians[i] = NEC_mode * fields.unwrapped / crad;

            echo_point(std::cout, i, in_ang[i], fields.dB, in_ratio[i], fields.phase, in_radians[i]);
            ++i;
        }
    }
    in_count = i;
    ++npatt;
    // A file that did not open skips this check and leaves in_count at 0.
    if (opened && in_count < 2)
        refuse(fname, "needs at least 2 data points, has " + std::to_string(in_count));
}
