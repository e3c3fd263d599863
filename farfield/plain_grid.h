#pragma once

#include <string>

#include "farfield/far_field.h"

// Reads a plain grid: lines "theta phi |E_theta| phase_theta |E_phi|
// phase_phi", angles and phases in degrees, amplitudes linear, in any
// order; lines beginning with # and blank lines are skipped. The lines
// must fill a theta x phi grid once each (phi = 360 may repeat 0). The file
// names no frequency and no time convention: freq_mhz (NaN when unknown)
// and sign say them. field_error, naming source, otherwise. The text is
// taken, and freed before the grid is made.
far_field read_plain_grid(std::string text, const std::string& source, double freq_mhz,
                          time_sign sign);

// True when the line is one that read_plain_grid skips.
bool grid_comment(const std::string& line);
