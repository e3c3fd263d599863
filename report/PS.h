#pragma once

#include <cstddef>
#include <ostream>
#include <string>

// Writes "x mm y mm OP" (OP "moveto" or "lineto") in the stream's own
// number format, with no line end, in one piece.
void put_ps_point(std::ostream& strm, double x, double y, const char* op);

// "x mm y mm moveto" or "... lineto" and the line end, in one piece: what
// PS_moveto or PS_lineto and nl write.
void put_moveto_line(std::ostream& strm, double x, double y);
void put_lineto_line(std::ostream& strm, double x, double y);

// Appends what put_moveto_line or put_lineto_line writes to a stream in
// the default number format. op_line: "moveto\n" or "lineto\n".
void append_ps_line(std::string& text, double x, double y, const char (&op_line)[8]);

// The lines of put_moveto_line and put_lineto_line, gathered and written
// some kilobytes at a time. Nothing else may go to the stream between the
// first point and flush().
class ps_path {
public:
    explicit ps_path(std::ostream& strm) : out(strm) {}
    ps_path(const ps_path&) = delete;
    ps_path& operator=(const ps_path&) = delete;

    void moveto(double x, double y) { add(x, y, "moveto\n"); }
    void lineto(double x, double y) { add(x, y, "lineto\n"); }
    void flush();

private:
    // op_line: six letters and the line end.
    void add(double x, double y, const char (&op_line)[8]);

    std::ostream& out;
    std::size_t used = 0;
    char text[8192];
};

// A point of the page, in millimetres.
struct Point {
    double xc = 0.0;
    double yc = 0.0;
};

// A moveto to (x, y) mm; written as "x mm y mm moveto" in the stream's
// own number format, with no line end.
class PS_moveto : public Point {
public:
    double xl = 0.0;
    double yl = 0.0;

    PS_moveto() = default;
    PS_moveto(double x, double y) : xl(x), yl(y) {}

    void printOn(std::ostream& strm) const { put_ps_point(strm, xl, yl, "moveto"); }
};

// A lineto to (x, y) mm, written like PS_moveto.
class PS_lineto : public Point {
public:
    double xl = 0.0;
    double yl = 0.0;

    PS_lineto() = default;
    PS_lineto(double x, double y) : xl(x), yl(y) {}

    void printOn(std::ostream& strm) const { put_ps_point(strm, xl, yl, "lineto"); }
};

inline std::ostream& operator<<(std::ostream& strm, const PS_moveto& p)
{
    p.printOn(strm);
    return strm;
}

inline std::ostream& operator<<(std::ostream& strm, const PS_lineto& p)
{
    p.printOn(strm);
    return strm;
}
