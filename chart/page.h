#pragma once

#include <algorithm>
#include <string>
#include <utility>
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
// The paths drawn so far, in points, are kept for the legends.
struct page {
    std::string text;
    std::vector<std::vector<std::pair<double, double>>> drawn;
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

// The largest step of 1, 2 or 5 times a power of ten with at least four
// ticks over the range.
double tick_step(double range);

// A small dot at each finite point: the samples a curve is drawn through.
void sample_marks(page& p, const frame& f, const std::vector<double>& xs,
                  const std::vector<double>& ys, const curve_style& st);

// The frame, its ticks, their labels and the axis titles.
void axes(page& p, const frame& f, double xstep, double ystep, const std::string& xtitle,
          const std::string& ytitle);

// The legend's first line at (fx, fy) of the frame, as fractions of it.
void legend(page& p, const frame& f, const curve_style* styles, int n, double fx, double fy);

// The legend on a white ground, in the first place inside the frame that
// no path drawn there crosses (a corner first); where there is none, in
// the place that the fewest segments cross.
void placed_legend(page& p, const frame& f, const curve_style* styles, int n);

// Bars of the values (percent, 0 to 100) in the frame, one a style, each
// labelled with its value: the one row of a single f/D.
void value_bars(page& p, const frame& f, const curve_style* styles, const double* percent, int n,
                const std::string& title);

// The lines centred in the framed panel: the value a single point would
// show as a dot.
void value_box(page& p, const frame& f, const std::vector<std::string>& lines);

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

// The page's title line, centred at its top, its size made smaller (and
// its end cut) where it is wider than the page.
std::string title_line(const std::string& title);
