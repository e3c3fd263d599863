#pragma once

#include "farfield/far_field.h"

// A field part past this is refused: its power would overflow.
constexpr double max_field_value = 1e150;

// field_error, naming the source and the largest part's direction, when a
// part of the field is past max_field_value.
void check_field_values(const far_field& f);
