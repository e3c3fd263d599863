#!/usr/bin/env python3
"""Writes the fixtures and the expected report pieces of tests/data/report.

The session_*.tab files are not written here: they hold the analysis
results of the bundled example feed (examples/feed-E.txt, feed-H.txt, 10 and
1.5 wavelengths), as the analysis operations left them at the points where
the dialog writes its plots. The whole-session reports are derived from them.

An implementation of the report text of its own, kept apart from the C++
code: single precision through struct (round to nearest even), number text
through printf-style %g, which rounds like the C++ streams. It checks the
documented anchor lines before it writes anything.

Run from anywhere: python3 tests/data/report/derive.py
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
crad = 57.29577951
pi = 3.1415927


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def g(x, p):
    if isinstance(x, int):
        return str(x)
    return "%.*g" % (p, x)


class Piece:
    """Lines of one report piece; prec is the stream's precision."""

    def __init__(self):
        self.lines = []
        self.prec = 6

    def add(self, *lines):
        self.lines.extend(lines)

    def mv(self, x, y, tail=""):
        self.lines.append("%s mm %s mm moveto%s" % (g(x, self.prec), g(y, self.prec), tail))

    def lt(self, x, y, tail=""):
        self.lines.append("%s mm %s mm lineto%s" % (g(x, self.prec), g(y, self.prec), tail))

    def font(self, name, size):
        self.add("/%s findfont" % name, "%d scalefont" % size, "setfont")

    def text(self):
        return "".join(line + "\n" for line in self.lines)


# ---------------------------------------------------------------- polar plot

def dplot(t, colorplot, slide):
    p = Piece()
    circles = 4
    height = f32(30.0)
    xcircles = float(circles)
    mscale = 10.0 ** xcircles
    p.add("gsave", "68.5 mm 202 mm translate", "%start dB circles", "gsave")
    for j in range(1, circles + 1):
        R = height * j / xcircles
        p.add("newpath")
        p.mv(R, 0)
        for d in range(0, 361):
            ang = f32(d / crad)
            m = f32(R)
            p.lt(f32(m * math.cos(ang)), f32(m * math.sin(ang)))
        p.add("stroke")
    p.add("grestore")
    p.mv(height, 0)
    p.lt(-height, 0)
    p.add("stroke")
    p.font("Helvetica-Bold", 10)
    p.add("-4 mm 25 mm moveto ", " (E-plane ) show ", "-4 mm -27 mm moveto ", " (H-plane ) show ")
    p.font("Helvetica-Bold", 8)
    p.add("-36.5 mm 1 mm moveto ", " (0 dB) show ", "-27 mm 1 mm moveto ", " (-10 ) show ",
          "-19.5 mm 1 mm moveto ", " (-20 ) show ", "-12 mm 1 mm moveto ", " (-30 ) show ")
    p.add("%start polar plots", "gsave", "%d setlinewidth" % (slide + 2))
    p.add("1 0 0  setrgbcolor" if colorplot else "%1 0 0  setrgbcolor")
    polar_points(p, t["Ep"], 1, height, xcircles, mscale)
    p.add("stroke")
    if colorplot:
        p.add("0 0 1 setrgbcolor", "%[3 3] 0 setdash")
    else:
        p.add("% 0 0 1 setrgbcolor", "[3 3] 0 setdash")
    polar_points(p, t["Hp"], -1, height, xcircles, mscale)
    p.add("stroke", "grestore")
    p.font("Helvetica-Bold", 14)
    p.add("gsave", " -39 mm -27 mm moveto ", "90 rotate", " (Feed Radiation Pattern) show ",
          "grestore", "grestore")
    p.font("Helvetica-Bold", 12)
    p.add("6.2 in 0.85 in moveto ", " (TALVEROS 1.0) show ")
    return p.text()


