#pragma once

#include "farfield/far_field.h"

// The field turned by -deg about the z axis, on the same grid: its value
// at phi is the field's at phi + deg, E_theta and E_phi each interpolated
// over the phi cuts (evenly spaced over the circle) by their Fourier
// series, which is exact for the harmonics the cuts resolve. A feed
// polarised linearly at deg from x is then polarised along x.
far_field turned_field(const far_field& f, double deg);
