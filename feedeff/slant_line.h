#pragma once

#include <string>

#include "farfield/polarisation.h"

// The line naming a slant linear polarisation taken, in outputs whose rows
// name no polarisation: "Polarisation linear at 30.0 deg" with what
// follows (", ..." or empty) and, taken by --pol auto, why; empty for any
// other polarisation, which those outputs have always left unsaid.
// Why --pol auto took the polarisation it names.
extern const char* const pol_auto_reason;

std::string slant_line(polarisation pol, double deg, bool pol_auto, const std::string& more = "");