def polar_points(p, P, s, height, xcircles, mscale):
    first = True
    for d in range(0, 181):
        m = f32(P[d] * mscale)
        if not m > 1:
            continue
        m = f32(math.log10(m))
        if not m > 0:
            continue
        m = f32(m * height / xcircles)
        ang = f32(s * d / crad)
        x = f32(m * math.cos(ang))
        y = f32(m * math.sin(ang))
        (p.mv if first else p.lt)(x, y)
        first = False


# ---------------------------------------------------------------- phase plot

def phiplot(t, colorplot, slide):
    p = Piece()
    w = f32(52.0)
    h = f32(52.0)
    p.add("gsave", "122 mm 180 mm translate", "%start drawing phase graph", "gsave",
          "2 setlinewidth")
    p.mv(0, 0)
    p.lt(w, 0)
    p.lt(w, h)
    p.lt(0, h)
    p.lt(0, 0)
    p.add("stroke")
    p.font("Helvetica-Bold", 10)
    p.prec = 4
    p.add("1 setlinewidth")
    for j in range(0, 10):
        x = f32(j * w * 10 / 90)
        p.mv(x, 0)
        p.lt(x, h, " stroke")
        p.mv(x - 2, -4)
        p.add(" (%d) show " % (j * 10))
    p.add("1 setlinewidth")
    for j in range(-4, 5):
        y = f32(j * h / 8 + h / 2)
        p.mv(0, y)
        p.lt(w, y, " stroke")
        p.mv(-9, y - 1)
        p.add(" (%s) show " % g(j * 22.5, 3))
    p.font("Helvetica-Bold", 14)
    p.add(" -8 mm -10 mm moveto ", " (Rotation Angle around) show ", "gsave",
          " -11 mm 4.5 mm moveto ", "90 rotate", " (Feed Phase Angle) show ", "grestore",
          "grestore")
    p.add("%start E-plane phase data curve", "gsave",
          "1 0 0 setrgbcolor" if colorplot else "% 1 0 0 setrgbcolor",
          "%d setlinewidth" % (slide + 2))
    phase_points(p, t["Ephi"], w, h)
    p.add("stroke")
    p.mv(w * 0.1, h * 0.9375)
    p.lt(w * 0.2, h * 0.9375)
    p.add("stroke")
    p.font("Times-Bold", 12)
    p.mv(w * 0.21, h * 0.92)
    p.add("(E-plane) show", "grestore")
    p.add("%start H-plane phase data curve", "gsave")
    if colorplot:
        p.add("0 0 1 setrgbcolor", "%[3 3] 0 setdash")
    else:
        p.add("% 0 0 1 setrgbcolor", "[3 3] 0 setdash")
    p.add("%d setlinewidth" % (slide + 2))
    phase_points(p, t["Hphi"], w, h)
    p.add("stroke")
    p.mv(w * 0.1, h * 0.8125)
    p.lt(w * 0.2, h * 0.8125)
    p.add("stroke")
    p.font("Times-Bold", 12)
    p.mv(w * 0.21, h * 0.795)
    p.add("(H-plane) show", "grestore", "grestore")
    return p.text()


def phase_points(p, phi, w, h):
    S = h / pi
    p.mv(0, h / 2 + phi[0] * S)
    for ang in range(1, 91):
        if abs(phi[ang]) * crad > 100:
            continue
        p.lt(ang * w / 90, h / 2 + phi[ang] * S)


# ---------------------------------------------------------------- efficiency against f/D

