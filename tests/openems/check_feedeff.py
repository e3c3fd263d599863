#!/usr/bin/python3
"""feedeff's rows of an openEMS near-to-far-field file against this
script's own integration of the same file.

usage: check_feedeff.py FEEDEFF FILE.h5 [two-cut|full]

two-cut (default): the factorisation of a BOR1 feed from its principal
planes phi = 0 and 90, which is what feedeff does with a grid for now;
full: Kildal's factorisation over the whole sphere. Rows at the default
half-angles 20, 25, ..., 90 degrees, each at its best phase centre; the
aperture efficiency must agree within 0.01 percentage point, the centre
within 0.001 wavelength.
"""
import csv
import io
import subprocess
import sys

import h5py
import numpy as np

APERTURE_TOLERANCE = 1e-4  # a fraction: 0.01 percentage point
CENTRE_TOLERANCE = 1e-3    # wavelengths


def read_field(path):
    """theta, phi (radians) and E_theta, E_phi indexed [phi, theta], e^{+jwt}."""
    with h5py.File(path, 'r') as f:
        theta = np.array(f['/Mesh/theta'], dtype=float)
        phi = np.array(f['/Mesh/phi'], dtype=float)
        e = [np.array(f['/nf2ff/%s/FD/f0_real' % c]) + 1j * np.array(f['/nf2ff/%s/FD/f0_imag' % c])
             for c in ('E_theta', 'E_phi')]
    return theta, phi, e[0], e[1]


def weights(h, n):
    """Composite Simpson weights of n intervals of width h, the
    three-eighths rule closing an odd count."""
    w = np.zeros(n + 1)
    simpson = n if n % 2 == 0 else n - 3
    for i in range(0, simpson, 2):
        w[i:i + 3] += np.array([1, 4, 1]) * h / 3
    if simpson < n:
        w[simpson:simpson + 4] += np.array([1, 3, 3, 1]) * 3 * h / 8
    return w


def best_centre(co, theta, w):
    """The axial position (wavelengths) that makes |integral of
    co e^{+j 2 pi z (1 - cos theta)} tan(theta/2)| largest, and that
    integral."""
    u = 1 - np.cos(theta)
    g = co * np.tan(theta / 2) * w
    size = lambda z: np.abs(np.exp(2j * np.pi * np.outer(z, u)) @ g)
    zs = np.arange(-3, 3, 0.005)
    z = zs[np.argmax(size(zs))]
    lo, hi = z - 0.005, z + 0.005
    for _ in range(80):
        a, b = lo + (hi - lo) / 3, hi - (hi - lo) / 3
        if size(np.array([a]))[0] < size(np.array([b]))[0]:
            lo = a
        else:
            hi = b
    z = (lo + hi) / 2
    return z, size(np.array([z]))[0]


def rows(theta, phi, e_theta, e_phi, mode):
    h = theta[1] - theta[0]
    n = len(theta) - 1
    sin = np.sin(theta)
    if mode == 'two-cut':
        p0, p90 = np.argmin(np.abs(phi)), np.argmin(np.abs(phi - np.pi / 2))
        a, b = e_theta[p0], -e_phi[p90]
        co_sum = np.pi * (a + b)  # the integral over phi of E_co
        power = np.pi * weights(h, n) @ ((np.abs(a) ** 2 + np.abs(b) ** 2) * sin)
    else:
        dphi = 2 * np.pi / len(phi)
        c, s = np.cos(phi)[:, None], np.sin(phi)[:, None]
        co_sum = (e_theta * c - e_phi * s).sum(axis=0) * dphi
        power = dphi * (weights(h, n) @ ((np.abs(e_theta) ** 2 + np.abs(e_phi) ** 2).sum(axis=0) * sin))
    out = []
    for half in range(20, 91, 5):
        m = int(round(np.radians(half) / h))
        w = np.zeros(n + 1)
        w[:m + 1] = weights(h, m)
        z, integral = best_centre(co_sum, theta, w)
        cot2 = 1 / np.tan(np.radians(half) / 2) ** 2
        out.append((half, cot2 / np.pi * integral ** 2 / power, z))
    return out


def main():
    feedeff, path = sys.argv[1], sys.argv[2]
    mode = sys.argv[3] if len(sys.argv) > 3 else 'two-cut'
    theta, phi, e_theta, e_phi = read_field(path)
    if not np.allclose(np.diff(theta), theta[1] - theta[0], atol=1e-6):
        sys.exit('check_feedeff: the theta grid is not even')
    run = subprocess.run([feedeff, '--format', 'csv', path], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit('check_feedeff: feedeff failed: ' + run.stderr)
    got = list(csv.DictReader(io.StringIO(run.stdout)))
    own = rows(theta, phi, e_theta, e_phi, mode)
    if len(got) != len(own):
        sys.exit('check_feedeff: feedeff gave %d rows, not %d' % (len(got), len(own)))
    bad = 0
    print('half   feedeff ap   own ap     diff(pp)   feedeff z   own z')
    for row, (half, ap, z) in zip(got, own):
        d_ap = float(row['aperture']) - ap
        d_z = float(row['phase_center']) - z
        ok = abs(float(row['half_angle']) - half) < 1e-3 and abs(d_ap) <= APERTURE_TOLERANCE \
            and abs(d_z) <= CENTRE_TOLERANCE
        bad += not ok
        print('%4d   %.6f   %.6f   %+.5f   %+.4f   %+.4f %s' %
              (half, float(row['aperture']), ap, 100 * d_ap, float(row['phase_center']), z,
               '' if ok else ' <- differs'))
    if bad:
        sys.exit('check_feedeff: %d rows differ' % bad)
    print('check_feedeff: every row agrees (%s)' % mode)


if __name__ == '__main__':
    main()
