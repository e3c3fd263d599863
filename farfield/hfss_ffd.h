#pragma once

#include <string>

#include "farfield/far_field.h"
#include "farfield/freq_choice.h"

// Reads HFSS's far-field data file (.ffd): a line "THETA_START THETA_STOP
// N_THETA", one "PHI_START PHI_STOP N_PHI" (degrees), "Frequencies N", then
// for each frequency a line "Frequency HZ" and N_THETA x N_PHI lines
// "Re(E_theta) Im(E_theta) Re(E_phi) Im(E_phi)", phi running fastest. A
// sample beyond the pole carries the negated components of the direction
// it is. sign is the time convention. field_error, naming source and
// line, otherwise.
far_field read_hfss_ffd(const std::string& text, const std::string& source,
                        const freq_choice& choice, time_sign sign);

// True when the text begins as such a file does.
bool hfss_text(const std::string& text);