EBLOCKS = [
    (None, "1 0 0 setrgbcolor", "% 1 0 0 setrgbcolor", 2, None, "phase_eff", False, 28, 1,
     0.02, 0.08, 0.97, 0.09, 0.96, "(MAX Possible Efficiency with Phase error) show"),
    ("%start efficiency curve without phase error", "1 0 0 setrgbcolor", "% 1 0 0 setrgbcolor",
     2, "[3 3] 0 setdash", "efficiency", False, 28, 1, 0.02, 0.08, 0.92, 0.09, 0.91,
     "(MAX Efficiency without phase error) show"),
    ("%start illumination curve", "0 1 0 setrgbcolor", "% 0 1 0 setrgbcolor", 1,
     "[8 7] 0 setdash", "illum_eff", True, 30, 5, 0.47, 0.53, 0.87, 0.56, 0.86,
     "(Illumination ) show"),
    ("%start spillover curve", "0 0 1 setrgbcolor", "% 0 0 1 setrgbcolor", 1, "[2 2] 0 setdash",
     "spill_eff", True, 30, 5, 0.47, 0.53, 0.83, 0.56, 0.82, "(Spillover ) show"),
    ("%start blockage curve", "1 0.5 0.5 setrgbcolor", "% 1 0.5 0.5 setrgbcolor", 1,
     "[6 3 2 3] 0 setdash", "blockage_eff", True, 30, 5, 0.47, 0.53, 0.77, 0.56, 0.76,
     "(Feed Blockage ) show"),
]


def frame_and_scales(p, ewidth, eheight):
    p.add("gsave", "2 setlinewidth")
    p.mv(0, 0)
    p.lt(140, 0)
    p.lt(140, 125)
    p.lt(0, 125)
    p.lt(0, 0)
    p.add("stroke")
    p.font("Helvetica-Bold", 10)


def efficiency_grid(p, eheight):
    p.add("1 setlinewidth")
    for j in range(1, 10):
        y = j * 0.1 * eheight
        p.mv(0, y)
        p.lt(140, y, " stroke")
        p.mv(-6, y - 1)
        p.add(" (%d) show " % (10 * j))
    p.add("1 setlinewidth")
    for j in range(1, 9):
        y = f32(10.0 ** (-0.1 * j) * eheight)
        p.mv(140, y)
        p.lt(141, y, " stroke")
        p.mv(142, y - 1)
        p.add(" (%d dB) show " % j)
    p.add("grestore")


def eplot(t, colorplot, slide):
    p = Piece()
    p.prec = 4
    ewidth = f32(140)
    eheight = f32(125)
    escale = f32(ewidth * 4 / 3)
    p.add("gsave", "40 mm 37 mm translate", "%start drawing efficiency graph")
    frame_and_scales(p, ewidth, eheight)
    p.add("1 setlinewidth")
    for j in range(3, 10):
        x = f32((j - 2.5) * 0.1 * escale)
        p.mv(x, 0)
        p.lt(x, 125, " stroke")
        p.mv(x - 2, -4)
        p.add(" (0.%d) show " % j)
    p.mv(-2, -4)
    p.add(" (0.25) show ")
    p.mv(ewidth - 2, -3)
    p.add(" (1.0) show ")
    efficiency_grid(p, eheight)
    for (comment, color, color_off, w, dash, table, loss, last, step, a, b, h, c, tt,
         label) in EBLOCKS:
        if comment:
            p.add(comment)
        p.add("gsave", color if colorplot else color_off, "%d setlinewidth" % (slide + w))
        if dash:
            p.add(dash)

        def point(i):
            v = t[table][i]
            return (t["f_over_D"][i] - 0.25) * escale, ((1 - v) if loss else v) * eheight

        p.mv(*point(90))
        for ang in range(90, last - 1, -step):
            p.lt(*point(ang))
        p.add("stroke")
        p.mv(a * escale, h * eheight)
        p.lt(b * escale, h * eheight)
        p.add("stroke")
        p.font("Times-Bold", 12)
        p.mv(c * escale, tt * eheight)
        p.add(label)
        if table == "phase_eff":
            p.font("Times-BoldItalic", 12)
            p.mv(0.06 * escale, 0.86 * eheight)
            p.add("(REAL WORLD at least 15% lower) show")
        if table == "spill_eff":
            p.mv(0.47 * escale, 0.92 * eheight)
            p.add("(AFTER LOSSES:) show")
        p.add("grestore")
    p.font("Helvetica-Bold", 18)
    p.add(" 45 mm -12 mm moveto ", " (Parabolic Dish f/D) show ", "gsave",
          " -10 mm 23 mm moveto ", "90 rotate", " (Parabolic Dish Efficiency %) show ",
          "grestore", "grestore")
    return p.text()


