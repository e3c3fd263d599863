#pragma once

#include <algorithm>
#include <string>
#include <vector>

// The pieces of the one-page EPS plots of feedeff and feedsweep.
namespace eps {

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

struct page {
    std::string text;
    void line(const std::string& s) { text += s + "\n"; }
};

// The page's header and procedures: m, l, s, F (font size, Helvetica in
// Latin-1), cts (runs of fonts centred together), ct and rt (text centred
// on, ending at the point).
std::string eps_prolog(const std::string& creator);

// A coordinate on the page, two decimals.
std::string num(double v);

void style(page& p, const curve_style& st);

// A polyline through the finite points; a lone point draws a dot.
void curve(page& p, const frame& f, const std::vector<double>& xs, const std::vector<double>& ys,
           const curve_style& st);

// A round step giving about five ticks over the range.
double nice_step(double range);

// Decimals enough to tell ticks step apart.
int decimals_of(double step);

// The multiples of step from lo to hi; none when they would be too many.
std::vector<double> ticks(double lo, double hi, double step);

// The frame, its ticks, their labels and the axis titles.
void axes(page& p, const frame& f, double xstep, double ystep, const std::string& xtitle,
          const std::string& ytitle);

// The legend's first line at (x, y) of the frame, as fractions of it.
void legend(page& p, const frame& f, const curve_style* styles, int n, double fx, double fy);

// A dotted vertical line at x.
void marker(page& p, const frame& f, double x);

}  // namespace eps
