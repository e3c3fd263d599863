#include "pattern/grammar.h"

#include <algorithm>
#include <cstring>

void description_text(const char* piece, char* out)
{
    size_t n = std::min<size_t>(std::strlen(piece), 78);
    std::memcpy(out, piece, n);
    out[n] = '\0';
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

bool data_lines::read(char* piece, int len, double& angle)
{
    text.show(piece, len);
    line.clear();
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
