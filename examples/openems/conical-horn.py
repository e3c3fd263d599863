# A conical horn for 10 GHz fed by a circular waveguide in TE11, for
# feedsweep --engine openems. feedsweep fills the placeholders in braces:
#   aperture  the aperture's inner diameter, mm (about 40 to 80)
#   flare     the length of the cone from the waveguide to the aperture, mm
#   mesh      cells per wavelength: 8 is coarse (seconds), 20 fine (minutes)
# It writes the far field over the whole sphere as nf2ff.h5 in the folder
# it runs in. The origin is the centre of the aperture and the horn looks
# along +z, so that the phase centre feedeff gives is measured from the
# aperture plane. FEEDSWEEP_THREADS, when set, is openEMS' thread count.
import os
import shutil
import sys

import numpy as np
import CSXCAD
from openEMS import openEMS
from openEMS.physical_constants import C0

aperture_mm = float({aperture})
flare_mm = float({flare})
cells_per_wavelength = float({mesh})

f0 = 10e9
f_span = 2e9          # the pulse covers 8 to 12 GHz
wg_radius = 11.0      # mm: TE11 cuts off at 8.0 GHz, TM01 at 10.4 GHz
wg_length = 40.0      # mm behind the throat
angle_step = 3.0      # degrees of the far-field grid

if not (2 * wg_radius < aperture_mm <= 200):
    sys.exit("aperture must lie between the waveguide's 22 mm and 200 mm, not %g" % aperture_mm)
if not (0 < flare_mm <= 400):
    sys.exit("flare must lie between 0 and 400 mm, not %g" % flare_mm)
if not (4 <= cells_per_wavelength <= 60):
    sys.exit("mesh must lie between 4 and 60 cells per wavelength, not %g" % cells_per_wavelength)

unit = 1e-3
wavelength = C0 / (f0 + f_span) / unit
cell = wavelength / cells_per_wavelength
wall = 1.5 * cell     # thick enough that every grid line across it meets metal

threads = int(os.environ.get("FEEDSWEEP_THREADS", "0"))
sim_path = os.path.abspath("openems-run")
far_field_file = os.path.abspath("nf2ff.h5")  # openEMS changes the folder it runs in

# A fixed time, not an energy criterion that openEMS checks every few
# seconds of the clock: the same model then gives the same file on any
# machine and thread count.
fdtd = openEMS(NrTS=100000, EndCriteria=0)
fdtd.SetGaussExcite(f0, f_span)
fdtd.SetBoundaryCond(["PML_8"] * 6)
csx = CSXCAD.ContinuousStructure()
fdtd.SetCSX(csx)
grid = csx.GetGrid()
grid.SetDeltaUnit(unit)

r_ap = aperture_mm / 2
z_throat = -flare_mm
z_back = z_throat - wg_length
# a quarter wavelength of air round the horn inside the far-field box, and
# the absorbing layer of 8 cells outside it
margin = C0 / f0 / unit / 4 + 10 * cell
extent = r_ap + wall + margin
grid.AddLine("x", [-extent, extent])
grid.AddLine("y", [-extent, extent])
# A short a quarter of the guide's wavelength behind the source sends
# all of it forward.
guide_wavelength = C0 / f0 / unit / np.sqrt(1 - (1.8412 * C0 / (2 * np.pi * wg_radius * unit) / f0) ** 2)
z_short = z_back - guide_wavelength / 4
grid.AddLine("z", [z_short - wall - margin, z_short, z_back, 0, margin])
grid.SmoothMeshLines("all", cell, 1.4)

# The wall: the waveguide with its short, then the cone in rings a half cell long (the
# grid steps it in any case).
metal = csx.AddMetal("horn")
metal.AddCylindricalShell([0, 0, z_short - wall], [0, 0, z_throat], wg_radius + wall / 2, wall,
                          priority=10)
metal.AddCylinder([0, 0, z_short - wall], [0, 0, z_short], wg_radius + wall, priority=10)
rings = max(1, int(np.ceil(2 * flare_mm / cell)))
for k in range(rings):
    z0 = z_throat + flare_mm * k / rings
    z1 = z_throat + flare_mm * (k + 1) / rings
    r = wg_radius + (r_ap - wg_radius) * (k + 0.5) / rings
    metal.AddCylindricalShell([0, 0, z0], [0, 0, z1], r + wall / 2, wall, priority=10)

# E along y over the waveguide's section: of the modes that excites only
# TE11 propagates at 10 GHz, and the rest have died away at the throat.
exc = csx.AddExcitation("te11", exc_type=0, exc_val=[0, 1, 0])
exc.AddCylinder([0, 0, z_back], [0, 0, z_back], wg_radius * 0.98, priority=5)

# The pulse, then six crossings of the domain's diagonal for the horn to ring down.
pulse_s = 2 * 9 / (2 * np.pi * f_span)
diagonal_m = unit * np.sqrt(2 * (2 * extent) ** 2 + (margin - (z_short - wall - margin)) ** 2)
fdtd.SetMaxTime(pulse_s + 6 * diagonal_m / C0)

nf2ff_box = fdtd.CreateNF2FFBox(opt_resolution=[cell] * 3)

fdtd.Run(sim_path, cleanup=True, verbose=0, numThreads=threads)

theta = np.arange(0, 180 + angle_step / 2, angle_step)
phi = np.arange(0, 360, angle_step)
nf2ff_box.CalcNF2FF(sim_path, f0, theta, phi, center=[0, 0, 0], outfile="nf2ff.h5")
os.replace(os.path.join(sim_path, "nf2ff.h5"), far_field_file)
shutil.rmtree(sim_path)
