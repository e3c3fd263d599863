#pragma once

#include <vector>

#include "farfield/far_field.h"
#include "feedeff/cut_pair.h"
#include "reflector/efficiency.h"

// Everything feedeff reports of one feed.
struct feed_analysis {
    feed_fields fields;
    std::vector<efficiency_row> rows;
    std::size_t best = 0;
    std::vector<double> z;         // feed positions about the best row's phase centre
    std::vector<double> aperture;  // the best row's aperture efficiency at each z
    bool imposed_position = false;  // the rows are at dish.shift
    double best_centre = 0.0;       // the best row's half-angle's own best phase centre
    bool e_db_negative = false;     // as the cuts were read
    bool h_db_negative = false;
};

// The rows' half-angles: at the f/D values, or 20, 25, ..., 90 degrees
// when there are none.
std::vector<double> row_half_angles(const std::vector<double>& f_over_d);

// The rows, their best one and, with sweep, the best row's aperture
// efficiency against the feed position. feed_error when a row cannot be
// had.
feed_analysis analyse_feed(const cut_pair& cuts, const dish_setup& dish,
                           const std::vector<double>& f_over_d, bool sweep);

// The same of a field on a grid, for the polarisation pol. For now its
// principal planes phi = 0 and 90 are taken as the two cuts.
feed_analysis analyse_field(const far_field& field, polarisation pol, const dish_setup& dish,
                            const std::vector<double>& f_over_d, bool sweep);
