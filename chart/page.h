#pragma once

#include <algorithm>
#include <string>
#include <vector>

// The drawing pieces of the EPS pages: a page, its panels, curves and
// legends.

constexpr double degrees_per_radian = 57.295779513082320876;

// A panel: its place on the page in points and the ranges it shows.
struct frame {
    double x0, y0, w, h;  // points on the page
    double xmin, xmax, ymin, ymax;
    double x(double v) const { return x0 + (v - xmin) / (xmax - xmin) * w; }
    double y(double v) const { return y0 + (std::clamp(v, ymin, ymax) - ymin) / (ymax - ymin) * h; }
};

struct curve_style {
    const char* label;
    const char* color;
    const char* dash;
    double width;
};

// The PostScript text of a page, a line at a time.
struct page {
    std::string text;
    void line(const std::string& s) { text += s + "\n"; }
};

// A coordinate on the page: two decimals.
std::string num(double v);

void style(page& p, const curve_style& st);

// A polyline through the finite points; a lone point draws a dot.
void curve(page& p, const frame& f, const std::vector<double>& xs, const std::vector<double>& ys,
           const curve_style& st);

// A round step giving about five ticks over the range.
double nice_step(double range);

// The frame, its ticks, their labels and the axis titles.
void axes(page& p, const frame& f, double xstep, double ystep, const std::string& xtitle,
          const std::string& ytitle);

// The legend's first line at (fx, fy) of the frame, as fractions of it.
void legend(page& p, const frame& f, const curve_style* styles, int n, double fx, double fy);

// A dotted vertical line at x.
void marker(page& p, const frame& f, double x);

// The frame showing lo..hi on its x axis (a little either side of a
// single value).
frame scaled(frame f, double lo, double hi);

// The frame's y range: round steps about the values (at least one).
frame fitted(frame f, const std::vector<double>& values);

// The text as a PostScript string literal, in its parentheses: every byte
// outside printable ASCII as an octal escape.
std::string ps_literal(const std::string& text);

// The start of every page: the EPS header naming its creator, and the
// procedures the pages use.
std::string page_prolog(const std::string& creator);

// The page's title line, centred at its top.
std::string title_line(const std::string& title);
