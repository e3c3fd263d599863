#pragma once

#include <optional>
#include <string>

#include "reflector/efficiency.h"

// Where a feed radiates most, when that is far from the axis toward the
// dish: the peak of its E- and H-plane fields (and of a full grid's power
// averaged over phi) more than facing_angle degrees off the axis and
// facing_margin dB above the axis's level (model/constants.h).
struct off_axis_peak {
    double theta_deg;
    const char* plane;    // "E-plane", "H-plane" or "mean over phi"
    double above_db;      // above the same field on the axis
    bool axis_null;       // the axis holds no field at all
};

std::optional<off_axis_peak> off_axis_peak_of(const feed_fields& f);

// "the feed's strongest radiation is ... : does the model point along +z?"
std::string off_axis_note(const off_axis_peak& p);
