#pragma once

#include <optional>
#include <vector>

#include "farfield/far_field.h"
#include "feedeff/cut_pair.h"
#include "reflector/efficiency.h"

// Everything feedeff reports of one feed.
struct feed_analysis {
    feed_fields fields;
    std::optional<double> freq_mhz;
    dish_setup dish;  // in wavelengths
    std::vector<efficiency_row> rows;
    efficiency_row best{};         // the f/D of the largest aperture efficiency
    std::size_t nearest = 0;       // the row nearest to it
    std::vector<double> z;         // feed positions about the best f/D's phase centre
    std::vector<double> aperture;  // the aperture efficiency there at each z
    bool imposed_position = false;  // the rows are at dish.shift
    double best_centre = 0.0;       // the best f/D's own best phase centre
    bool e_db_negative = false;     // as the cuts were read
    bool h_db_negative = false;
};

// The rows' half-angles: at the f/D values, or 20, 25, ..., 90 degrees
// when there are none.
std::vector<double> row_half_angles(const std::vector<double>& f_over_d);

// The rows, the best f/D between theirs and, with sweep, its aperture
// efficiency against the feed position. feed_error when a row cannot be
// had.
feed_analysis analyse_feed(const cut_pair& cuts, const dish_setup& dish,
                           const std::vector<double>& f_over_d, bool sweep);

// The phase centre in millimetres at the row's frequency; none without one.
std::optional<double> centre_mm(const efficiency_row& row);

// The same of a field on a grid, for the polarisation pol. For now its
// principal planes phi = 0 and 90 are taken as the two cuts.
feed_analysis analyse_field(const far_field& field, polarisation pol, const dish_setup& dish,
                            const std::vector<double>& f_over_d, bool sweep);
