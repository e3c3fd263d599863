#include "feedeff/plot_parts.h"

#include <algorithm>
#include <cmath>

#include "feedeff/plot.h"
#include "model/fixed_text.h"

namespace {

constexpr double max_ticks = 40;

// Decimals enough to tell ticks step apart.
int decimals_of(double step)
{
    return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}

// The multiples of step from lo to hi; none when they would be too many.
std::vector<double> ticks(double lo, double hi, double step)
{
    std::vector<double> at;
    double first = std::ceil(lo / step - 1e-9);
    double count = std::floor(hi / step + 1e-9) - first + 1;
    if (!(count >= 0 && count <= max_ticks))
        return at;
    for (int k = 0; k < count; ++k)
        at.push_back((first + k) * step);
    return at;
}

}  // namespace

std::string num(double v) { return fixed_text(v, 2); }

void style(page& p, const curve_style& st)
{
    p.line(std::string(st.color) + " setrgbcolor " + st.dash + " 0 setdash " + num(st.width) +
           " setlinewidth");
}

void curve(page& p, const frame& f, const std::vector<double>& xs, const std::vector<double>& ys,
           const curve_style& st)
{
    std::string path;
    int points = 0;
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]))
            continue;
        std::string at = num(f.x(xs[i])) + " " + num(f.y(ys[i]));
        path += at + (points == 0 ? " m " + at + " l\n" : " l\n");
        ++points;
    }
    if (points == 0)
        return;
    style(p, st);
    if (points == 1)
        p.line("[] 0 setdash 4 setlinewidth");
    p.text += path + "s\n";
}

double nice_step(double range)
{
    double raw = range / 5.0;
    double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * decade >= raw)
            return m * decade;
    return 10.0 * decade;
}

void axes(page& p, const frame& f, double xstep, double ystep, const std::string& xtitle,
          const std::string& ytitle)
{
    p.line("0 setgray [] 0 setdash 0.6 setlinewidth");
    p.line(num(f.x0) + " " + num(f.y0) + " " + num(f.w) + " " + num(f.h) + " rectstroke");
    p.line("0.85 setgray 0.3 setlinewidth");
    int xd = decimals_of(xstep), yd = decimals_of(ystep);
    std::string labels;
    for (double v : ticks(f.xmin, f.xmax, xstep)) {
        p.line(num(f.x(v)) + " " + num(f.y0) + " m " + num(f.x(v)) + " " + num(f.y0 + f.h) +
               " l s");
        labels += num(f.x(v)) + " " + num(f.y0 - 11) + " m " + ps_literal(fixed_text(v, xd)) +
                  " ct\n";
    }
    for (double v : ticks(f.ymin, f.ymax, ystep)) {
        p.line(num(f.x0) + " " + num(f.y(v)) + " m " + num(f.x0 + f.w) + " " + num(f.y(v)) +
               " l s");
        labels += num(f.x0 - 4) + " " + num(f.y(v) - 3) + " m " + ps_literal(fixed_text(v, yd)) +
                  " rt\n";
    }
    p.line("0 setgray 8 F");
    p.text += labels;
    p.line(num(f.x0 + f.w / 2) + " " + num(f.y0 - 24) + " m " + ps_literal(xtitle) + " ct");
    p.line("gsave " + num(f.x0 - 34) + " " + num(f.y0 + f.h / 2) + " translate 90 rotate 0 0 m " +
           ps_literal(ytitle) + " ct grestore");
}

void legend(page& p, const frame& f, const curve_style* styles, int n, double fx, double fy)
{
    for (int i = 0; i < n; ++i) {
        double y = f.y0 + fy * f.h - 11 * i;
        double x = f.x0 + fx * f.w;
        style(p, styles[i]);
        p.line(num(x) + " " + num(y + 3) + " m " + num(x + 24) + " " + num(y + 3) + " l s");
        p.line("0 setgray 8 F " + num(x + 30) + " " + num(y) + " m " + ps_literal(styles[i].label) +
               " show");
    }
}

void marker(page& p, const frame& f, double x)
{
    p.line("0.5 setgray [1 2] 0 setdash 0.6 setlinewidth " + num(f.x(x)) + " " + num(f.y0) +
           " m " + num(f.x(x)) + " " + num(f.y0 + f.h) + " l s");
}
