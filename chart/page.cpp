/*
 * Builds the PostScript text of a page from small drawing calls that append to page::text. A frame
 * turns values into points, and the calls write these with the short procedures that page_prolog
 * defines, so the prolog must come first in the output. PostScript paints later marks over earlier
 * ones: axes belongs before the curves, and placed_legend after them, since it lays a white ground
 * and reads the paths that curve and marker leave in page::drawn. title_line picks the title's
 * size from the font metrics.
 */
#include "chart/page.h"

#include <algorithm>
#include <cmath>

#include "chart/font_metrics.h"
#include "chart/title_text.h"
#include "model/fixed_text.h"

namespace {

constexpr double max_ticks = 40;
// Decimals enough to tell ticks step apart.
int decimals_of(double step)
{
    // The floor of the logarithm is the step's decade: 0.05 has -1.3, floor -2, so 2 decimals, and
    // 20 gives 0. The 1e-9 keeps rounding from moving a power of ten down a decade.
    return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}

// The multiples of step from lo to hi; none when they would be too many.
std::vector<double> ticks(double lo, double hi, double step)
{
    std::vector<double> at;
    // The 1e-9 lets a tick on either end count despite rounding: 0.3 / 0.1 comes out just below 3,
    // yet 0 to 0.3 still has four ticks.
    double first = std::ceil(lo / step - 1e-9);
    double count = std::floor(hi / step + 1e-9) - first + 1;
    if (!(count >= 0 && count <= max_ticks))
        return at;
    // Multiplied out from whole numbers, not summed, so that rounding does not build up along the
    // axis.
    for (int k = 0; k < count; ++k)
        at.push_back((first + k) * step);
    return at;
}

const char* const prolog_head =
    "%!PS-Adobe-3.0 EPSF-3.0\n"
    "%%BoundingBox: 20 30 570 825\n";

// Helvetica is copied without its FID and given the Latin-1 encoding, with the straight quote,
// hyphen and grave at 39, 45 and 96, as the width table has them. ct centres and rt right-aligns a
// string on the current point; cts takes an array of font names and strings in turn and measures
// them all before showing the first.
const char* const prolog_body =
    "%%Pages: 1\n"
    "%%EndComments\n"
    "/m {moveto} bind def /l {lineto} bind def /s {stroke} bind def\n"
    "/Helvetica findfont dup length dict begin\n"
    "{1 index /FID ne {def} {pop pop} ifelse} forall\n"
    "/Encoding ISOLatin1Encoding 256 array copy\n"
    "dup 39 /quotesingle put dup 45 /hyphen put dup 96 /grave put def currentdict end\n"
    "/Helvetica-Latin1 exch definefont pop\n"
    "/F {/Helvetica-Latin1 findfont exch scalefont setfont} bind def\n"
    "/cts {/sz exch def /runs exch def\n"
    " 0 0 2 runs length 2 sub {/i exch def runs i get findfont sz scalefont setfont\n"
    " runs i 1 add get stringwidth pop add} for 2 div neg 0 rmoveto\n"
    " 0 2 runs length 2 sub {/i exch def runs i get findfont sz scalefont setfont\n"
    " runs i 1 add get show} for} bind def\n"
    "/ct {dup stringwidth pop 2 div neg 0 rmoveto show} bind def\n"
    "/rt {dup stringwidth pop neg 0 rmoveto show} bind def\n"
    "1 setlinecap 1 setlinejoin\n";

}  // namespace

std::string num(double v) { return fixed_text(v, 2); }

// The color and dash texts go in unchanged, so they must be three numbers and a bracketed array.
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
        // A point that is not finite is left out, and its neighbours are joined straight across
        // the gap.
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]))
            continue;
        // frame::y clamps to the frame's range, so values beyond it run along the edge; frame::x
        // does not clamp.
        std::string at = num(f.x(xs[i])) + " " + num(f.y(ys[i]));
        // The first point is both moved to and drawn to, so a lone point leaves a line of no
        // length, which the prolog's round caps turn into a dot.
        path += at + (points == 0 ? " m " + at + " l\n" : " l\n");
        ++points;
    }
    if (points == 0)
        return;
    p.drawn.emplace_back();
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i)
        if (std::isfinite(xs[i]) && std::isfinite(ys[i]))
            p.drawn.back().push_back({f.x(xs[i]), f.y(ys[i])});
    style(p, st);
    if (points == 1)
        p.line("[] 0 setdash 4 setlinewidth");
    p.text += path + "s\n";
}

