#!/usr/bin/env python3
"""Derives the console text that the end-to-end analysis tests expect.

A second, separate implementation of the analysis arithmetic in plain
Python (IEEE doubles, the platform's libm), written from the formulas
rather than from the C++ sources. It also writes the generated pattern
files. Run from this folder: python3 derive_expected.py
"""
import math
import os

CRAD = 57.29577951
PI = 3.1415927
HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "..", "examples")


# ---------------------------------------------------------------- reading
def read_pattern(path, nec_mode):
    ang, ratio, rad = [], [], []
    unwrap = 0.0
    last = 0.0
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or not line[0].isdigit():
                continue
            a, db, ph = (float(t) for t in line.split()[:3])
            i = len(ang)
            if i == 0:
                unwrap = 0.0
            else:
                d = ph - last
                if d > 180.0:
                    unwrap -= 360.0
                elif d < -180.0:
                    unwrap += 360.0
            last = ph
            ang.append(a)
            ratio.append(10.0 ** (-db * 0.1))
            rad.append(nec_mode * (ph + unwrap) / CRAD)
    return ang, ratio, rad


# ----------------------------------------------------------------- spline
def spline(x, y):
    n = len(x) - 1
    y2 = [0.0] * (n + 1)
    u = [0.0] * (n + 1)
    yp1 = (y[1] - y[0]) / (x[1] - x[0])
    ypn = (y[n] - y[n - 1]) / (x[n] - x[n - 1])
    if yp1 > 9.9e29:
        y2[0] = 0.0
        u[0] = 0.0
    else:
        y2[0] = -0.5
        u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1)
    for i in range(1, n):
        sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1])
        p = sig * y2[i - 1] + 2.0
        y2[i] = (sig - 1.0) / p
        u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1])
        u[i] = (6.0 * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p
    if ypn > 9.9e29:
        qn = un = 0.0
    else:
        qn = 0.5
        un = (3.0 / (x[n] - x[n - 1])) * (ypn - (y[n] - y[n - 1]) / (x[n] - x[n - 1]))
    y2[n] = (un - qn * u[n - 1]) / (qn * y2[n - 1] + 1.0)
    for k in range(n - 1, -1, -1):
        y2[k] = y2[k] * y2[k + 1] + u[k]
    return y2


def splint(xa, ya, y2a, x):
    klo, khi = 0, len(xa) - 1
    while khi - klo > 1:
        k = (khi + klo) // 2
        if xa[k] > x:
            khi = k
        else:
            klo = k
    h = xa[khi] - xa[klo]
    a = (xa[khi] - x) / h
    b = (x - xa[klo]) / h
    return (a * ya[klo] + b * ya[khi]
            + ((a * a * a - a) * y2a[klo] + (b * b * b - b) * y2a[khi]) * (h * h) / 6.0)


def resample(x, y, power):
    y2 = spline(x, y)
    out = []
    for i in range(181):
        v = splint(x, y, y2, float(i))
        if power and v < 0:
            assert abs(v) < 0.1, "bogus interpolation"
            v = 1e-06
        out.append(v)
    return out


# ---------------------------------------------------------- phase centre
def edge(p):
    e = 0
    i = 0
    while i <= 180 and p[i] > 10.0 ** (-10 * 0.1):
        e = i
        i += 1
    return e


def move(ephi_in, hphi_in, s):
    norm = ephi_in[0]
    ephi = [0.0] * 181
    hphi = [0.0] * 181
    for i in range(101):
        t = (1 - math.cos(i / CRAD)) * (s * 2.0 * PI)
        ephi[i] = (ephi_in[i] - t) - norm
        hphi[i] = (hphi_in[i] - t) - norm
    return ephi, hphi


def phase_centre(ep, hp, ephi_in, hphi_in):
    lines = []
    ee, he = edge(ep), edge(hp)
    lines.append("E-plane 10 dB edge taper is at %d degrees half-angle" % ee)
    lines.append("H-plane 10 dB edge taper is at %d degrees half-angle" % he)
    ds = []
    for name, e, phi in (("E", ee, ephi_in), ("H", he, hphi_in)):
        assert e > 0
        d = (phi[e] - phi[0]) / ((1 - math.cos(e / CRAD)) * (2.0 * PI))
        lines.append(" %s-plane estimated phase center is %.3f wavelengths toward dish" % (name, d))
        ds.append(d)
    lines.append(" Negative phase center is inside feed aperture.")
    return "".join(l + "\n" for l in lines), (ds[0] + ds[1]) * 0.5


# -------------------------------------------------------------- integrals
def voltages(ep, hp, ephi, hphi):
    vf, vp = [], []
    for i in range(181):
        vf.append(math.sqrt(0.5 * (ep[i] + hp[i])))
        r = 0.5 * (ep[i] * math.cos(ephi[i]) + hp[i] * math.cos(hphi[i]))
        vp.append(math.sqrt(r) if r >= 0 else -math.sqrt(-r))
    return vf, vp


def integrands(vf, vp):
    in1 = [0.0] * 181
    in2 = [0.0] * 181
    inphi = [0.0] * 181
    total = 0.0
    for i in range(1, 181):
        u = (vf[i - 1] + vf[i]) * 0.5
        v = (vp[i - 1] + vp[i]) * 0.5
        th = (i - 0.5) / CRAD
        in1[i] = math.tan(0.5 * th) * u
        in2[i] = math.sin(th) * (u * u)
        inphi[i] = math.tan(0.5 * th) * v
        total += in2[i]
    return in1, in2, inphi, total / CRAD


def table(vf, vp, refl, feed):
    in1, in2, inphi, denom = integrands(vf, vp)
    out = ("\n\n"
           "  Half   f/D       Edge     -----------------EFFICIENCIES-------------\n"
           " Angle            Illum     TOTAL    Illum     Spillover  Blockage  Phase\n"
           "\n")
    for ang in range(20, 91):
        tmp = math.tan(ang / (2.0 * CRAD))
        fd = 1 / (4.0 * tmp)
        bdeg = int(math.atan2(feed, 2.0 * refl * fd) * CRAD)
        num = deni = numb = numv = 0.0
        for i in range(1, ang + 1):
            num += in1[i]
            deni += in2[i]
            if i > bdeg:
                numb += in1[i]
                numv += inphi[i]
        num, deni, numb, numv = num / CRAD, deni / CRAD, numb / CRAD, numv / CRAD
        K = 2.0 / (tmp * tmp)
        edge_db = 20 * math.log10(vf[ang])
        unbl = K * (num * num) / denom
        illum = K * (num * num) / deni
        spill = unbl / illum
        total = K * (numb * numb) / denom
        block = total / (illum * spill)
        phase = K * (numv * numv) / denom
        if ang % 5 == 0:
            out += "  %d    %.3f   %.2f dB    %.2f%%   %.2f%%     %.2f%%    %.2f%%    %.2f%%\n" % (
                ang, fd, edge_db, total * 100, illum * 100, spill * 100, block * 100, phase * 100)
    return out


# ------------------------------------------------------------ the dialog
MENU = ("\nEnter desired plot type:\n\n"
        "    E for dish Efficiency with specified phase center \n"
        "    P to find Phase center by plotting axial displacement error\n"
        " or Q to quit >> ")
ASK_OUTPUT = "\nOutput file (should be .EPS ): "
FRAME = "\n Title line for output graph: \n Plot in color (Y or N)? "
E_FLOW = "\nPlot dish efficiency for specified phase center\n\nEnter desired phase center shift in wavelengths: "


def expected(efile, hfile, nec, refl, feed, flow, shift=0.0, ask_output=True):
    """Console text from the first edge-taper line through the table's last row."""
    ea, er, ephase = read_pattern(efile, nec)
    ep, ephi_in = resample(ea, er, True), resample(ea, ephase, False)
    ha, hr, hphase = read_pattern(hfile, nec)
    hp, hphi_in = resample(ha, hr, True), resample(ha, hphase, False)
    text, pc = phase_centre(ep, hp, ephi_in, hphi_in)
    text += MENU + (ASK_OUTPUT if ask_output else "") + FRAME
    if flow == "E":
        text += E_FLOW
    else:
        shift = pc
    ephi, hphi = move(ephi_in, hphi_in, shift)
    vf, vp = voltages(ep, hp, ephi, hphi)
    return text + table(vf, vp, refl, feed)


# ----------------------------------------------------------- the patterns
def write_pattern(name, header, rows):
    with open(os.path.join(HERE, name), "w") as f:
        for h in header:
            f.write(h + "\n")
        for a, db, ph in rows:
            f.write("%s\t%.6f\t%.6f\n" % (a, db, ph))


def make_patterns():
    write_pattern("uniform.txt", ["uniform feed: 0 dB and phase 0 at every degree"],
                  [(i, 0.0, 0.0) for i in range(181)])

    # cos^q power with the phase of a feed whose phase centre lies d wavelengths
    # toward the dish; NEC2 sign convention (the phase is written negated).
    def quad(q, d):
        rows = []
        for i in range(181):
            c = math.cos(math.radians(i))
            p = max(c, 0.0) ** q
            db = 60.0 if p < 1e-6 else -10.0 * math.log10(p)
            rows.append((i, db, -360.0 * d * (1.0 - math.cos(i / CRAD))))
        return rows
    write_pattern("quadratic-E.txt", ["quadratic phase, cos^10, phase centre 0.4 toward the dish"],
                  quad(10, 0.4))
    write_pattern("quadratic-H.txt", ["quadratic phase, cos^6, phase centre 0.6 toward the dish"],
                  quad(6, 0.6))

    # A horn-like pattern on an irregular angle grid: main beam, a first
    # sidelobe, a back lobe, and a phase that is quadratic near the axis and
    # levels off in the sidelobes.
    def horn(beam, side, back, d, ripple):
        angles = [0, 1.5, 3, 5, 7.5, 10, 12.5, 15, 17.5, 20, 23, 26, 29, 32, 35, 38, 41, 44,
                  47, 50, 54, 58, 62, 66, 70, 75, 80, 85, 90, 97, 104, 111, 118, 125, 135,
                  145, 155, 165, 172, 180]
        rows = []
        for a in angles:
            t = math.radians(a)
            main = math.cos(min(t, math.pi / 2)) ** beam
            lobe = side * math.exp(-((a - 75.0) / 18.0) ** 2)
            rear = back * math.exp(-((a - 180.0) / 30.0) ** 2)
            p = main + lobe + rear + 1e-4
            ph = 360.0 * d * (1 - math.cos(t)) + ripple * math.sin(t * 3) - 0.02 * a * a / 10
            rows.append(("%g" % a, round(-10 * math.log10(p), 2), round(ph, 2)))
        return rows
    write_pattern("horn-E.txt", ["horn feed, E-plane", "angle  dB  phase"],
                  horn(7.0, 0.01, 0.003, 0.15, 4.0))
    write_pattern("horn-H.txt", ["horn feed, H-plane", "angle  dB  phase"],
                  horn(9.0, 0.004, 0.002, 0.3, -3.0))


def main():
    make_patterns()
    # name, E file, H file, NEC_mode, dish, feed, flow, shift, output name asked
    cases = [
        ("uniform-E.expected", "uniform.txt", "uniform.txt", 1.0, 10.0, 0.0, "E", 0.0, True),
        ("uniform-P.expected", "uniform.txt", "uniform.txt", 1.0, 10.0, 0.0, "P", 0.0, True),
        ("quadratic-E.expected", "quadratic-E.txt", "quadratic-H.txt", -1.0, 20.0, 1.0, "E", 0.25,
         True),
        ("quadratic-P.expected", "quadratic-E.txt", "quadratic-H.txt", -1.0, 20.0, 1.0, "P", 0.0,
         True),
        ("horn-E.expected", "horn-E.txt", "horn-H.txt", 1.0, 30.0, 2.0, "E", 0.1, True),
        ("horn-P.expected", "horn-E.txt", "horn-H.txt", 1.0, 30.0, 2.0, "P", 0.0, True),
        ("example-E.expected", os.path.join(EXAMPLES, "feed-E.txt"),
         os.path.join(EXAMPLES, "feed-H.txt"), 1.0, 10.0, 1.5, "E", -0.3, False),
    ]
    for out, ef, hf, nec, refl, feed, flow, shift, ask in cases:
        text = expected(os.path.join(HERE, ef), os.path.join(HERE, hf), nec, refl, feed, flow,
                        shift, ask)
        with open(os.path.join(HERE, out), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
