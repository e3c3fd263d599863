/*
 * Reads a feed from a NEC-2 output, a field file or two pattern files into a feed_input, which
 * holds cuts, a full field or both. read_feed_input chooses the route; the later steps take its
 * result, work out the frequency and bring it down to the cut pair that analyse_feed takes. Where
 * both forms are present, analysis uses the cuts and writing a cut file uses the field. At least
 * one must be set, as the later functions dereference the other when the first is missing.
 */
#include "feedeff/feed_input.h"

#include <cmath>
#include <sstream>

#include "farfield/bor1.h"
#include "farfield/field_cuts.h"
#include "farfield/grasp_writer.h"
#include "farfield/nec2_field.h"
#include "farfield/nec_output.h"
#include "model/constants.h"

namespace {

// Every row of the output lies in the planes phi = 0 or 90.
bool principal_rows_only(const nec_output& nec)
{
    for (const pattern_row& row : nec.rows) {
        // fmod keeps the sign of phi, so the next line lifts negatives: -270 becomes 90.
        double p = std::fmod(row.phi, 360.0);
        p = p < 0 ? p + 360 : p;
        // The test against 360 catches angles just under a full turn: -0.002 has become 359.998
        // and still counts as phi 0. Planes at 180 or 270 do not pass.
        if (std::fabs(p) > 0.005 && std::fabs(p - 90) > 0.005 && std::fabs(p - 360) > 0.005)
            return false;
    }
    return true;
}

// Without a given frequency the default choice stands, and mhz is not set.
freq_choice choice_of(const cut_request& request)
{
    freq_choice c;
    if (request.freq_given) {
        c.which = freq_choice::given;
        c.mhz = request.freq_mhz;
    }
    return c;
}

feed_input nec2_input(const std::string& bytes, const std::string& path,
                      const feedeff_options& opts)
{
    feed_input in;
    in.kind = input_kind::nec2;
    nec_output nec;
    std::string error;
    std::istringstream text(bytes);
    if (!read_nec_output(text, nec, error))
        throw feed_error(path + ": " + error);
    // Rows in other planes mean more than two cuts, so only the field is kept, and a field_error
    // from reading it reaches the caller.
    if (!principal_rows_only(nec)) {
        in.field = nec2_field(nec, path, choice_of(opts.request));
        return in;
    }
    // Two cuts are read as before; beyond talveros' 181 angles a cut, as
    // a grid of the two.
    std::optional<far_field> field;
    // For two plain cuts the field is an extra, so failing to build it is passed over and the cut
    // pair still serves. If a cut file was asked for, the error goes on to the caller.
    try {
        field = nec2_field(nec, path, choice_of(opts.request));
    } catch (const field_error&) {
        if (!opts.field.write_cut_path.empty())
            throw;
    }
    // More angles than the cut route holds: the field is returned alone, which makes input_cuts
    // take its cuts from it.
    if (field && field->theta.size() > static_cast<std::size_t>(max_ang)) {
        in.field = std::move(field);
        return in;
    }
    // Both forms are returned here: the pair for analysis, and the field, if it could be built,
    // for written_cut_text.
    in.cuts = nec_output_cut_pair(nec, path, opts.request);
    in.field = std::move(field);
    return in;
}

field_options options_of(const feedeff_options& opts)
{
    field_options o;
    if (opts.request.freq_given)
        o.freq_mhz = opts.request.freq_mhz;
    o.sign = opts.field.sign;
    return o;
}

// The two cuts' sphere by the BOR1 law, on feedeff's fine grid, in
// talveros' phase sign.
far_field pair_field(const feed_fields& fields, const std::string& source)
{
    std::vector<double> theta(fields.theta.size());
    // The angles are made from the index, in degrees, so the ends are exactly 0 and 180: with 181
    // points, i = 45 gives 45. The grid needs at least two points, or the division is 0 by 0.
    for (std::size_t i = 0; i < theta.size(); ++i)
        theta[i] = 180.0 * static_cast<double>(i) / static_cast<double>(theta.size() - 1);
    // The frequency is passed as NaN, meaning not known.
    far_field f = bor1_field(theta, fields.A, fields.B, 5.0, std::nan(""));
    f.source = source;
    f.convention = time_sign::minus_jwt;
    f.origin = "the pattern files' reference point";
    return f;
}

}  // namespace

feed_input read_feed_input(const feedeff_options& opts)
{
    // With neither a NEC-2 nor a field path, the input is the two pattern files.
    if (opts.nec_path.empty() && opts.field_path.empty()) {
        feed_input in;
        in.cuts = file_cut_pair(opts.e_path, opts.h_path, opts.nec2_phase, opts.db);
        return in;
    }
    const std::string& path = opts.nec_path.empty() ? opts.field_path : opts.nec_path;
    const std::string bytes = file_bytes(path);
    input_kind kind = opts.nec_path.empty() ? opts.field.input : input_kind::nec2;
    // The kind is settled before the time-sign check below, so a guessed kind is held to the same
    // rule as a stated one.
    if (kind == input_kind::guess)
        kind = guess_kind(bytes);
    // A time sign is accepted only for the two kinds that leave it open; the message tells the
    // user why it does not fit theirs.
    if (opts.field.sign && kind != input_kind::grasp && kind != input_kind::grid)
        throw feed_error(std::string("--time-sign is for GRASP and grid files; ") +
                         (kind == input_kind::nec2      ? "a NEC-2 output is e^{+jwt}"
                          : kind == input_kind::openems ? "an openEMS file is e^{+jwt}"
                                                        : "pattern files have --nec2-phase"));
    if (kind == input_kind::nec2)
        return nec2_input(bytes, path, opts);
    feed_input in;
    in.kind = kind;
    in.field = read_field_bytes(bytes, path, kind, options_of(opts));
    return in;
}

// The input's own frequency comes before the option's: first the cuts', then the field's first
// sample if finite, and --freq only when both are missing.
std::optional<double> input_frequency(const feed_input& in, const feedeff_options& opts)
{
    if (in.cuts && in.cuts->freq_mhz)
        return in.cuts->freq_mhz;
    if (in.field && !in.field->samples.empty() && std::isfinite(in.field->samples.front().freq_mhz))
        return in.field->samples.front().freq_mhz;
    if (opts.request.freq_given)
        return opts.request.freq_mhz;
    return std::nullopt;
}

cut_pair input_cuts(const feed_input& in, const feedeff_options& opts,
                    std::optional<double> freq)
{
    cut_pair cuts;
    if (in.cuts)
        cuts = *in.cuts;
    else
        principal_cuts(*in.field, 0, opts.request.pol, cuts.e_plane, cuts.h_plane);
    // The caller's frequency replaces the pair's own, even when it is empty.
    cuts.freq_mhz = freq;
    return cuts;
}

feed_analysis analyse_input(const feed_input& in, const feedeff_options& opts,
                            const dish_setup& dish, const std::vector<double>& f_over_d,
                            std::optional<double> freq, bool sweep)
{
    return analyse_feed(input_cuts(in, opts, freq), dish, f_over_d, sweep);
}

std::string written_cut_text(const feed_input& in, const feed_analysis& a)
{
    if (in.field)
        return grasp_cut_text(*in.field, 0);
    // Without a field the sphere is built from the analysed fields, so the file holds the
    // resampled cuts, named after the E-plane source.
    return grasp_cut_text(pair_field(a.fields, in.cuts->e_plane.source), 0);
}
