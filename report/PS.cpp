#include "report/PS.h"

#include <cstring>

#include "model/number_text.h"

namespace {

constexpr std::streamsize short_precision = 40;  // beyond it, numbers are written one by one

char* append(char* at, const char* text)
{
    const std::size_t n = std::strlen(text);
    std::memcpy(at, text, n);
    return at + n;
}

}  // namespace

void put_ps_point(std::ostream& strm, double x, double y, const char* op)
{
    const std::streamsize precision = strm.precision();
    if (strm.width() != 0 || precision > short_precision || std::strlen(op) > 8) {
        strm << num{x} << " mm " << num{y} << " mm " << op;
        return;
    }
    char line[2 * float_text_room(short_precision) + 24];
    char* at = line;
    at += float_text(at, x, strm.flags(), precision);
    at = append(at, " mm ");
    at += float_text(at, y, strm.flags(), precision);
    at = append(at, " mm ");
    at = append(at, op);
    strm.write(line, at - line);
}

void put_moveto_line(std::ostream& strm, double x, double y)
{
    put_ps_point(strm, x, y, "moveto\n");
}

void put_lineto_line(std::ostream& strm, double x, double y)
{
    put_ps_point(strm, x, y, "lineto\n");
}
