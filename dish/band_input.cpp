/*
 * Turns an input of several frequencies into one feed sample per frequency taken, in rising order.
 * band_inputs reads the file and finds its kind; NEC-2 output with only principal rows goes to
 * nec_band_samples, and other inputs go through grid_band_samples to field_band_samples. Both
 * routes choose the frequencies with band_frequencies and settle the polarisation once, on the
 * first of them, so the whole band describes one feed. The match for --z0 is filled in last, by
 * band_inputs.
 */
#include "dish/band_input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dish/analysis.h"
#include "dish/cut_pair.h"
#include "dish/feed_input.h"
#include "farfield/field_cuts.h"
#include "farfield/field_file.h"
#include "farfield/field_limits.h"
#include "farfield/nec2_field.h"
#include "farfield/nec_output.h"
#include "farfield/openems_field.h"
#include "model/fixed_text.h"
#include "reflector/uneven_grid.h"

namespace {

// NEC-2 prints frequencies with five significant digits.
constexpr double freq_tolerance = 5e-5;

bool within(double f, double bound, int side)
{
    // With side 1 f must not lie below the bound, with side -1 not above it. The tolerance widens
    // both ends: a lower bound of 1000 MHz still takes 999.95 MHz.
    return side * (f - bound) >= -freq_tolerance * std::fabs(bound);
}

std::string frequency_list(const std::vector<double>& frequencies)
{
    std::string text;
    for (double f : frequencies)
        text += (text.empty() ? "" : ", ") + mhz_text(f) + " MHz";
    return text;
}

// One entry for each distinct frequency of the output's tables, rising. A NaN frequency is refused
// before the sort, whose ordering NaN would break.
std::vector<double> nec_frequencies(const nec_output& nec, const std::string& source)
{
    std::vector<double> frequencies;
    for (const pattern_row& row : nec.rows) {
        if (std::isnan(row.freq_mhz))
            throw feed_error(source + ": --band needs the frequency of every table, and a "
                                      "RADIATION PATTERNS table comes without one");
        frequencies.push_back(row.freq_mhz);
    }
    std::sort(frequencies.begin(), frequencies.end());
    // Tables whose frequencies differ by no more than the printed precision count as one: 1000.04
    // merges with 1000 MHz, as 0.04 is within 0.05. The list must be sorted first, as std::unique
    // compares neighbours only.
    auto same = [](double a, double b) { return std::fabs(a - b) <= freq_tolerance * b; };
    frequencies.erase(std::unique(frequencies.begin(), frequencies.end(), same),
                      frequencies.end());
    return frequencies;
}

}  // namespace

std::vector<double> band_frequencies(std::vector<double> frequencies, const band_request& band,
                                     const std::string& source)
{
    std::sort(frequencies.begin(), frequencies.end());
    // The count is of the input's frequencies before the band is applied. A band that then leaves
    // a single one of them is accepted.
    if (frequencies.size() < 2)
        throw feed_error("--band needs an input of several frequencies; " + source + " holds " +
                         (frequencies.empty() ? "none named" : "one, " + frequency_list(frequencies)));
    std::vector<double> taken;
    for (double f : frequencies)
        if ((!band.lo || within(f, *band.lo, 1)) && (!band.hi || within(f, *band.hi, -1)))
            taken.push_back(f);
    if (taken.empty())
        throw feed_error("--band " + short_text(*band.lo) + ":" + short_text(*band.hi) +
                         " holds no frequency of " + source + "; its frequencies are " +
                         frequency_list(frequencies));
    return taken;
}

std::vector<band_sample> nec_band_samples(const nec_output& nec, const std::string& source,
                                          const cut_request& request, const band_request& band)
{
    std::string error;
    // With no rows there is nothing to sweep; make_cuts is called only for the message it puts in
    // error, and its cuts are dropped.
    if (nec.rows.empty()) {
        feed_cuts none;
        make_cuts(nec, request, none, error);
        throw feed_error(source + ": " + error);
    }
    const std::vector<double> frequencies = band_frequencies(nec_frequencies(nec, source), band,
                                                             source);
    // The polarisation as a single frequency takes it, on the band's first.
    cut_request first = request;
    // two_cut_polarisation looks at one frequency, so the copied request is pinned to the band's
    // lowest. The caller's request stays as it was.
    first.freq_given = true;
    first.freq_mhz = frequencies.front();
    bool linear = true;
    polarisation pol = two_cut_polarisation(nec, first, source, linear);
    // Two cuts in one linear polarisation cannot stand for this feed, so the rows are read again
    // as a far field of all frequencies and the field route finishes the work.
    if (!linear) {
        // Not plainly linear, auto weighs every linear angle on the field.
        if (request.pol == polarisation::automatic)
            pol = polarisation::automatic;
        freq_choice all;
        all.which = freq_choice::all;
        return field_band_samples(nec2_field(nec, source, all), pol, request.linear_deg, band);
    }
    std::vector<band_sample> samples;
    for (double f : frequencies) {
        // Each frequency gets a fresh copy of the request with the polarisation already fixed, so
        // automatic choice cannot switch from one frequency to the next.
        cut_request at = request;
        at.pol = pol;
        at.freq_given = true;
        at.freq_mhz = f;
        cut_pair cuts = nec_output_cut_pair(nec, source, at);
        samples.push_back({f, resample_feed(cuts.e_plane, cuts.h_plane), pol, std::nullopt, 0.0});
    }
    return samples;
}