# ---------------------------------------------------------------- efficiency against displacement

def tick_spacing(maxshift):
    div = math.trunc(math.sqrt(maxshift)) * 0.5
    if div > 1:
        div = math.trunc(div + 1)
    return f32(div)


def aplot(t, maxshift, colorplot, slide):
    p = Piece()
    p.prec = 4
    ewidth = f32(140)
    eheight = f32(125)
    escale = f32(ewidth / (2 * maxshift))
    div = tick_spacing(maxshift)
    p.add("gsave", "40 mm 37 mm translate", "%start drawing graph")
    frame_and_scales(p, ewidth, eheight)
    p.add("1 setlinewidth")
    j = f32(-maxshift)
    while j <= maxshift:
        x = f32(f32(maxshift + j) * escale)
        p.mv(x, 0)
        p.lt(x, 125, " stroke")
        p.mv(f32(x - 2), -4)
        p.add("(%s) show " % g(j, 2))
        j = f32(j + div)
    efficiency_grid(p, eheight)
    p.add("%start efficiency curve with axial shift error", "gsave",
          "1 0 0 setrgbcolor" if colorplot else "% 1 0 0 setrgbcolor",
          "%d setlinewidth" % (slide + 2))

    def point(i):
        return (t["axial_shift"][i] + maxshift) * escale, t["phase_eff"][i] * eheight

    p.mv(*point(0))
    for i in range(0, 101):
        p.lt(*point(i))
    p.add("stroke")
    p.mv(0.02 * ewidth, 0.95 * eheight)
    p.lt(0.08 * ewidth, 0.95 * eheight)
    p.add("stroke")
    p.font("Times-Bold", 14)
    p.mv(0.1 * ewidth, 0.94 * eheight)
    p.add("(MAX Possible Efficiency with Phase error for f/D = %s) show" % g(t["f_over_D"][0], 3))
    p.font("Times-BoldItalic", 14)
    p.mv(0.1 * ewidth, 0.84 * eheight)
    p.add("(REAL WORLD at least 15% lower) show", "grestore")
    p.font("Helvetica-Bold", 18)
    p.add(" -8 mm -10 mm moveto ", " (Axial Displacement of Feed Aperture from Focus, in) show ",
          "/Symbol findfont 18 scalefont setfont ( l) show ")
    p.font("Helvetica-Bold", 18)
    p.add("gsave", " -10 mm 22 mm moveto ", "90 rotate", " (Parabolic Dish Efficiency %) show ",
          "grestore", "grestore")
    return p.text()


# ---------------------------------------------------------------- header, caption, trailer

def ps_escape(title):
    return "".join("\\" + ch if ch in "\\()" else ch for ch in title)


def header(title, refl_dia, feed_dia):
    s = ps_escape(title)
    lines = [
        "%!PS-Adobe-3.0 EPSF-3.0", "%! PostScript ", "%%BoundingBox: 60 60 550 715",
        "%%Title: (" + s + ") ", "%%Creator: SORKANEV by VIRNO (ex TASKE)",
        "%%CreationDate: DATE",
        "%%DocumentNeededResources: font Times-Bold Helvetica-Bold Symbol",
        "%%+ font Times-BoldItalic", "%%EndComments", "save", "/mm { 2.834646 mul } def",
        "/in { 72 mul } def", "/Times-Bold findfont", "18 scalefont", "setfont",
        " (" + s + ") stringwidth pop", " 2 div neg 306 add 9.7 in moveto",
        " (" + s + ") show ", "% spare lines for editing a lambda into title",
        "%/Symbol findfont 18 scalefont setfont (l) show ",
        "%/Times-Bold findfont 18 scalefont setfont ", " (Figure 18) stringwidth pop",
        " 2 div neg 306 add 9.3 in moveto", " () show ", " %(Figure X) show ",
        "/Times-Bold findfont", "12 scalefont", "setfont", "  0.95 in 6.5 in  moveto ",
        " (Dish diameter = " + g(refl_dia, 3) + ") show",
        "/Symbol findfont 12 scalefont setfont ( l) show ", "/Times-Bold findfont",
        "12 scalefont", "setfont", "  2.6 in 6.5 in  moveto ",
        " (Feed diameter = " + g(feed_dia, 3) + ") show",
        "/Symbol findfont 12 scalefont setfont ( l) show ",
    ]
    assert len(lines) == 37
    return "".join(line + "\n" for line in lines)