double nice_step(double range)
{
    // The range must be above 0 for the logarithm. A range of 7 gives raw 1.4 and decade 1, so the
    // step is 2; 30 gives raw 6, past 5, and so 10.
    double raw = range / 5.0;
    double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * decade >= raw)
            return m * decade;
    return 10.0 * decade;
}

double tick_step(double range)
{
    double step = std::pow(10.0, std::floor(std::log10(range)));
    // Dividing by 2, 2.5 and 2 walks down 10, 5, 2, 1. A range of 100 starts at 100, where four
    // steps make 400, and goes by 50 to 20, where they make 80.
    for (int k = 0; k < 4 && 4 * step > range; ++k)
        step /= k % 3 == 1 ? 2.5 : 2;
    return step;
}

void sample_marks(page& p, const frame& f, const std::vector<double>& xs,
                  const std::vector<double>& ys, const curve_style& st)
{
    p.line(std::string(st.color) + " setrgbcolor");
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i)
        if (std::isfinite(xs[i]) && std::isfinite(ys[i]))
            p.line(num(f.x(xs[i])) + " " + num(f.y(ys[i])) + " 1.8 0 360 arc fill");
}

void axes(page& p, const frame& f, double xstep, double ystep, const std::string& xtitle,
          const std::string& ytitle)
{
    p.line("0 setgray [] 0 setdash 0.6 setlinewidth");
    p.line(num(f.x0) + " " + num(f.y0) + " " + num(f.w) + " " + num(f.h) + " rectstroke");
    p.line("0.85 setgray 0.3 setlinewidth");
    int xd = decimals_of(xstep), yd = decimals_of(ystep);
    // Gathered while the grid is drawn in grey and written after it, so that black and the font
    // are set once for the labels.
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

namespace {

struct box {
    double x0, y0, x1, y1;
};

// Whether the segment from a to b meets the box (Liang-Barsky clipping).
bool crosses(const box& r, std::pair<double, double> a, std::pair<double, double> b)
{
    // t0 to t1 is the part of the segment inside the sides tried so far, as fractions of its
    // length. With a box from 0 to 10 both ways, a = (-5, 5) and b = (5, 5) enter at t0 = 0.5 and
    // keep t1 = 1, so the segment meets it.
    double t0 = 0, t1 = 1;
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.first - r.x0, r.x1 - a.first, a.second - r.y0, r.y1 - a.second};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side: the segment is wholly outside it, or the side sets no limit. With
        // a equal to b all four sides come here, which tests a single point.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

int crossings(const page& p, const box& r)
{
    int n = 0;
    for (const auto& path : p.drawn) {
        if (path.size() == 1)
            n += crosses(r, path[0], path[0]);
        for (std::size_t i = 1; i < path.size(); ++i)
            n += crosses(r, path[i - 1], path[i]);
    }
    return n;
}

// The free places of a legend of w by h in the frame, corners first.
std::vector<box> legend_places(const frame& f, double w, double h)
{
    const double pad = 5, left = f.x0 + pad, right = f.x0 + f.w - pad - w;
    const double bottom = f.y0 + pad, top = f.y0 + f.h - pad - h;
    // The order is the preference, as placed_legend keeps the first of equal places. The far
    // corners x1 and y1 are filled in at the end.
    std::vector<box> at = {{right, top, 0, 0}, {left, top, 0, 0}, {right, bottom, 0, 0},
                           {left, bottom, 0, 0}};
    const int steps = 8;
    for (int j = 0; j <= steps; ++j)
        for (int i = 0; i <= steps; ++i)
            at.push_back({left + (right - left) * i / steps, top - (top - bottom) * j / steps, 0, 0});
    for (box& b : at) {
        b.x1 = b.x0 + w;
        b.y1 = b.y0 + h;
    }
    return at;
}

}  // namespace

void placed_legend(page& p, const frame& f, const curve_style* styles, int n)
{
    double widest = 0;
    for (int i = 0; i < n; ++i)
        widest = std::max(widest, text_width(styles[i].label, 8));
    // The 36 is 3 of margin, 30 to the label and 3 after it. Three styles give a height of 37,
    // with the first baseline 10 below the top and the last 5 above the bottom.
    const double w = widest + 36, h = 11.0 * n + 4;
    box best{};
    int fewest = -1;
    for (const box& b : legend_places(f, w, h)) {
        const int c = crossings(p, b);
        if (fewest < 0 || c < fewest) {
            fewest = c;
            best = b;
        }
        if (c == 0)
            break;
    }
    p.line("1 setgray " + num(best.x0) + " " + num(best.y0) + " " + num(w) + " " + num(h) +
           " rectfill");
    for (int i = 0; i < n; ++i) {
        const double y = best.y1 - 10 - 11 * i, x = best.x0 + 3;
        style(p, styles[i]);
        p.line(num(x) + " " + num(y + 3) + " m " + num(x + 24) + " " + num(y + 3) + " l s");
        p.line("0 setgray 8 F " + num(x + 30) + " " + num(y) + " m " + ps_literal(styles[i].label) +
               " show");
    }
}

void value_bars(page& p, const frame& f, const curve_style* styles, const double* percent, int n,
                const std::string& title)
{
    p.line("0 setgray [] 0 setdash 0.6 setlinewidth");
    p.line(num(f.x0) + " " + num(f.y0) + " " + num(f.w) + " " + num(f.h) + " rectstroke");
    // 90 points on the left hold the names and 60 on the right the values. Dividing by n + 1
    // leaves a full step above the first bar's middle and below the last's.
    const double left = f.x0 + 90, span = f.w - 150, step = f.h / (n + 1);
    p.line("0.85 setgray 0.3 setlinewidth");
    std::string labels;
    for (int k = 0; k <= 10; k += 2) {
        const double x = left + span * k / 10;
        p.line(num(x) + " " + num(f.y0) + " m " + num(x) + " " + num(f.y0 + f.h) + " l s");
        labels += num(x) + " " + num(f.y0 - 11) + " m " + ps_literal(std::to_string(10 * k)) +
                  " ct\n";
    }
    for (int i = 0; i < n; ++i) {
        const double y = f.y0 + f.h - step * (i + 1);
        // The bar stops at the ends of the scale, but its label is made from percent[i] itself:
        // 103.5 fills the span and is not shown as 100.
        const double v = std::clamp(percent[i], 0.0, 100.0);
        p.line(std::string(styles[i].color) + " setrgbcolor " + num(left) + " " + num(y - 4) + " " +
               num(span * v / 100) + " 8 rectfill");
        labels += num(left - 6) + " " + num(y - 3) + " m " + ps_literal(styles[i].label) + " rt\n";
        labels += num(left + span * v / 100 + 6) + " " + num(y - 3) + " m " +
                  ps_literal(fixed_text(percent[i], 2) + " %") + " show\n";
    }
    p.line("0 setgray 8 F");
    p.text += labels;
    p.line(num(f.x0 + f.w / 2) + " " + num(f.y0 - 24) + " m " + ps_literal(title) + " ct");
}

void value_box(page& p, const frame& f, const std::vector<std::string>& lines)
{
    p.line("0 setgray [] 0 setdash 0.6 setlinewidth");
    p.line(num(f.x0) + " " + num(f.y0) + " " + num(f.w) + " " + num(f.h) + " rectstroke");
    p.line("10 F");
    // Half the 14-point spacing for each line after the first centres the block: three lines go 14
    // above, at and 14 below the middle, less 3 for the baseline.
    const double top = f.y0 + f.h / 2 + 7 * (lines.size() - 1);
    for (std::size_t i = 0; i < lines.size(); ++i)
        p.line(num(f.x0 + f.w / 2) + " " + num(top - 14 * i - 3) + " m " + ps_literal(lines[i]) +
               " ct");
}

void marker(page& p, const frame& f, double x)
{
    // Entered as a path so that placed_legend keeps off this line as it does off a curve.
    p.drawn.push_back({{f.x(x), f.y0}, {f.x(x), f.y0 + f.h}});
    p.line("0.5 setgray [1 2] 0 setdash 0.6 setlinewidth " + num(f.x(x)) + " " + num(f.y0) +
           " m " + num(f.x(x)) + " " + num(f.y0 + f.h) + " l s");
}

frame scaled(frame f, double lo, double hi)
{
    // Equal ends would make frame::x divide by 0; a single 0.4 becomes 0.35 to 0.45.
    if (!(hi > lo)) {
        lo -= 0.05;
        hi += 0.05;
    }
    f.xmin = lo;
    f.xmax = hi;
    return f;
}

frame fitted(frame f, const std::vector<double>& values)
{
    // values must not be empty, as both iterators are dereferenced at once.
    double lo = *std::min_element(values.begin(), values.end());
    double hi = *std::max_element(values.begin(), values.end());
    // At least 0.05, so that equal values still give nice_step a range above 0. For 60 to 70 the
    // pad is 1, the step for 12 is 5, and the axis runs from 55 to 75.
    double pad = std::max((hi - lo) * 0.1, 0.05);
    double step = nice_step(hi - lo + 2 * pad);
    f.ymin = std::floor((lo - pad) / step) * step;
    f.ymax = std::ceil((hi + pad) / step) * step;
    return f;
}

// One font: as every other text line. Greek in it: runs of the Latin-1
// and the Symbol font, centred together.
std::string title_line(const std::string& title)
{
    constexpr double largest = 14, smallest = 9, widest = 530;
    const double width = title_width(title, largest);
    // Width is proportional to size: 700 points at 14 fit at 14 * 530 / 700 = 10.6. A title wider
    // than about 824 at 14 is still too wide at 9 and loses its end below.
    const double size = width > widest ? std::max(smallest, largest * widest / width) : largest;
    std::vector<title_run> runs = title_runs(title);
    if (title_width(title, size) > widest) {
        // No more than 310 characters of Helvetica's narrowest (191) fit at
        // the least size: cut where those end at most, then a character at
        // a time.
        std::string shown = title.substr(0, 4 * 310);
        while (!shown.empty() && title_width(shown + "...", size) > widest) {
            unsigned char last;
            // Takes off one UTF-8 character: bytes of the form 10xxxxxx go until the lead byte has
            // gone too, so no half character is left to show as '?'.
            do {
                last = static_cast<unsigned char>(shown.back());
                shown.pop_back();
            } while (!shown.empty() && (last & 0xC0) == 0x80);
        }
        runs = title_runs(shown + "...");
    }
    const std::string sz = size == largest ? "14" : num(size);
    // One Latin-1 run, or none, needs just F and ct. With Greek, cts gets the fonts and strings
    // and sets the fonts itself.
    if (runs.empty() || (runs.size() == 1 && !runs[0].symbol))
        return "0 setgray " + sz + " F 297.5 808 m " +
               ps_literal(runs.empty() ? "" : runs[0].bytes) + " ct";
    std::string line = "0 setgray 297.5 808 m [";
    for (const title_run& r : runs)
        line += (r.symbol ? " /Symbol " : " /Helvetica-Latin1 ") + ps_literal(r.bytes);
    return line + "] " + sz + " cts";
}

std::string ps_literal(const std::string& text)
{
    std::string out = "(";
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            // Three octal digits for every such byte, so that a digit following in the text is not
            // read into the escape: 0xE9 gives 3, 5, 1.
            const char digits[] = {'\\', static_cast<char>('0' + (c >> 6)),
                                   static_cast<char>('0' + ((c >> 3) & 7)),
                                   static_cast<char>('0' + (c & 7))};
            out.append(digits, 4);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + ")";
}

// The creator goes in as it stands among the header comments, so it must be a single line.
std::string page_prolog(const std::string& creator)
{
    return std::string(prolog_head) + "%%Creator: " + creator + "\n" + prolog_body;
}
