#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include "model/feedphase.h"
#include "model/stop.h"
#include "pattern/grammar.h"
#include "pattern/pieces.h"

void feedphase::getfname(const char* fname)
{
    std::ifstream probe(fname);
    if (!probe) {
        std::cout << "Cannot open input file. \n";
        stop_program(1);
    }
}

static void refuse(const char* fname, const std::string& why)
{
    std::cerr << "talveros: " << fname << ": " << why << nl;
    stop_program(1);
}

static std::string angle_text(double angle)
{
    std::ostringstream s;
    s << angle;
    return s.str();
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
        std::cout.unsetf(std::ios::scientific);
        std::cout.setf(std::ios::fixed | std::ios::showpoint);
        int len;
        while ((len = read_piece(in, inbuf)) >= 0) {
            if (!is_data_line(inbuf)) {
                description_text(inbuf, description);
                std::cout << description << nl;
                continue;
            }
            if (i == max_ang)
                refuse(fname, "more than 181 data points; the limit is 181");

            if (!fields.read(inbuf, len, in_ang[i]))
                refuse(fname, "the data line \"" + std::string(inbuf, std::min(len, 40)) +
                                  "\" has no angle that reads as a number");

            if (i > 0 && !(in_ang[i] > in_ang[i - 1]))
                refuse(fname, "angles must increase from one data line to the next; "
                              "the data line with angle " + angle_text(in_ang[i]) + " does not");

            in_ratio[i] = std::pow(10.0, -fields.dB * 0.1);
            if (!std::isfinite(in_ratio[i]))
                refuse(fname, "the data line with angle " + angle_text(in_ang[i]) +
                                  " has a dB value out of range");

            in_radians[i] = NEC_mode * fields.unwrapped / crad;

            std::cout << i << ": " << in_ang[i] << '\t'
                      << std::setprecision(2) << fields.dB << '\t'
                      << std::setprecision(4) << in_ratio[i] << '\t'
                      << std::setprecision(3) << fields.phase << '\t'
                      << std::setprecision(4) << in_radians[i] << nl;
            ++i;
        }
    }
    in_count = i;
    ++npatt;
    if (opened && in_count < 2)
        refuse(fname, "needs at least 2 data points, has " + std::to_string(in_count));
}
