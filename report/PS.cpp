#include "report/PS.h"

#include <cstring>

#include "model/number_text.h"

namespace {

constexpr std::streamsize short_precision = 40;  // beyond it, numbers are written one by one
constexpr std::size_t max_op = 8;
constexpr std::size_t line_room = 2 * float_text_room(short_precision) + 8 + max_op;

// Whether a point line can be made apart from the stream: no width to
// pad to, a precision of the short kind and an operator that fits.
bool short_format(const std::ostream& strm, const char* op)
{
    return strm.width() == 0 && strm.precision() <= short_precision && std::strlen(op) <= max_op;
}

char* append(char* at, const char* text)
{
    while (*text != '\0')
        *at++ = *text++;
    return at;
}

// "x mm y mm OP" at `at`, in the stream's number format; at most
// line_room characters.
char* point_text(char* at, const std::ostream& strm, double x, double y, const char* op)
{
    at += float_text(at, x, strm.flags(), strm.precision());
    std::memcpy(at, " mm ", 4);
    at += 4;
    at += float_text(at, y, strm.flags(), strm.precision());
    std::memcpy(at, " mm ", 4);
    at += 4;
    return append(at, op);
}

}  // namespace

void put_ps_point(std::ostream& strm, double x, double y, const char* op)
{
    if (!short_format(strm, op)) {
        strm << num{x} << " mm " << num{y} << " mm " << op;
        return;
    }
    char line[line_room];
    strm.write(line, point_text(line, strm, x, y, op) - line);
}

void put_moveto_line(std::ostream& strm, double x, double y)
{
    put_ps_point(strm, x, y, "moveto\n");
}

void put_lineto_line(std::ostream& strm, double x, double y)
{
    put_ps_point(strm, x, y, "lineto\n");
}

void ps_path::add(double x, double y, const char* op)
{
    if (!short_format(out, op)) {
        flush();
        put_ps_point(out, x, y, op);
        return;
    }
    if (used + line_room > sizeof text)
        flush();
    used = static_cast<std::size_t>(point_text(text + used, out, x, y, op) - text);
}

void ps_path::flush()
{
    if (used != 0)
        out.write(text, static_cast<std::streamsize>(used));
    used = 0;
}
