#pragma once

#include <optional>
#include <vector>

#include "dish/band_input.h"
#include "dish/dish_lengths.h"
#include "dish/facing.h"

// One frequency of a band: the row with the feed at the band's position,
// and what the feed would give at this frequency's own best position.
struct band_row {
    efficiency_row row;  // its phase_center is the band's position, in wavelengths
    double own_center_mm;
    double own_aperture;
};

struct band_summary {
    double min, mean, max;
};

// One physical dish across the band.
struct band_analysis {
    std::vector<band_row> rows;  // rising frequency
    double dish_m;
    double f_over_d;
    double focal_m;
    std::optional<double> feed_dia_m;
    double position_m;     // the feed's, from the reference point, toward the dish
    bool position_given;   // by --shift; else the best of the band's mean
    band_summary aperture;
    std::optional<band_summary> gain_dbi;  // mean of the rows' dBi
    std::vector<off_axis_at> off_axis;     // the frequencies whose feed does not face the dish
    polarisation pol = polarisation::x;    // the one taken, of the first frequency
    double linear_deg = 0.0;               // with pol linear: from x, degrees
};

// The band position's search ends within this of the best, metres.
constexpr double band_position_tolerance = 1e-7;

// Every sample at the one f/D of f_over_d or of lengths' --focal, with the
// physical lengths of lengths. feed_error as efficiency_at.
band_analysis analyse_band(const std::vector<band_sample>& samples, const dish_lengths& lengths,
                           const std::vector<double>& f_over_d);
