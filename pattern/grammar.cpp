#include "pattern/grammar.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <streambuf>

void description_text(const char* piece, char* out)
{
    size_t n = std::min<size_t>(std::strlen(piece), 78);
    std::memcpy(out, piece, n);
    out[n] = '\0';
}

// The characters of one piece as a stream, without copying them.
class piece_buffer : public std::streambuf {
public:
    piece_buffer(char* text, int len) { setg(text, text, text + len); }
};

// A field that does not read keeps its value, and so does every later one.
static bool read_field(std::istream& in, double& field)
{
    double tmp = 0.0;
    if (!(in >> tmp))
        return false;
    field = tmp;
    return true;
}

bool data_lines::read(char* piece, int len, double& angle)
{
    piece_buffer text(piece, len);
    std::istream line(&text);
    if (!read_field(line, angle))
        return false;
    read_field(line, dB);
    read_field(line, phase);

    if (count == 0) {
        turns = 0.0;
    } else {
        double d = phase - last_phase;
        if (d > 180.0)
            turns -= 360.0;
        else if (d < -180.0)
            turns += 360.0;
    }
    last_phase = phase;
    unwrapped = phase + turns;
    ++count;
    return true;
}
