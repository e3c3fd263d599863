/*
 * Cuts the two principal planes out of parsed NEC-2 rows for a feed polarised along x or y.
 * make_cuts fixes one frequency, lets the field on the axis settle the polarisation, gathers the
 * rows at phi = 0 and 90 as pointers into the parsed output, and only then copies them into
 * co-polar points. Each step returns false with a message in error, and make_cuts stops at the
 * first that does. Frequencies and angles are compared within the print tolerances below, since
 * the values come from rounded text.
 */
#include "farfield/cuts.h"

#include <cmath>
#include <sstream>

#include "farfield/degree_trig.h"
#include "farfield/plane_cut.h"
#include "model/constants.h"

// NEC-2 prints angles with two decimals, frequencies with five
// significant digits.
constexpr double angle_tolerance = 0.005;
// Relative, not in MHz: at 1296 MHz it allows 0.0648 MHz.
constexpr double freq_tolerance = 5e-5;

double wrapped_phase(double degrees)
{
    // fmod keeps the sign and leaves a value between -360 and 360, so a single correction is
    // enough: 270 becomes -90, 540 becomes 180, and -180 stays as it is.
    degrees = std::fmod(degrees, 360.0);
    if (degrees > 180.0)
        degrees -= 360.0;
    else if (degrees < -180.0)
        degrees += 360.0;
    return degrees;
}

std::string frequency_text(double mhz)
{
    // NaN stands for an output that names no frequency, so messages still read as a sentence.
    if (std::isnan(mhz))
        return "an unnamed frequency";
    std::ostringstream s;
    s << mhz << " MHz";
    return s.str();
}

