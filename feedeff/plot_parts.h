#pragma once

// The drawing of feedeff's EPS pages: frames, axes, curves and legends.

#include <string>
#include <vector>

#include "reflector/efficiency.h"

constexpr double degrees_per_radian = 57.295779513082320876;
// The plot's lowest level, in dB below the peak.
constexpr double db_bottom = -50.0;

// A plotting frame: its place on the page and the ranges it shows.
struct frame {
    double x0, y0, w, h;  // points on the page
    double xmin, xmax, ymin, ymax;
    double x(double v) const;
    double y(double v) const;  // clamped to the range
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

// The EPS header and the procedures the pages use.
extern const char* const plot_prolog;

std::string num(double v);  // two decimals
void style(page& p, const curve_style& st);

// A polyline through the finite points; a lone point draws a dot.
void curve(page& p, const frame& f, const std::vector<double>& xs, const std::vector<double>& ys,
           const curve_style& st);

// A round step of about a fifth of range.
double nice_step(double range);

// The frame, its ticks, their labels and the axis titles.
void axes(page& p, const frame& f, double xstep, double ystep, const std::string& xtitle,
          const std::string& ytitle);

// The legend's first line at (x, y) of the frame, as fractions of it.
void legend(page& p, const frame& f, const curve_style* styles, int n, double fx, double fy);

// A dotted vertical line at x.
void marker(page& p, const frame& f, double x);

// The frame showing lo..hi across (widened a little when they are equal).
frame scaled(frame f, double lo, double hi);

// The feed's patterns of the three planes.
void pattern_panel(page& p, const feed_fields& ff, const frame& f);

// The aperture efficiency against the feed position z, marked at centre.
void position_panel(page& p, const std::vector<double>& z, const std::vector<double>& aperture,
                    double centre, const std::string& xtitle, frame f);
