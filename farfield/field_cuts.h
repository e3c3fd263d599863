#pragma once

#include <cstddef>

#include "farfield/cuts.h"
#include "farfield/far_field.h"
#include "farfield/plane_cut.h"

// The E- and H-plane co-polar cuts (Ludwig 3) of the field's sample, as
// pattern files would give them: dB below the larger peak of the two,
// phases in talveros' sign (e^{-jwt}), unwrapped. x: the E-plane is
// E_theta at phi = 0, the H-plane -E_phi at phi = 90; y: E_theta at
// phi = 90 and E_phi at phi = 0. field_error when the grid lacks a plane.
void principal_cuts(const far_field& field, std::size_t sample, polarisation pol, plane_cut& e,
                    plane_cut& h);
