#pragma once

#include <string>

#include "farfield/far_field.h"

// The text of a GRASP cut file of the field's sample: one spherical polar
// cut (ICUT 1) of E_theta and E_phi (ICOMP 1, NCOMP 2) for every phi of
// the grid, theta over the grid's own values, which must be evenly
// spaced; the values in e^{+jwt} (turned from e^{-jwt} where the field is
// so), each the shortest text that reads back as the number. A two-cut
// field is first made a sphere by the BOR1 law of both its linear parts,
// phi = 0, 5, ..., 355.
// field_error when the grid cannot be written so.
std::string grasp_cut_text(const far_field& field, std::size_t sample);

// The time convention of what grasp_cut_text writes.
constexpr time_sign grasp_written_sign = time_sign::plus_jwt;
