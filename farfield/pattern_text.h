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

// The value that value written with 2 or 4 decimals reads back as, to the
// bit; false where that is not worked out here (a value not finite, or
// too large).
bool value_as_written(double value, int decimals, double& read_back);

// How the data line of the point reads: false when it reads as a
// description (a negative angle); the values its fields read as in angle,
// db and phase. Where the values are not worked out, written is false and
// the line is to be read from its text.
bool data_line_values(const cut_point& p, double max_mag, bool& written, double& angle,
                      double& db, double& phase);