// A stream drops trailing zeros, so 90.0 appears in messages as "90"; std::to_string would give
// "90.000000".
static std::string number_text(double value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

// Two NaNs count as equal, so the rows of an output without frequencies form one group; NaN never
// matches a number. The tolerance scales with b.
static bool same_frequency(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::fabs(a - b) <= freq_tolerance * std::fabs(b);
}

// wanted is 0 or 90 here. phi is first brought into 0 to 360; the second test catches angles just
// below a full turn, so 359.998 matches 0 because 359.998 - 360 - 0 = -0.002.
static bool same_phi(double phi, double wanted)
{
    double p = std::fmod(phi, 360.0);
    if (p < 0.0)
        p += 360.0;
    return std::fabs(p - wanted) < angle_tolerance ||
           std::fabs(p - 360.0 - wanted) < angle_tolerance;
}

// On success freq is the value printed in a row, not the one requested, so later comparisons are
// made against the table's own number. On failure error is set and freq is left alone.
static bool choose_frequency(const nec_output& nec, const cut_request& request, double& freq,
                             std::string& error)
{
    if (nec.deck) {
        error = nec2_deck_message;
        return false;
    }
    if (nec.rows.empty()) {
        error = nec.tables == 0 ? "no RADIATION PATTERNS table; the model needs RP cards"
                                : "its RADIATION PATTERNS tables hold no rows";
        return false;
    }
    // Without a requested frequency the first row decides, so a sweep gives its first table.
    if (!request.freq_given) {
        freq = nec.rows.front().freq_mhz;
        return true;
    }
    std::vector<double> seen;
    for (const pattern_row& row : nec.rows) {
        if (same_frequency(row.freq_mhz, request.freq_mhz)) {
            freq = row.freq_mhz;
            return true;
        }
        // Comparing with the last entry alone collapses each run of rows at one frequency into a
        // single entry for the message.
        if (seen.empty() || !same_frequency(row.freq_mhz, seen.back()))
            seen.push_back(row.freq_mhz);
    }
    error = "no RADIATION PATTERNS table at " + frequency_text(request.freq_mhz) +
            "; its tables are at";
    for (std::size_t i = 0; i < seen.size(); ++i)
        error += (i ? ", " : " ") + frequency_text(seen[i]);
    return false;
}

// A frequency sweep whose tables at freq are fewer than its RP cards: a
// NEC-2 engine runs only the first RP card at every frequency.
static bool sweep_skipped_cards(const nec_output& nec, double freq)
{
    // A comparison adds 0 or 1, so at_freq counts the tables at freq. With 2 RP cards, a sweep of
    // three frequencies and one table at each, at_freq is 1 and several is true, so the result is
    // true.
    int at_freq = 0;
    bool several = false;
    for (double f : nec.table_freqs) {
        at_freq += same_frequency(f, freq);
        several = several || !same_frequency(f, freq);
    }
    return several && at_freq < nec.rp_cards;
}

// The cut's rows, checked: present, at most feedeff_max_points, within 0..180 and
// with increasing angles.
static bool collect_cut(const nec_output& nec, double freq, double phi, const char* plane,
                        std::vector<const pattern_row*>& rows, std::string& error)
{
    const std::string name = "phi = " + number_text(phi) + " cut";
    const std::string at = " at " + frequency_text(freq);
    // The pointers refer to elements of nec.rows and hold only while that vector is unchanged.
    rows.clear();
    for (const pattern_row& row : nec.rows)
        if (same_frequency(row.freq_mhz, freq) && same_phi(row.phi, phi))
            rows.push_back(&row);

    // Asked before the plain "no cut" message, whose advice to add an RP card would not help in a
    // sweep where further cards are not run.
    if (rows.empty() && sweep_skipped_cards(nec, freq)) {
        error = "no " + name + at + " for the " + plane + ": the model sweeps the frequency, " +
                "and a NEC-2 engine runs only the first RP card at every frequency; combine " +
                "the cuts in one card, e.g. RP 0 181 2 1000 0 0 1 90";
        return false;
    }
    if (rows.empty()) {
        error = "no " + name + at + " for the " + plane +
                "; the model needs an RP card for phi = " + number_text(phi);
        return false;
    }
    if (rows.size() > static_cast<std::size_t>(feedeff_max_points)) {
        error = "the " + name + at + " has " + std::to_string(rows.size()) +
                " angles; a cut may hold at most " + std::to_string(feedeff_max_points);
        return false;
    }
    // Refusals here name the row's line in the output, so the user can find it.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const pattern_row& row = *rows[i];
        if (row.theta < 0.0 || row.theta > 180.0) {
            error = "line " + std::to_string(row.line) + ": theta " + number_text(row.theta) +
                    " of the " + name + " lies outside 0 to 180 degrees";
            return false;
        }
        // Strictly rising, so a repeated theta is refused too. A model that prints both phi = 0
        // and phi = 360 fails here: same_phi takes both as one cut, and theta falls from 180 back
        // to 0. The negated comparison also refuses NaN.
        if (i > 0 && !(row.theta > rows[i - 1]->theta)) {
            error = "line " + std::to_string(row.line) + ": the angles of the " + name +
                    " do not increase (theta " + number_text(row.theta) + " after " +
                    number_text(rows[i - 1]->theta) + ")";
            return false;
        }
    }
    if (rows.size() < 2) {
        error = "the " + name + at + " has only one angle; a cut needs at least 2";
        return false;
    }
    return true;
}

// Ludwig 3, feed along x: E_co = E(THETA) cos(phi) - E(PHI) sin(phi);
// feed along y: E_co = E(THETA) sin(phi) + E(PHI) cos(phi).
static void fill_cut(const std::vector<const pattern_row*>& rows, bool use_theta, bool turn,
                     pattern_cut& cut)
{
    // In the principal planes one term of the sums above vanishes, so a single column is the whole
    // co-polar field. turn carries a minus sign as half a turn of phase, which keeps the magnitude
    // positive: 30 degrees becomes 210 and is wrapped to -150.
    cut.points.clear();
    for (const pattern_row* row : rows) {
        cut_point p;
        p.theta = row->theta;
        p.mag = use_theta ? row->eth_mag : row->eph_mag;
        double phase = use_theta ? row->eth_phase : row->eph_phase;
        p.phase = wrapped_phase(turn ? phase + 180.0 : phase);
        cut.points.push_back(p);
    }
}


