#pragma once

#include <optional>

#include "dish/analysis.h"
#include "dish/cut_pair.h"
#include "dish/request.h"
#include "farfield/far_field.h"
#include "farfield/field_file.h"
#include "farfield/nec_output.h"

// What feedeff read: two cuts (a pattern pair, or a NEC-2 output of two
// cuts, taken as before), or a field on a grid.
struct feed_input {
    input_kind kind = input_kind::cuts;
    std::optional<cut_pair> cuts;
    std::optional<far_field> field;  // also a two-cut NEC-2 output's, where it reads
    // The grid as read, where field holds its uneven phi on even ones.
    std::optional<far_field> uneven_field;
    polarisation pol = polarisation::automatic;  // a NEC-2 output's, as chosen on the axis
    std::vector<nec_feed_point> feed_points;      // a NEC-2 output's sources and power budgets
};

// Every row of the output lies in the planes phi = 0 or 90: the two-cut
// form.
bool principal_rows_only(const nec_output& nec);

// The options of reading a field file that feedeff's give.
field_options field_options_of(const feed_request& opts);

// Refuses --time-sign, --request and a --freq list that do not go with the
// kind of input: feed_error.
void check_field_choice(const field_choice& choice, input_kind kind);

// The polarisation of a two-cut NEC-2 output, as asked or, with auto,
// the strongest on the axis; linear when it is x or y of a feed without
// the other linear part, which its Ludwig-3 cuts then hold whole.
// feed_error, naming path, when the choice is refused.
polarisation two_cut_polarisation(const nec_output& nec, const cut_request& request,
                                  const std::string& path, bool& linear);

// Reads the input the options name. feed_error or field_error when it
// cannot be had.
feed_input read_feed_input(const feed_request& opts);

// The frequency of what was read: the cuts', the field's first sample's,
// or --freq's for pattern files; none when nothing names one.
std::optional<double> input_frequency(const feed_input& in, const feed_request& opts);

// The two cuts of what was read: the field's principal planes for a grid.
cut_pair input_cuts(const feed_input& in, const feed_request& opts,
                    std::optional<double> freq);

// The feed's match to a line of --z0 and its radiation efficiency at the
// frequency from a NEC-2 output's feed points (path names it); none
// without --z0, empty parts where no point is at the frequency.
// feed_error for more than one source or a resistance not above 0.
std::optional<feed_match> nec_match(const std::vector<nec_feed_point>& points,
                                    const feed_request& opts, std::optional<double> freq,
                                    const std::string& path);

// The feed's match to a line of --z0 and its radiation efficiency at the
// frequency, from a NEC-2 output's source and power budget; empty parts
// for inputs that hold none, none without --z0. feed_error for an output
// with more than one source.
std::optional<feed_match> input_match(const feed_input& in, const feed_request& opts,
                                      std::optional<double> freq);

// The analysis of what was read, the dish in wavelengths at freq.
feed_analysis analyse_input(const feed_input& in, const feed_request& opts,
                            const dish_setup& dish, const std::vector<double>& f_over_d,
                            std::optional<double> freq, bool sweep);

// The text of --write-cut: the field read as a GRASP cut file, a two-cut
// input made a sphere by the BOR1 law.
std::string written_cut_text(const feed_input& in, const feed_analysis& a);
