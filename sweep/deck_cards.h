#pragma once

#include <string>

// The frequencies a NEC-2 deck asks for: each FR card's count (a count of
// 0 or none is one), added up; one when no FR card stands before the end.
int deck_frequencies(const std::string& deck);
