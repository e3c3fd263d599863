#pragma once

#include <string>

// The frequencies a NEC-2 deck asks for: each FR card's count (a count of
// 0 or none is one), added up; one when no FR card stands before the end.
int deck_frequencies(const std::string& deck);

// The first frequency (MHz) of the deck's first FR card; NaN without one
// or where its field is no number.
double deck_first_frequency(const std::string& deck);