// The frequency is chosen again by the same rule as in make_cuts, so both look at the same table.
// The message is dropped and axis stays untouched when the result is false.
bool axis_field(const nec_output& nec, const cut_request& request, ludwig3& axis)
{
    double freq = 0.0;
    std::string error;
    if (!choose_frequency(nec, request, freq, error))
        return false;
    const pattern_row* nearest = nullptr;  // to the axis
    // On equal distance from the axis the earlier row stays.
    for (const pattern_row& row : nec.rows)
        if (same_frequency(row.freq_mhz, freq) && same_phi(row.phi, 0.0) &&
            (!nearest || std::fabs(row.theta) < std::fabs(nearest->theta)))
            nearest = &row;
    if (!nearest)
        return false;
    // At phi = 0 near the axis, theta points along x and phi along y, so the two columns serve
    // directly as the x and y components.
    axis = {polar_degrees(nearest->eth_mag, nearest->eth_phase),
            polar_degrees(nearest->eph_mag, nearest->eph_phase)};
    return true;
}

bool make_cuts(const nec_output& nec, const cut_request& request, feed_cuts& cuts,
               std::string& error)
{
    double freq = 0.0;
    if (!choose_frequency(nec, request, freq, error))
        return false;
    // x is the starting value for an automatic request; choose_polarisation may replace it once
    // the axis field is known.
    polarisation pol = request.pol == polarisation::automatic ? polarisation::x : request.pol;
    ludwig3 axis;
    // Without an axis row this step is passed over rather than refused: there is then no phi = 0
    // row at freq either, and collect_cut reports that with the advice the user needs.
    if (axis_field(nec, request, axis) &&
        !choose_polarisation(request.pol, axis, time_sign::plus_jwt, false, pol, error))
        return false;
    if (pol != polarisation::x && pol != polarisation::y) {
        error = "two cuts give a linear polarisation only, x or y";
        return false;
    }
    cuts.pol = pol;
    const bool x = pol == polarisation::x;
    // The E-plane holds the feed's polarisation direction: phi = 0 for x, 90 for y. The H-plane is
    // the other one.
    const double e_phi = x ? 0.0 : 90.0;
    const double h_phi = x ? 90.0 : 0.0;

    // Both cuts are gathered before the points are filled, so a refusal here leaves the planes in
    // cuts as they were; only cuts.pol has been set.
    std::vector<const pattern_row*> e_rows, h_rows;
    if (!collect_cut(nec, freq, e_phi, x ? "E-plane (--pol x)" : "E-plane (--pol y)", e_rows,
                     error) ||
        !collect_cut(nec, freq, h_phi, x ? "H-plane (--pol x)" : "H-plane (--pol y)", h_rows,
                     error))
        return false;

    cuts.freq_mhz = freq;
    cuts.e_plane.phi = e_phi;
    cuts.e_plane.field = "E(THETA)";
    fill_cut(e_rows, true, false, cuts.e_plane);
    cuts.h_plane.phi = h_phi;
    cuts.h_plane.field = x ? "-E(PHI)" : "E(PHI)";
    // Only x needs the half turn: at phi = 90 its co-polar field is -E(PHI), while for y at phi =
    // 0 it is +E(PHI).
    fill_cut(h_rows, false, x, cuts.h_plane);

    // One maximum over both planes, so that their level relative to each other is kept when they
    // are scaled by it.
    cuts.max_mag = 0.0;
    for (const pattern_cut* cut : {&cuts.e_plane, &cuts.h_plane})
        for (const cut_point& p : cut->points)
            if (p.mag > cuts.max_mag)
                cuts.max_mag = p.mag;
    // A zero maximum offers no reference level. It arises when the feed radiates wholly in the
    // other polarisation.
    if (!(cuts.max_mag > 0.0)) {
        error = "the co-polar field is zero in both cuts at " + frequency_text(freq) +
                "; is --pol right?";
        return false;
    }
    return true;
}

