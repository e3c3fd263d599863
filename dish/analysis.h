#pragma once

#include <optional>
#include <vector>

#include "dish/cut_pair.h"
#include "dish/facing.h"
#include "farfield/bor1.h"
#include "farfield/far_field.h"
#include "farfield/polarisation.h"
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
    field_kind kind = field_kind::cuts;
    std::string detail;  // the part of the file it came from, where it holds several
    std::optional<bor1_check> bor1_law;  // of a two-cut form read from more cuts
    bool full_grid = false;            // the whole sphere, not two cuts
    std::optional<polarisation> pol;   // the one taken, where the input gives a choice
    bool pol_auto = false;             // taken by --pol auto
    bool imposed_position = false;  // the rows are at dish.shift
    double best_centre = 0.0;       // the best f/D's own best phase centre
    bool e_db_negative = false;     // as the cuts were read
    bool h_db_negative = false;
    bool nec2_phase = false;        // the cuts' phases taken in NEC2's sign
    std::optional<off_axis_peak> off_axis;  // a peak that does not face the dish
    double linear_deg = 0.0;        // with pol linear: from x, degrees
};

// The rows' half-angles: at the f/D values, or 20, 25, ..., 90 degrees
// when there are none.
std::vector<double> row_half_angles(const std::vector<double>& f_over_d);

// The rows, the best f/D between theirs and, with sweep, its aperture
// efficiency against the feed position, of a feed at freq_mhz. feed_error
// when a row cannot be had.
feed_analysis analyse_fields(const feed_fields& fields, std::optional<double> freq_mhz,
                             const dish_setup& dish, const std::vector<double>& f_over_d,
                             bool sweep);

// The same of two pattern cuts.
feed_analysis analyse_feed(const cut_pair& cuts, const dish_setup& dish,
                           const std::vector<double>& f_over_d, bool sweep);

// The phase centre in millimetres at the row's frequency; none without one.
std::optional<double> centre_mm(const efficiency_row& row);

// Sample s of a far field on the fine grid: the whole sphere, or two
// cuts made a sphere by the BOR1 law of both linear parts (its BOR1
// content then assumed, none), in the polarisation asked; pol is the one
// taken. feed_error when it is refused.
feed_fields field_feed(const far_field& f, std::size_t s, polarisation asked, polarisation& pol);

// The same with linear at asked_deg from x among those asked; deg is the
// linear angle taken.
feed_fields field_feed(const far_field& f, std::size_t s, polarisation asked, double asked_deg,
                       polarisation& pol, double& deg);

// The polarisation of sample s as asked or, with auto, the strongest on
// the axis of x, y, rhcp and lhcp (the band's and the offset dish's
// choice). feed_error when it is refused, or asked is linear.
polarisation field_polarisation(const far_field& f, std::size_t s, polarisation asked);

// The same with linear at asked_deg among those asked, and auto also
// weighing the linear angle of the strongest co-polar field on the axis
// (x or y where it is within 1 degree of them): deg the angle taken.
polarisation field_polarisation(const far_field& f, std::size_t s, polarisation asked,
                                double asked_deg, double& deg);

// The same of sample s of a far field: a full grid without the BOR1
// assumption, the two-cut form by the BOR1 law of both its linear parts,
// in the polarisation asked (automatic: the one choose_polarisation
// takes), at freq_mhz (none: the sample's). feed_error when the
// polarisation is refused.
feed_analysis analyse_field(const far_field& f, std::size_t s, polarisation asked,
                            std::optional<double> freq_mhz, const dish_setup& dish,
                            const std::vector<double>& f_over_d, bool sweep,
                            double asked_deg = 0.0);
