#pragma once

#include <string>
#include <string_view>

#include "farfield/far_field.h"

// Reads CST Studio Suite's ASCII far-field export: a line of column
// headings ("Theta [deg.]  Phi [deg.]  Abs(Dir.)[dBi] Abs(Theta)[dBi]
// Phase(Theta)[deg.] ..."), a line of dashes, and a row a direction. The
// columns are found by their headings: the angles, and the magnitude and
// phase of one pair of components, Theta/Phi, Horiz/Verti (Ludwig-3),
// Left/Right (circular, of the spherical or the Ludwig-3 pair as the axis
// rows tell) or Co/Cross (Ludwig-3 of an x-polarised feed). Magnitudes in
// dB are 20 log10 |E|; linear ones |E| in V/m, or |E|^2 as directivity
// or gain. A row beyond the pole carries the negated components of the
// direction it is. The file names no frequency: freq_mhz (NaN when
// unknown) does; sign the time convention. field_error, naming source
// and line, otherwise.
far_field read_cst_farfield(const std::string& text, const std::string& source, double freq_mhz,
                            time_sign sign);

// True when the line is the heading line of such a file.
bool cst_heading(std::string_view line);
