#!/usr/bin/python3
"""An open-ended circular waveguide fed in TE11, simulated by openEMS, and
its far field over the whole sphere written by the near-to-far-field
transform.

usage: waveguide.py OUT.h5 [THETA_STEP PHI_STEP] [WORK_DIR] [GHZ,GHZ,...] [UNEVEN.h5]

Angles in degrees (default 2 and 5); the frequencies of the far field
(default 10 GHz; WORK_DIR may be '' for a temporary one); UNEVEN.h5 the
same run's far field on uneven theta (every degree to 10, then every 5)
and phi (every 5 degrees to 90, then 10 to 180, then 15). The phase centre of the transform is
the middle of the open end of the guide. tests/data/openems/waveguide-5deg.h5
is "waveguide.py waveguide-5deg.h5 5 5", waveguide-3f.h5 "waveguide.py
waveguide-3f.h5 5 15 '' 9.5,10,10.5". openEMS ends the run by its
energy criterion at a step that can differ from run to run, so two runs
agree closely but not to the last digit.
"""
import os
import sys
import tempfile

import numpy as np

# Debian 12's bindings (0.0.35) still use numpy.float.
np.float = float

from CSXCAD import ContinuousStructure
from openEMS import openEMS

C0 = 299792458.0
FREQ = 10e9            # Hz
UNIT = 1e-3            # drawing unit, mm
LAMBDA = C0 / FREQ / UNIT
RADIUS = 0.4 * LAMBDA  # TE11 propagates, TE21 does not; TM01 is not fed
WALL = 4.0  # two cells: a thinner wall leaks on this mesh
LENGTH = 1.0 * LAMBDA   # from the back plate to the open end at z = 0
SOURCE_Z = -LENGTH + 0.25 * LAMBDA


def main():
    out = os.path.abspath(sys.argv[1])
    theta_step = float(sys.argv[2]) if len(sys.argv) > 2 else 2.0
    phi_step = float(sys.argv[3]) if len(sys.argv) > 3 else 5.0
    work = sys.argv[4] if len(sys.argv) > 4 and sys.argv[4] else tempfile.mkdtemp(prefix='waveguide-')
    freqs = [float(g) * 1e9 for g in sys.argv[5].split(',')] if len(sys.argv) > 5 and sys.argv[5] else [FREQ]
    uneven = os.path.abspath(sys.argv[6]) if len(sys.argv) > 6 else None

    fdtd = openEMS(NrTS=8000, EndCriteria=1e-3)
    # Well above the TE11 cut-off (7.3 GHz), or the guide holds the energy.
    fdtd.SetGaussExcite(FREQ, 0.1 * FREQ)
    fdtd.SetBoundaryCond(['PML_8'] * 6)
    csx = ContinuousStructure()
    fdtd.SetCSX(csx)
    grid = csx.GetGrid()
    grid.SetDeltaUnit(UNIT)

    cell = LAMBDA / 15
    span = RADIUS + WALL + 1.2 * LAMBDA
    xy = np.arange(-span, span + cell / 2, cell)
    z = np.arange(-LENGTH - 1.2 * LAMBDA, 1.2 * LAMBDA + cell / 2, cell)
    grid.SetLines('x', xy)
    grid.SetLines('y', xy)
    grid.SetLines('z', z)

    # The guide: a metal tube and its back plate.
    metal = csx.AddMetal('guide')
    back = -LENGTH
    metal.AddCylindricalShell([0, 0, back], [0, 0, 0], RADIUS + WALL / 2, WALL, priority=10)
    metal.AddCylinder([0, 0, back - WALL], [0, 0, back], RADIUS + WALL, priority=10)

    # An x-directed soft source over the guide's cross-section: by symmetry
    # it feeds the x-polarised TE11 mode, the only one that propagates.
    exc = csx.AddExcitation('feed', exc_type=0, exc_val=[1, 0, 0])
    # The square within the guide's circle, on a mesh line.
    z_feed = z[np.argmin(np.abs(z - SOURCE_Z))]
    half = 0.95 * RADIUS / np.sqrt(2)
    exc.AddBox([-half, -half, z_feed], [half, half, z_feed])

    margin = 10 * cell
    box = fdtd.CreateNF2FFBox(start=[xy[0] + margin, xy[0] + margin, z[0] + margin],
                              stop=[xy[-1] - margin, xy[-1] - margin, z[-1] - margin],
                              frequency=freqs)
    fdtd.Run(work, verbose=0, cleanup=True)

    theta = np.arange(0.0, 180.0 + theta_step / 2, theta_step)
    phi = np.arange(0.0, 360.0 - phi_step / 2, phi_step)
    box.CalcNF2FF(work, freqs, theta, phi, center=[0, 0, 0], outfile=out, verbose=0)
    if uneven:
        theta = np.concatenate([np.arange(0.0, 10.0, 1.0), np.arange(10.0, 180.5, 5.0)])
        phi = np.concatenate([np.arange(0.0, 90.0, 5.0), np.arange(90.0, 180.0, 10.0),
                              np.arange(180.0, 359.0, 15.0)])
        box.CalcNF2FF(work, freqs, theta, phi, center=[0, 0, 0], outfile=uneven, verbose=0)


if __name__ == '__main__':
    main()