def caption(pc, plottype):
    p = Piece()
    p.font("Helvetica-Bold", 14)
    p.add(" 169 mm 170 mm moveto ", "(specified) show" if plottype == "E" else "(estimated) show")
    p.font("Helvetica-Bold", 12)
    p.add("  4.5 in 6.5 in  moveto ", " (Phase Center = %s) show" % g(abs(pc), 3),
          "/Symbol findfont 12 scalefont setfont ( l) show ")
    p.font("Helvetica-Bold", 12)
    p.add(" ( inside aperture) show" if pc < 0 else " ( beyond aperture) show")
    return p.text()


TRAILER = "restore\nshowpage\n%%EOF\n"


# ---------------------------------------------------------------- fixtures

def zeros(n):
    return [0.0] * n


def new_tables():
    t = {name: zeros(181) for name in ("Ep", "Hp", "Ephi", "Hphi")}
    for name in ("f_over_D", "efficiency", "illum_eff", "spill_eff", "blockage_eff"):
        t[name] = zeros(91)
    t["phase_eff"] = zeros(101)
    t["axial_shift"] = zeros(101)
    return t


def exactly_100_degrees():
    """A phase whose magnitude in degrees is exactly 100, as crad gives it."""
    phi = 100 / crad
    while phi * crad > 100:
        phi = math.nextafter(phi, 0)
    while math.nextafter(phi, math.inf) * crad <= 100:
        phi = math.nextafter(phi, math.inf)
    assert phi * crad == 100
    return phi


def uniform_fixture():
    t = new_tables()
    t["Ep"] = [1.0] * 181
    t["Hp"] = [1.0] * 181
    return t


def feed_fixture():
    """A cos^q feed with the edge cases of every plot."""
    t = new_tables()
    for d in range(181):
        c = math.cos(d / crad)
        t["Ep"][d] = c ** 8 if d < 90 else 1e-5
        t["Hp"][d] = c ** 4 if d < 90 else 0.0
    t["Ep"][120] = 0.0001        # exactly -40 dB: left out
    t["Ep"][121] = 0.00010001    # just above: next to the centre
    t["Hp"][0] = 0.0001          # boresight left out: the curve starts at 1 degree
    for d in range(101):
        r = d / crad
        t["Ephi"][d] = -0.5 * r * r
        t["Hphi"][d] = 0.3 + 0.4 * r
    t["Ephi"][70] = -exactly_100_degrees()   # drawn
    t["Ephi"][75] = -100.0001 / crad         # left out
    t["Hphi"][0] = 2.0                       # beyond 100 degrees, drawn all the same
    t["Hphi"][80] = 1.9                      # left out
    for i in range(20, 91):
        u = (90 - i) / 70.0
        t["f_over_D"][i] = 1 / (4 * math.tan(i / (2 * crad)))
        t["illum_eff"][i] = 0.95 - 0.35 * u * u
        t["spill_eff"][i] = 0.98 - 0.5 * (1 - u) ** 2
        t["blockage_eff"][i] = 0.97 + 0.02 * u
        t["efficiency"][i] = t["illum_eff"][i] * t["spill_eff"][i] * t["blockage_eff"][i]
        t["phase_eff"][i] = 0.96 * t["efficiency"][i]
    t["phase_eff"][50] = 1.05   # above the frame
    t["efficiency"][60] = -0.02  # below it
    return t


