#pragma once

#include <string_view>
#include <string>

#include "farfield/far_field.h"
#include "farfield/freq_choice.h"
#include "farfield/nec_output.h"

// The field of the RADIATION PATTERNS rows of a NEC-2 output at the chosen
// frequencies (rising): the two cuts phi = 0 and 90, or an even phi grid.
// NEC-2's fields are e^{+jwt}, their phase about the model's origin.
// field_error, naming source, when the rows make neither.
far_field nec2_field(const nec_output& nec, const std::string& source, const freq_choice& choice);

// The same from the output's text.
far_field read_nec2_field(std::string_view text, const std::string& source, const freq_choice& choice);
