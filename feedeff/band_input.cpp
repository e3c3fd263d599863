/*
 * Turns a NEC-2 output of several frequencies into one set of resampled feed fields per frequency
 * of the requested band. The file's frequencies are collected, sorted and merged within the print
 * tolerance, then narrowed to the band. For each one left, a cut pair is taken from the same
 * output at that frequency. Input that cannot serve ends in a feed_error.
 */
#include "feedeff/band_input.h"

#include <algorithm>
#include <cmath>

#include "farfield/nec_output.h"
#include "feedeff/cut_pair.h"
#include "model/fixed_text.h"

namespace {

// NEC-2 prints frequencies with five significant digits.
constexpr double freq_tolerance = 5e-5;

bool within(double f, double bound, int side)
{
    // Side is 1 for a lower bound and -1 for an upper one. With a lower bound of 300 the slack is
    // 0.015, so 299.99 is still inside and 299.9 is not.
    return side * (f - bound) >= -freq_tolerance * std::fabs(bound);
}

std::string frequency_list(const std::vector<double>& frequencies)
{
    std::string text;
    for (double f : frequencies)
        text += (text.empty() ? "" : ", ") + short_text(f) + " MHz";
    return text;
}

std::vector<double> nec_frequencies(const nec_output& nec, const std::string& source)
{
    std::vector<double> frequencies;
    for (const pattern_row& row : nec.rows) {
        // A NaN has to be stopped here, as it would break the ordering that the sort needs.
        if (std::isnan(row.freq_mhz))
            throw feed_error(source + ": --band needs the frequency of every table, and a "
                                      "RADIATION PATTERNS table comes without one");
        frequencies.push_back(row.freq_mhz);
    }
    std::sort(frequencies.begin(), frequencies.end());
    auto same = [](double a, double b) { return std::fabs(a - b) <= freq_tolerance * b; };
    // unique merges only neighbours, hence the sort before it. Each value is compared with the
    // first one kept: 300 and 300.01 become 300, but a chain of small steps does not merge into
    // one.
    frequencies.erase(std::unique(frequencies.begin(), frequencies.end(), same),
                      frequencies.end());
    return frequencies;
}

}  // namespace

std::vector<double> band_frequencies(std::vector<double> frequencies, const band_request& band,
                                     const std::string& source)
{
    std::sort(frequencies.begin(), frequencies.end());
    // Counted before the band is applied, so a band that leaves a single frequency is still
    // accepted.
    if (frequencies.size() < 2)
        throw feed_error("--band needs an input of several frequencies; " + source + " holds " +
                         (frequencies.empty() ? "none named" : "one, " + frequency_list(frequencies)));
    std::vector<double> taken;
    for (double f : frequencies)
        if ((!band.lo || within(f, *band.lo, 1)) && (!band.hi || within(f, *band.hi, -1)))
            taken.push_back(f);
    // Without bounds every frequency is taken, so an empty result means that a bound was given.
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
    if (nec.rows.empty()) {
        feed_cuts none;
        // Called only for the message it puts in error; the cuts are dropped.
        make_cuts(nec, request, none, error);
        throw feed_error(source + ": " + error);
    }
    std::vector<band_sample> samples;
    for (double f : band_frequencies(nec_frequencies(nec, source), band, source)) {
        // A copy, so that each frequency replaces whatever the request named while its other
        // settings are kept.
        cut_request at = request;
        at.freq_given = true;
        at.freq_mhz = f;
        cut_pair cuts = nec_output_cut_pair(nec, source, at);
        samples.push_back({f, resample_feed(cuts.e_plane, cuts.h_plane)});
    }
    return samples;
}

std::vector<band_sample> band_inputs(const feedeff_options& opts)
{
    if (opts.nec_path.empty())
        throw feed_error("--band needs an input of several frequencies, such as a NEC-2 output "
                         "of a frequency sweep; pattern files hold one");
    nec_output nec;
    std::string error;
    if (!read_nec_file(opts.nec_path, nec, error))
        throw feed_error(opts.nec_path + ": " + error);
    return nec_band_samples(nec, opts.nec_path, opts.request, opts.band);
}
