#pragma once

#include <optional>
#include <vector>

#include "dish/analysis.h"
#include "dish/request.h"
#include "reflector/noise.h"
#include "reflector/offset_geometry.h"

// A row's noise: at the one elevation, or over several the mean T_A and
// the G/T of the mean system temperature, the figure the search for the
// best G/T makes largest.
struct row_noise {
    double t_ant_k = 0;
    double g_over_t_db = 0;
};

struct elevation_noise {
    double elevation = 0;  // degrees
    antenna_noise noise;
    double g_over_t_db = 0;
};

// Everything --noise adds to a prime-focus analysis.
struct noise_report {
    std::vector<row_noise> rows;  // one a row of the analysis
    row_noise best_gain_noise;    // of the analysis' best row, the gain's
    efficiency_row best;          // where G/T is largest, by the same search
    bool best_at_limit = false;   // at the smallest or largest of several rows' half-angles
    row_noise best_noise;
    std::vector<elevation_noise> block;  // at best, every elevation
};

// The report of the analysis' feed, a BOR1 feed of its two planes, in
// its dish. feed_error when a row cannot be had or G/T has no bound.
noise_report analyse_noise(const feed_analysis& a, const noise_setup& n);

// The block of an offset dish: the feed below the beam, tilted from the
// parent axis toward the dish by the geometry's feed tilt, the rim on its
// cone, the gain the dish's. feed_error without a gain.
std::vector<elevation_noise> offset_noise_block(const feed_fields& fields,
                                                const offset_geometry& g,
                                                std::optional<double> gain_dbi,
                                                const noise_setup& n);
