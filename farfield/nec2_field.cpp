/*
 * Makes a far field from the pattern rows of a parsed NEC-2 output. chosen_frequencies reduces the
 * rows to distinct frequencies and applies the choice, then grid_at goes over all the rows again
 * for each one and builds its grid. nec2_field joins the grids into one field with a sample a
 * frequency, which works only when their angles agree. read_nec2_field parses the text first and
 * then takes the same path.
 */
#include "farfield/nec2_field.h"

#include <algorithm>
#include <cmath>

#include "farfield/cuts.h"
#include "farfield/degree_trig.h"
#include "farfield/field_grid.h"
#include "model/constants.h"

// NEC-2 prints angles with two decimals, frequencies with five
// significant digits.
constexpr double nec_angle_tolerance = 0.005;
constexpr double nec_freq_tolerance = 5e-5;

// The distinct frequencies are held in order of appearance, so the first is the first one printed,
// not the lowest; only the choice of all sorts them. The result has at least one frequency, or
// field_error is thrown.
static std::vector<double> chosen_frequencies(const nec_output& nec, const std::string& source,
                                              const freq_choice& choice)
{
    if (nec.rows.empty())
        throw field_error(source + ": " +
                          (nec.tables == 0 ? "no RADIATION PATTERNS table; the model needs RP cards"
                                           : "its RADIATION PATTERNS tables hold no rows"));
    std::vector<double> seen;
    for (const pattern_row& row : nec.rows) {
        bool known = false;
        // Each row is compared with the first printed value of a frequency, which stands for all
        // the rows close to it.
        for (double f : seen)
            known = known || same_frequency(row.freq_mhz, f, nec_freq_tolerance);
        if (!known)
            seen.push_back(row.freq_mhz);
    }
    if (choice.which == freq_choice::first)
        return {seen.front()};
    if (choice.which == freq_choice::all) {
        std::sort(seen.begin(), seen.end());
        return seen;
    }
    // Returns the output's own value, not the one asked for, so that the rows are matched and the
    // sample labelled by what was printed.
    for (double f : seen)
        if (same_frequency(f, choice.mhz, nec_freq_tolerance))
            return {f};
    std::string error = source + ": no RADIATION PATTERNS table at " + frequency_text(choice.mhz) +
                        "; its tables are at";
    for (std::size_t i = 0; i < seen.size(); ++i)
        error += (i ? ", " : " ") + frequency_text(seen[i]);
    throw field_error(error);
}

static far_field grid_at(const nec_output& nec, const std::string& source, double freq)
{
    field_values values;
    values.reserve(nec.rows.size());
    // Twice the rows, as each row asks for two values below, one for each component.
    phase_turns turns(2 * nec.rows.size());
    for (const pattern_row& row : nec.rows) {
        if (!same_frequency(row.freq_mhz, freq, nec_freq_tolerance))
            continue;
        // Magnitude and phase become one complex value; the row's line goes along with it.
        values.push_back(row.theta, row.phi, turns.polar(row.eth_mag, row.eth_phase),
                         turns.polar(row.eph_mag, row.eph_phase),
                         static_cast<std::size_t>(row.line));
    }
    grid_rules rules{nec_angle_tolerance, false, false, false};
    return grid_of(std::move(values), source + " at " + frequency_text(freq), rules, freq);
}

far_field nec2_field(const nec_output& nec, const std::string& source, const freq_choice& choice)
{
    far_field f;
    for (double freq : chosen_frequencies(nec, source, choice)) {
        far_field one = grid_at(nec, source, freq);
        if (f.samples.empty()) {
            f = std::move(one);
            continue;
        }
        // The field has one theta and one phi list for all its samples, so the angles must be
        // equal exactly, with no tolerance.
        if (one.theta != f.theta || one.phi != f.phi)
            throw field_error(source + ": the tables at " + frequency_text(f.samples[0].freq_mhz) +
                              " and " + frequency_text(freq) +
                              " have different grids; choose one frequency");
        f.samples.push_back(std::move(one.samples[0]));
    }
    // Set after the loop, because the first pass replaces f as a whole with the grid it moves in.
    f.kind = field_kind::nec2;
    f.source = source;
    f.convention = time_sign::plus_jwt;
    f.origin = "the origin of the NEC-2 model's coordinates";
    return f;
}

far_field read_nec2_field(std::string_view text, const std::string& source, const freq_choice& choice)
{
    nec_output nec;
    std::string error;
    // The parser's message names at most a line, so the source is put before it here.
    if (!read_nec_text(text, nec, error))
        throw field_error(source + ": " + error);
    return nec2_field(nec, source, choice);
}
