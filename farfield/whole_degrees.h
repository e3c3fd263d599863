#pragma once

#include <string>
#include <vector>

#include "farfield/cuts.h"

// talveros reads at most this many data lines per pattern file.
constexpr std::size_t talveros_max_points = 181;

// Brings each cut within talveros' limit: a cut of more angles keeps its
// whole degrees 0 to 180 when it holds every one of them, and says so in
// a line of notes. False, with a message in error, when a cut holds more
// angles but not every whole degree.
bool keep_whole_degrees(feed_cuts& cuts, std::vector<std::string>& notes, std::string& error);
