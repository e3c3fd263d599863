#pragma once

#include <vector>

#include "reflector/efficiency.h"

// One frequency of a band, as the search for the band's feed position
// sees it. Positions are in a unit of the caller's (metres, say).
struct band_member {
    const feed_fields* feed;
    double half_angle;       // degrees
    dish_setup dish;         // in wavelengths at this frequency; its shift unused
    double per_unit;         // wavelengths in one unit of position
    double own_centre;       // this frequency's best position, in the unit
};

// The mean over the members of the aperture efficiency with the feed at
// each position.
std::vector<double> mean_aperture(const std::vector<band_member>& members,
                                  const std::vector<double>& positions);

// The position where the mean aperture efficiency is largest, to
// tolerance (in the unit). feed_error as aperture_against_position.
double best_band_position(const std::vector<band_member>& members, double tolerance);
