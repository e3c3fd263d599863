#pragma once

#include <optional>
#include <string>
#include <vector>

#include "farfield/far_field.h"

// Reads a GRASP cut file: records of a text line, a line
// "V_INI V_INC V_NUM C ICOMP ICUT NCOMP" and V_NUM lines of the real and
// imaginary parts of the NCOMP components (a third, radial one is
// skipped). Spherical polar cuts (ICUT 1, phi = C, theta = V_INI + i V_INC)
// of E_theta and E_phi (ICOMP 1), of right- and left-hand circular parts
// (ICOMP 2, of E_theta, E_phi or of Ludwig-3's as the axis tells) or of
// Ludwig-3 co- and cross-polar fields of an x-polarised feed (ICOMP 3);
// theta within -180..180 or 0..360, a theta beyond the pole the direction
// (|theta| or 360 - theta, C + 180). Cuts that make no full grid but hold
// phi = 0 and 90 are the two-cut form of those two. A cut whose C comes
// again begins a new set of cuts, one frequency each, all on the same
// grid. The file names no frequency and no time convention: freq_mhz
// (empty when unknown, else one a set) and sign say them. field_error,
// naming source, on anything else.
far_field read_grasp_cut(const std::string& text, const std::string& source,
                         const std::vector<double>& freq_mhz, time_sign sign);

// The same with one frequency, NaN when unknown.
far_field read_grasp_cut(const std::string& text, const std::string& source, double freq_mhz,
                         time_sign sign);

// The time convention the file's first text line states, as feedeff's
// cut writer names it ("e^{+jwt}" or "e^{-jwt}"); none when it states none.
std::optional<time_sign> stated_time_sign(const std::string& text);
