#pragma once

#include <complex>
#include <cstddef>

#include "reflector/efficiency.h"

// What the integrals take of the field at fine grid point i, scaled by
// feed.factors.scale: of two cuts by the BOR1 law from A and B, of a full
// grid from its own parts.
struct point_parts {
    std::complex<double> co;  // CO
    double within;      // |A|^2 + |B|^2: twice the mean of |E|^2 over phi
    double rest;        // the power outside CO: |XP|^2, or the mean of |E|^2 less |CO|^2
    double cross_peak;  // the largest |XP|^2 over phi
};

point_parts point_parts_of(const feed_fields& feed, std::size_t i);