def sweep_fixture(maxshift):
    t = new_tables()
    for i in range(101):
        shift = maxshift * (2.0 * i / 100 - 1.0)
        t["axial_shift"][i] = shift
        t["phase_eff"][i] = 0.78 * math.exp(-(shift - 0.3 * maxshift) ** 2 / (maxshift * maxshift))
    t["f_over_D"][0] = 0.4330127
    return t


def write_fixture(name, t):
    with open(os.path.join(HERE, name), "w") as f:
        f.write("# table index value\n")
        for table in ("Ep", "Hp", "Ephi", "Hphi", "f_over_D", "efficiency", "illum_eff",
                      "spill_eff", "blockage_eff", "phase_eff", "axial_shift"):
            for i, v in enumerate(t[table]):
                if v != 0.0:
                    f.write("%s %d %s\n" % (table, i, repr(v)))


def read_fixture(name):
    t = new_tables()
    scalars = {}
    with open(os.path.join(HERE, name)) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            table, i, v = line.split()
            if table in t:
                t[table][int(i)] = float(v)
            else:
                scalars[table] = float(v)
    return t, scalars


def write(name, text):
    with open(os.path.join(HERE, name), "w") as f:
        f.write(text)


# ---------------------------------------------------------------- anchors

def has_run(lines, run):
    return any(lines[i:i + len(run)] == run for i in range(len(lines)))


def check_anchors():
    lines = dplot(uniform_fixture(), 1, 0).split("\n")
    first = lines.index("7.5 mm 0 mm moveto")
    assert lines[first + 1 + 90] == "-3.27835e-07 mm 7.5 mm lineto"
    assert lines[first + 1 + 180] == "-7.5 mm -6.55671e-07 mm lineto"
    assert "30 mm 0 mm moveto" in lines and "-30 mm 0 mm lineto" in lines

    lines = phiplot(uniform_fixture(), 1, 0).split("\n")
    for x, lx, n in [("5.778", "3.778", 10), ("11.56", "9.556", 20), ("17.33", "15.33", 30),
                     ("23.11", "21.11", 40), ("28.89", "26.89", 50), ("34.67", "32.67", 60),
                     ("40.44", "38.44", 70), ("46.22", "44.22", 80), ("52", "50", 90)]:
        assert has_run(lines, ["%s mm 0 mm moveto" % x, "%s mm 52 mm lineto stroke" % x,
                               "%s mm -4 mm moveto" % lx, " (%d) show " % n]), x
    for y, ly, n in [("0", "-1", "-90"), ("6.5", "5.5", "-67.5"), ("13", "12", "-45"),
                     ("19.5", "18.5", "-22.5"), ("26", "25", "0"), ("32.5", "31.5", "22.5"),
                     ("39", "38", "45"), ("45.5", "44.5", "67.5"), ("52", "51", "90")]:
        assert has_run(lines, ["0 mm %s mm moveto" % y, "52 mm %s mm lineto stroke" % y,
                               "-9 mm %s mm moveto" % ly, " (%s) show " % n]), y
    for legend in ("5.2 mm 48.75 mm moveto", "10.4 mm 48.75 mm lineto", "10.92 mm 47.84 mm moveto",
                   "5.2 mm 42.25 mm moveto", "10.4 mm 42.25 mm lineto", "10.92 mm 41.34 mm moveto"):
        assert legend in lines, legend
    assert "0 mm 26 mm moveto" in lines and "52 mm 26 mm lineto" in lines

    t = feed_fixture()
    lines = eplot(t, 1, 0).split("\n")
    for x, lx in [("9.333", "7.333"), ("28", "26"), ("46.67", "44.67"), ("65.33", "63.33"),
                  ("84", "82"), ("102.7", "100.7"), ("121.3", "119.3")]:
        assert has_run(lines, ["%s mm 0 mm moveto" % x, "%s mm 125 mm lineto stroke" % x,
                               "%s mm -4 mm moveto" % lx]), x
    for y in ("99.29", "78.87", "62.65", "49.76", "39.53", "31.4", "24.94", "19.81"):
        assert "140 mm %s mm moveto" % y in lines, y
    assert "138 mm -3 mm moveto" in lines
    assert any(line.startswith("-3.9") and "e-09 mm" in line and line.endswith("moveto")
               for line in lines)

    for m, labels in [(1, ["-1", "-0.5", "0", "0.5", "1"]),
                      (3, ["-3", "-2.5", "-2", "-1.5", "-1", "-0.5", "0", "0.5", "1", "1.5", "2",
                           "2.5", "3"]),
                      (5, [str(k) for k in range(-5, 6)]),
                      (10, [str(k) for k in range(-10, 11, 2)]),
                      (16, [str(k) for k in range(-16, 15, 3)])]:
        text = aplot(sweep_fixture(m), m, 1, 0).split("\n")
        got = [line[1:-7] for line in text if line.startswith("(") and line.endswith(") show ")]
        assert got == labels, (m, got)

    assert g(10.0, 3) == "10" and g(1.5, 3) == "1.5" and g(12.34, 3) == "12.3"
    assert g(1234.0, 3) == "1.23e+03"


