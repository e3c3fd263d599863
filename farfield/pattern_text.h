#pragma once

#include <string>
#include <vector>

#include "farfield/cuts.h"

// The level written for a zero field, and for anything further down.
constexpr double db_floor = 99.99;

// Decibels below max_mag of a field magnitude, at most db_floor.
double db_below(double mag, double max_mag);

struct cut_source {
    std::string nec_name;  // the NEC-2 output file, as named to the user
    std::vector<std::string> comments;
    polarisation pol;
};

// The text of the E-plane or the H-plane pattern file: description
// lines, then one "angle dB phase" line per angle.
std::string pattern_file_text(const feed_cuts& cuts, bool e_plane, const cut_source& source);

// Appends the file's data line of the point, dB below max_mag, newline
// and all.
void append_data_line(std::string& text, const cut_point& p, double max_mag);
