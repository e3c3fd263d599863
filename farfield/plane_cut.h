#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// A refusal of feedeff's: the message is shown as "feedeff: MESSAGE".
struct feed_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One principal-plane cut as read: angles in degrees, strictly rising;
// dB below the maximum (positive below it); phase in degrees, unwrapped,
// in talveros' sign (NEC2's phases already turned).
struct plane_cut {
    std::string source;  // the file it came from, for messages
    std::vector<double> angle;
    std::vector<double> db;
    std::vector<double> phase;
};

// Data lines a pattern file may hold in feedeff.
constexpr int feedeff_max_points = 36001;