def main():
    check_anchors()
    uniform = uniform_fixture()
    feed = feed_fixture()
    write_fixture("uniform.tab", uniform)
    write_fixture("feed.tab", feed)
    modes = {"color": (1, 0), "bw": (0, 0), "slide": (1, 1)}

    write("dplot_uniform_color.ps", dplot(uniform, 1, 0))
    for mode in ("bw", "slide"):
        write("dplot_feed_%s.ps" % mode, dplot(feed, *modes[mode]))
    write("phiplot_uniform_color.ps", phiplot(uniform, 1, 0))
    for mode in ("bw", "slide"):
        write("phiplot_feed_%s.ps" % mode, phiplot(feed, *modes[mode]))
    for mode in ("color", "bw", "slide"):
        write("eplot_feed_%s.ps" % mode, eplot(feed, *modes[mode]))
    for m, mode in [(1, "slide"), (3, "color"), (16, "bw")]:
        sweep = sweep_fixture(m)
        write_fixture("sweep%d.tab" % m, sweep)
        write("aplot_%d_%s.ps" % (m, mode), aplot(sweep, m, *modes[mode]))

    # Whole reports, as the dialog writes them: the header's title and
    # diameters, then every piece in order.
    title = "Horn (dual mode) \\ test"
    write("report_E_color.eps",
          header(title, 12.34, 1234.0) + dplot(feed, 1, 0) + phiplot(feed, 1, 0)
          + caption(-0.25, "E") + eplot(feed, 1, 0) + TRAILER)
    sweep = sweep_fixture(3)
    write("report_P_bw.eps",
          header("", 10.0, 1.5) + dplot(feed, 0, 0) + phiplot(feed, 0, 0)
          + caption(0.0, "P") + aplot(sweep, 3, 0, 0) + TRAILER)

    sessions()


def sessions():
    """The reports of the scripted sessions of report_render_test.cpp."""
    e, _ = read_fixture("session_E.tab")
    p_phase, scalars = read_fixture("session_P-phase.tab")
    sweep, _ = read_fixture("session_P-sweep.tab")
    pc = scalars["phase_center"]

    def e_report(title, colorplot, slide):
        return (header(title, 10.0, 1.5) + dplot(e, colorplot, slide) + phiplot(e, colorplot, slide)
                + caption(0.3, "E") + eplot(e, colorplot, slide) + TRAILER)

    def p_report(title, colorplot, slide):
        return (header(title, 10.0, 1.5) + dplot(p_phase, colorplot, slide)
                + phiplot(p_phase, colorplot, slide) + caption(pc, "P")
                + aplot(sweep, 3, colorplot, slide) + TRAILER)

    write("session_E_color.eps", e_report("Example feed (cos^q model)", 1, 0))
    write("session_P_bw.eps", p_report("P sweep \\ (b/w)", 0, 0))
    write("session_X_slide.eps", header("", 10.0, 1.5) + dplot(e, 1, 1))
    write("session_EP_same_file.eps", p_report("Second", 1, 1))


if __name__ == "__main__":
    main()
