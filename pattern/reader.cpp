#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "model/feedphase.h"
#include "model/stop.h"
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

// A field that does not read keeps its value, and so does every later one.
static bool read_field(std::istream& in, double& field)
{
    double tmp = 0.0;
    if (!(in >> tmp))
        return false;
    field = tmp;
    return true;
}

// The characters of one piece as a stream, without copying them.
class piece_buffer : public std::streambuf {
public:
    piece_buffer(char* text, int len) { setg(text, text, text + len); }
};

void feedphase::fpdata_in(const char* fname)
{
    in_count = 0;
    double in_dB = 0.0;
    double in_phase = 0.0;
    double last_phi = 0.0;
    double unwrap = 0.0;
    char inbuf[LINESIZE];
    char description[LINESIZE];
    int i = 0;

    std::ifstream in(fname);
    const bool opened = static_cast<bool>(in);
    if (opened) {
        std::cout.unsetf(std::ios::scientific);
        std::cout.setf(std::ios::fixed | std::ios::showpoint);
        int len;
        while ((len = read_piece(in, inbuf)) >= 0) {
            if (inbuf[0] < '0' || inbuf[0] > '9') {
                size_t n = std::min<size_t>(std::strlen(inbuf), 78);
                std::memcpy(description, inbuf, n);
                description[n] = '\0';
                std::cout << description << nl;
                continue;
            }
            if (i == max_ang)
                refuse(fname, "more than 181 data points; the limit is 181");

            piece_buffer text(inbuf, len);
            std::istream line(&text);
            if (!read_field(line, in_ang[i]))
                refuse(fname, "the data line \"" + std::string(inbuf, std::min(len, 40)) +
                                  "\" has no angle that reads as a number");
            read_field(line, in_dB);
            read_field(line, in_phase);

            if (i > 0 && !(in_ang[i] > in_ang[i - 1]))
                refuse(fname, "angles must increase from one data line to the next; "
                              "the data line with angle " + angle_text(in_ang[i]) + " does not");

            in_ratio[i] = std::pow(10.0, -in_dB * 0.1);
            if (!std::isfinite(in_ratio[i]))
                refuse(fname, "the data line with angle " + angle_text(in_ang[i]) +
                                  " has a dB value out of range");

            if (i == 0) {
                unwrap = 0.0;
            } else {
                double d = in_phase - last_phi;
                if (d > 180.0)
                    unwrap -= 360.0;
                else if (d < -180.0)
                    unwrap += 360.0;
            }
            last_phi = in_phase;
            in_radians[i] = NEC_mode * (in_phase + unwrap) / crad;

            std::cout << i << ": " << in_ang[i] << '\t'
                      << std::setprecision(2) << in_dB << '\t'
                      << std::setprecision(4) << in_ratio[i] << '\t'
                      << std::setprecision(3) << in_phase << '\t'
                      << std::setprecision(4) << in_radians[i] << nl;
            ++i;
        }
    }
    in_count = i;
    ++npatt;
    if (opened && in_count < 2)
        refuse(fname, "needs at least 2 data points, has " + std::to_string(in_count));
}
