#pragma once

#include <optional>
#include <string>

#include "farfield/far_field.h"
#include "farfield/freq_choice.h"

// Reads FEKO's far-field file (.ffe): blocks, each of header lines
// "#Request Name: N", "#Frequency: HZ", "#Coordinate System: Spherical",
// "#No. of Theta Samples: N", "#No. of Phi Samples: N" and a line of
// quoted column headings, then a row a direction. The columns are found
// by their headings: "Theta", "Phi" (degrees), "Re(Etheta)", "Im(Etheta)",
// "Re(Ephi)", "Im(Ephi)". The blocks of one request (request, else the
// file's first) at the chosen frequencies make the field; its detail names
// the request. sign is the time convention. field_error, naming source and
// line, otherwise.
far_field read_feko_farfield(const std::string& text, const std::string& source,
                             const std::optional<std::string>& request, const freq_choice& choice,
                             time_sign sign);

// True when the text begins as such a file does.
bool feko_text(const std::string& text);
