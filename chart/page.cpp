#include "chart/page.h"

#include <algorithm>
#include <cmath>

#include "chart/title_text.h"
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

const char* const prolog_head =
    "%!PS-Adobe-3.0 EPSF-3.0\n"
    "%%BoundingBox: 20 30 570 825\n";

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

frame scaled(frame f, double lo, double hi)
{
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
    double lo = *std::min_element(values.begin(), values.end());
    double hi = *std::max_element(values.begin(), values.end());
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
    const std::vector<title_run> runs = title_runs(title);
    if (runs.empty() || (runs.size() == 1 && !runs[0].symbol))
        return "0 setgray 14 F 297.5 808 m " + ps_literal(runs.empty() ? "" : runs[0].bytes) +
               " ct";
    std::string line = "0 setgray 297.5 808 m [";
    for (const title_run& r : runs)
        line += (r.symbol ? " /Symbol " : " /Helvetica-Latin1 ") + ps_literal(r.bytes);
    return line + "] 14 cts";
}

std::string ps_literal(const std::string& text)
{
    std::string out = "(";
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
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

std::string page_prolog(const std::string& creator)
{
    return std::string(prolog_head) + "%%Creator: " + creator + "\n" + prolog_body;
}
