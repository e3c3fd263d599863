#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "farfield/far_field.h"

// Reads a GRASP grid file (.grd): text lines, a line "++++", KTYPE 1,
// "NSET ICOMP NCOMP IGRID", NSET lines of set centres "IX IY", then for
// each set "XS YS XE YE", "NX NY KLIMIT", with KLIMIT 1 a line "IS IN" a
// row (its first column and count), and a line of NCOMP pairs Re Im a grid
// point, X fastest. IGRID 7, a theta-phi grid, is read: X = phi, Y =
// theta within 0..180 or -180..180 (a theta beyond the pole the direction
// (|theta|, phi + 180), its components as written, not negated). The
// field at a pole must be one direction's field over every phi, or the
// same pair in every column (the phi = 0 components, taken as such); a
// grid whose X and Y are the other way round is refused so. ICOMP and
// NCOMP as in the cut files; u-v grids and the other grid types are
// refused. Each set is a frequency, all on one grid; the file names
// none: freq_mhz (empty when unknown, else one a set) and sign say them.
// field_error, naming source and line, on anything else.
far_field read_grasp_grid(const std::string& text, const std::string& source,
                          const std::vector<double>& freq_mhz, time_sign sign);

// True when the bytes have a line "++++" followed by a line of one number.
bool grasp_grid_text(std::string_view bytes);
