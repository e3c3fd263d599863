#pragma once

#include <cstddef>
#include <string>

#include "farfield/far_field.h"

// What GRASP's cut and grid files share.

// True when v is a whole number within low..high, as a record's counts
// and codes must be.
bool whole_in(double v, long low, long high);

// The refusal of an ICOMP other than 1, 2 and 3; written names the file's
// records ("cuts", "grid") in the advice.
std::string grasp_icomp_refusal(double icomp, const std::string& written);

// Notes in f, where it is not small beside f's largest field, the largest
// third (radial) component that NCOMP 3 files hold beside the two, radial,
// on line (from 1); a far field has none, and it is left out.
void note_radial(far_field& f, double radial, std::size_t line);
