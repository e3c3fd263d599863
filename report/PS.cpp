#include "report/PS.h"

#include <cstring>

#include "model/number_text.h"

namespace {

constexpr std::streamsize short_precision = 40;  // beyond it, numbers are written one by one
constexpr std::size_t max_op = 8;
constexpr std::size_t line_room = 2 * float_text_room(short_precision) + 8 + max_op;

// Whether the stream's number format lets a point line be made apart
// from it: no width to pad to and a precision of the short kind.
bool short_format(const std::ostream& strm)
{
    return strm.width() == 0 && strm.precision() <= short_precision;
}

// "x mm y mm " at `at`, in this number format.
char* coordinates_text(char* at, std::ios::fmtflags flags, std::streamsize precision, double x,
                       double y)
{
    at += float_text(at, x, flags, precision);
    std::memcpy(at, " mm ", 4);
    at += 4;
    at += float_text(at, y, flags, precision);
    std::memcpy(at, " mm ", 4);
    return at + 4;
}

}  // namespace

void put_ps_point(std::ostream& strm, double x, double y, const char* op)
{
    const std::size_t op_length = std::strlen(op);
    if (!short_format(strm) || op_length > max_op) {
        strm << num{x} << " mm " << num{y} << " mm " << op;
        return;
    }
    char line[line_room];
    char* at = coordinates_text(line, strm.flags(), strm.precision(), x, y);
    std::memcpy(at, op, op_length);
    strm.write(line, at + op_length - line);
}

void put_moveto_line(std::ostream& strm, double x, double y)
{
    put_ps_point(strm, x, y, "moveto\n");
}

void put_lineto_line(std::ostream& strm, double x, double y)
{
    put_ps_point(strm, x, y, "lineto\n");
}

void ps_path::add(double x, double y, const char (&op_line)[8])
{
    if (!short_format(out)) {
        flush();
        put_ps_point(out, x, y, op_line);
        return;
    }
    if (used + line_room > sizeof text)
        flush();
    char* at = coordinates_text(text + used, out.flags(), out.precision(), x, y);
    std::memcpy(at, op_line, 8);
    used = static_cast<std::size_t>(at + 7 - text);
}

void ps_path::flush()
{
    if (used != 0)
        out.write(text, static_cast<std::streamsize>(used));
    used = 0;
}

void append_ps_line(std::string& text, double x, double y, const char (&op_line)[8])
{
    char line[line_room];
    char* at = coordinates_text(line, std::ios::dec, 6, x, y);
    std::memcpy(at, op_line, 7);
    text.append(line, at + 7);
}
