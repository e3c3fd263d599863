#pragma once

#include <string>
#include <vector>

#include "farfield/nec_output.h"
#include "farfield/polarisation.h"

struct cut_point {
    double theta;
    double mag;    // co-polar field magnitude, V/m
    double phase;  // degrees, NEC2's sign convention, within -180..180
};

struct pattern_cut {
    double phi;         // 0 or 90
    const char* field;  // the NEC-2 column taken, with its sign
    std::vector<cut_point> points;
};

struct cut_request {
    polarisation pol = polarisation::automatic;  // x, y or automatic
    bool freq_given = false;
    double freq_mhz = 0.0;
    double linear_deg = 0.0;  // with linear (feedeff): from x toward y, degrees
};

struct feed_cuts {
    double freq_mhz;  // NaN when the output names none
    polarisation pol;  // x or y, the one cut
    pattern_cut e_plane;
    pattern_cut h_plane;
    double max_mag;  // the largest co-polar field of both cuts
};

// The Ludwig-3 field on the axis (the row of the phi = 0 cut nearest to
// it) at the requested frequency; false when there is no such row.
bool axis_field(const nec_output& nec, const cut_request& request, ludwig3& axis);

// Takes the two principal-plane cuts of the chosen frequency out of the
// table rows as the co-polar field of Ludwig's third definition, in the
// polarisation choose_polarisation gives of x and y. False, with a
// message in error, when the table cannot give two sound cuts or the
// polarisation is refused.
bool make_cuts(const nec_output& nec, const cut_request& request, feed_cuts& cuts,
               std::string& error);

// The phase brought within -180..180 degrees.
double wrapped_phase(double degrees);

// "1296 MHz", for messages and description lines.
std::string frequency_text(double mhz);
