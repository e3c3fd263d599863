#pragma once

#include <string>

#include "farfield/far_field.h"

// Reads a GRASP cut file: records of a text line, a line
// "V_INI V_INC V_NUM C ICOMP ICUT NCOMP" and V_NUM lines of the real and
// imaginary parts of the two components. Spherical polar cuts (ICUT 1,
// phi = C, theta = V_INI + i V_INC) of E_theta and E_phi (ICOMP 1) or of
// Ludwig-3 co- and cross-polar fields of an x-polarised feed (ICOMP 3);
// a negative theta is the direction (|theta|, C + 180). The cuts together
// make one grid. The file names no frequency and no time convention:
// freq_mhz (NaN when unknown) and sign say them. field_error, naming
// source, on anything else.
far_field read_grasp_cut(const std::string& text, const std::string& source, double freq_mhz,
                         time_sign sign);
