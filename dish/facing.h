#pragma once

#include <optional>
#include <string>
#include <vector>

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

// "theta 87.5 deg (H-plane), 11.0 dB above the axis".
std::string off_axis_place(const off_axis_peak& p);

// "the feed's strongest radiation is ... : does the model point along +z?",
// with where ("" or ", at ...") after its level.
std::string off_axis_note(const off_axis_peak& p, const std::string& where = "");

// A peak of one frequency of several.
struct off_axis_at {
    double freq_mhz;
    off_axis_peak peak;
};

// The largest of them above the axis, the first of equals.
const off_axis_at& largest_off_axis(const std::vector<off_axis_at>& peaks);

// One note for them all, of a band of that many frequencies: the largest,
// its frequency, and every frequency that has one where not all have;
// peaks not empty.
std::string band_off_axis_note(const std::vector<off_axis_at>& peaks, std::size_t frequencies);
