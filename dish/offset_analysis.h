#pragma once

#include <optional>
#include <vector>

#include "dish/analysis.h"
#include "dish/cut_pair.h"
#include "dish/facing.h"
#include "dish/request.h"
#include "reflector/beam.h"
#include "reflector/offset.h"

// Everything feedeff reports of a feed in an offset dish.
struct offset_analysis {
    offset_dish dish;  // wavelengths
    offset_geometry geometry;
    offset_row row;
    std::optional<double> gain_dbi;      // of the total where the dish as built is asked
    std::optional<efficiency_row> built;  // its surface, match and total, where asked
    std::optional<double> cross_pol_db;  // peak cross-polar level across the symmetry
    std::optional<double> beam_squint;   // degrees, circular polarisation only
    std::optional<double> frequency_mhz;
    std::optional<double> phase_center_mm;
    feed_fields fields;
    std::vector<double> z;         // feed positions about the row's
    std::vector<double> aperture;  // the aperture efficiency at each
    dish_beam beam;
    feed_sense sense = feed_sense::x;  // the feed's polarisation taken
    // A slant linear feed's angle from x, the feed turned by it about its
    // axis so that its polarisation lies in the plane of symmetry (x).
    std::optional<double> linear_deg;
    bool pol_auto = false;  // a field's polarisation taken by --pol auto
    std::optional<off_axis_peak> off_axis;  // a peak that does not face the dish
    bool two_cut_field = false;  // a field of two cuts, taken as its BOR1 sphere
};

// The analysis of the feed in the dish opts.offset describes (dish: the
// other lengths in wavelengths), with sweep the aperture efficiency
// against the feed position. The feed is the field on its grid, where
// there is one (phi = 0 in the plane of symmetry; --circular picks the
// co-polar sense; a grid of the two cuts phi = 0 and 90 made a sphere by
// the BOR1 law of both its linear parts; a slant linear feed turned into
// the plane of symmetry), else the two cuts' BOR1 sphere; the cuts give
// the plot's patterns (of the turned field, where it is turned).
offset_analysis analyse_offset(const cut_pair& cuts, const far_field* grid,
                               const feed_request& opts, const dish_setup& dish, bool sweep);

// The secondary pattern of a prime-focus dish at the analysis's best f/D:
// of a full grid (field, the one analysed) by direct integration over
// the aperture, of two cuts by the Hankel transforms of its rings.
dish_beam prime_focus_beam(const feed_analysis& a, const far_field* field);