std::vector<band_sample> field_band_samples(const far_field& field, polarisation pol,
                                            double asked_deg, const band_request& band)
{
    std::vector<double> frequencies;
    for (const field_sample& sample : field.samples) {
        // A frequency that is NaN or infinite could be neither sorted nor compared with the band,
        // so one such sample refuses the whole field.
        if (!std::isfinite(sample.freq_mhz))
            throw feed_error("--band needs an input of several frequencies; " + field.source +
                             " names none");
        frequencies.push_back(sample.freq_mhz);
    }
    const std::vector<double> taken = band_frequencies(frequencies, band, field.source);
    // One feed across the band: the polarisation as the band's first
    // frequency takes it, a slant linear angle too.
    std::size_t first = 0;
    // Exact comparison is enough, because taken holds copies of these same values. The samples may
    // be in any order, so the lowest taken frequency need not be at index 0.
    while (first + 1 < field.samples.size() && field.samples[first].freq_mhz != taken.front())
        ++first;
    double deg = asked_deg;
    // field_polarisation turns an automatic request into a definite choice and sets deg to the
    // angle that goes with it. Both are then passed to field_feed for every sample.
    const polarisation chosen = field_polarisation(field, first, pol, asked_deg, deg);
    std::vector<band_sample> samples;
    for (std::size_t s = 0; s < field.samples.size(); ++s) {
        const double f = field.samples[s].freq_mhz;
        if (std::find(taken.begin(), taken.end(), f) == taken.end())
            continue;
        // Set anew for each sample, so what field_feed reports as taken at one frequency does not
        // become the request for the next.
        polarisation at = chosen;
        double at_deg = deg;
        feed_fields fields = field_feed(field, s, chosen, deg, at, at_deg);
        samples.push_back({f, std::move(fields), at, std::nullopt, at_deg});
    }
    // The loop above follows the field's own order, while the band's rows are promised in rising
    // frequency.
    std::sort(samples.begin(), samples.end(),
              [](const band_sample& a, const band_sample& b) { return a.freq_mhz < b.freq_mhz; });
    return samples;
}

// An uneven phi grid on even phi once for every frequency.
static std::vector<band_sample> grid_band_samples(const far_field& f, const feed_request& opts)
{
    const polarisation pol = opts.request.pol;
    if (phi_even(f))
        return field_band_samples(f, pol, opts.request.linear_deg, opts.band);
    return field_band_samples(phi_evened(f), pol, opts.request.linear_deg, opts.band);
}

std::vector<band_sample> band_inputs(const feed_request& opts)
{
    if (opts.nec_path.empty() && opts.field_path.empty())
        throw feed_error("--band needs an input of several frequencies, such as a NEC-2 output "
                         "of a frequency sweep; pattern files hold one");
    // A NEC-2 path takes precedence over a field path when both are given, and it also fixes the
    // kind without a guess from the bytes.
    const std::string& path = opts.nec_path.empty() ? opts.field_path : opts.nec_path;
    std::string bytes = file_bytes(path);
    input_kind kind = opts.nec_path.empty() ? opts.field.input : input_kind::nec2;
    if (kind == input_kind::guess)
        kind = guess_kind(bytes);
    freq_choice all;
    all.which = freq_choice::all;
    check_field_choice(opts.field, kind);
    if (kind != input_kind::nec2) {
        field_options o = field_options_of(opts);
        // A single frequency asked for in the options would leave the band only one sample, so
        // that choice is overridden on the copy.
        o.all_frequencies = true;
        o.freq_mhz.reset();
        std::vector<band_sample> samples;
        if (kind == input_kind::openems) {
            // openEMS bytes do not pass through read_field_bytes here, so their values are checked
            // explicitly before use.
            const far_field f = read_openems_field(bytes, path, all);
            check_field_values(f);
            samples = grid_band_samples(f, opts);
        } else {
            samples = grid_band_samples(read_field_bytes(std::move(bytes), path, kind, o), opts);
        }
        // These inputs get a default match with --z0; only the NEC-2 route below works one out
        // from feed points.
        if (opts.z0)
            for (band_sample& s : samples)
                s.match = feed_match();
        return samples;
    }
    nec_output nec;
    std::string error;
    if (!read_nec_text(bytes, nec, error))
        throw feed_error(path + ": " + error);
    // An output without rows takes the second branch on purpose, since nec_band_samples turns it
    // into an error that gives the reason.
    std::vector<band_sample> samples =
        !nec.rows.empty() && !principal_rows_only(nec)
            ? grid_band_samples(nec2_field(nec, path, all), opts)
            : nec_band_samples(nec, path, opts.request, opts.band);
    // Both routes leave match unset. It is worked out per frequency here from the output's feed
    // points.
    for (band_sample& s : samples)
        s.match = nec_match(nec.feed_points, opts, s.freq_mhz, path);
    return samples;
}
