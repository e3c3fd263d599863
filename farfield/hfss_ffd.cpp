/*
 * Reads a far-field data file whose two angle lines hold for all its frequency blocks. hfss_text
 * tests the head of a text with the same line parsers that read_hfss_ffd then uses in earnest. The
 * reader steps through the blocks by line count, parses the samples of the chosen frequencies
 * only, and gathers each into a grid; the first grid gives the angles and later ones add just
 * their sample.
 */
#include "farfield/hfss_ffd.h"

#include <cmath>

#include "farfield/field_grid.h"
#include "farfield/solver_numbers.h"
#include "model/fixed_text.h"

constexpr double hfss_angle_tolerance = 1e-6;
// Frequencies closer than this, relatively, are one.
constexpr double hfss_freq_relative = 1e-9;
// More frequencies than this are no file HFSS writes.
constexpr long max_hfss_frequencies = 100000;

namespace {

// Evenly spaced angles in degrees, count of them with both ends included.
struct angle_range {
    double start, stop;
    long count;
};

bool range_of(std::string_view line, angle_range& r)
{
    // The count is checked as a whole number within range while still a double, so the cast to
    // long is exact. A single value must have equal ends: "0 180 181" and "90 90 1" pass, "0 90 1"
    // does not.
    std::vector<double> v;
    if (!solver_numbers(line, v) || v.size() != 3 || v[2] != std::floor(v[2]) || v[2] < 1 ||
        v[2] > static_cast<double>(max_theta_values))
        return false;
    r = {v[0], v[1], static_cast<long>(v[2])};
    return std::fabs(r.start) <= 360 && std::fabs(r.stop) <= 360 && (r.count > 1 || r.start == r.stop);
}

// Each angle comes from its index, so rounding does not add up along the range: for "0 180 181",
// index 90 gives 0 + 180 * 90 / 180 = 90. A count of 1 is apart, as it would divide by zero.
double angle_at(const angle_range& r, long i)
{
    return r.count == 1 ? r.start
                        : r.start + (r.stop - r.start) * static_cast<double>(i) /
                                        static_cast<double>(r.count - 1);
}

// "Word N": the number after the word, false when the line is not so.
bool word_number(std::string_view line, const char* word, double& value)
{
    // A blank must follow the word, so "Frequencies5" is refused.
    const std::string_view t = trimmed(line);
    const std::string w = word;
    if (t.compare(0, w.size(), w) != 0 || t.size() == w.size() ||
        (t[w.size()] != ' ' && t[w.size()] != '\t'))
        return false;
    return solver_number(trimmed(t.substr(w.size())), value);
}

std::string mhz_text(double hz) { return short_text(hz / 1e6) + " MHz"; }

}  // namespace

bool hfss_text(const std::string& text)
{
    // The first 512 bytes are enough for the three head lines and spare splitting a large text; a
    // head that runs past them is not recognised.
    const std::vector<std::string_view> lines = line_views(std::string_view(text).substr(0, 512));
    angle_range r;
    double n = 0;
    return lines.size() >= 3 && range_of(lines[0], r) && range_of(lines[1], r) &&
           word_number(lines[2], "Frequencies", n);
}

far_field read_hfss_ffd(const std::string& text, const std::string& source,
                        const freq_choice& choice, time_sign sign)
{
    const std::vector<std::string_view> lines = line_views(text);
    angle_range theta, phi;
    if (lines.size() < 1 || !range_of(lines[0], theta))
        refuse_line(source, 0, "not \"THETA_START THETA_STOP N_THETA\"");
    if (lines.size() < 2 || !range_of(lines[1], phi))
        refuse_line(source, 1, "not \"PHI_START PHI_STOP N_PHI\"");
    double count = 0;
    if (lines.size() < 3 || !word_number(lines[2], "Frequencies", count) ||
        count != std::floor(count) || count < 1 || count > max_hfss_frequencies)
        refuse_line(
            source, 2,
            "not \"Frequencies N\" of a count from 1 to " + std::to_string(max_hfss_frequencies));
    const std::size_t per = static_cast<std::size_t>(theta.count) * static_cast<std::size_t>(phi.count);
    far_field f;
    std::size_t i = 3;
    std::vector<double> v;
    double last_hz = 0;
    for (long n = 0; n < static_cast<long>(count); ++n) {
        double hz = 0;
        if (i >= lines.size())
            throw field_error(source + ": the file ends after " + std::to_string(n) + " of its " +
                              short_text(count) + " frequencies");
        // Written as !(hz > 0) so that a NaN would fail too.
        if (!word_number(lines[i], "Frequency", hz) || !(hz > 0))
            refuse_line(source, i, "not \"Frequency HZ\" of a frequency above 0");
        // Rising order rules out duplicates and leaves the samples in rising order without a sort.
        if (n > 0 && !(hz > last_hz && !same_frequency(hz, last_hz, hfss_freq_relative)))
            refuse_line(
                source, i,
                "the frequency " + mhz_text(hz) + " does not rise from " + mhz_text(last_hz));
        last_hz = hz;
        const std::size_t first = ++i;
        // i counts lines from 0 and now stands on the first sample line, so as a number from 1 it
        // names the frequency's own line in the message. It is at most lines.size(), so the
        // subtraction cannot wrap.
        if (lines.size() - i < per)
            throw field_error(source + ": the file ends after " + std::to_string(lines.size() - i) +
                              " of the " + std::to_string(per) + " samples at " + mhz_text(hz) +
                              " (line " + std::to_string(i) + ")");
        // Moved on before the choice is tested, so that a skipped block still leaves i at the next
        // frequency line.
        i += per;
        const double mhz = hz / 1e6;
        if (choice.which == freq_choice::given && !same_frequency(mhz, choice.mhz, 1e-6))
            continue;
        // The loop goes on after the first frequency, so the later blocks still have their
        // frequency lines and lengths checked, though not their samples.
        if (choice.which == freq_choice::first && !f.samples.empty())
            continue;
        field_values points;
        points.reserve(per);
        for (std::size_t k = 0; k < per; ++k) {
            const std::size_t at = first + k;
            if (!solver_numbers(lines[at], v) || v.size() != 4)
                refuse_line(source, at, "not 4 numbers, Re and Im of E_theta and of E_phi");
            // Phi runs fastest: with 73 phi values, k = 150 is theta index 150 / 73 = 2 and phi
            // index 150 % 73 = 4.
            double t = angle_at(theta, static_cast<long>(k / static_cast<std::size_t>(phi.count)));
            double p = angle_at(phi, static_cast<long>(k % static_cast<std::size_t>(phi.count)));
            std::complex<double> et(v[0], v[1]), ep(v[2], v[3]);
            // Theta -30 at phi 0 is the direction theta 30, phi 180, where the unit vectors of
            // theta and phi both point the opposite way; the same field therefore has both
            // components negated.
            if (fold_beyond_pole(t, p, hfss_angle_tolerance)) {
                et = -et;
                ep = -ep;
            }
            points.push_back(t, p, et, ep, at + 1);
        }
        far_field one = grid_of(std::move(points), source + " at " + mhz_text(hz),
                                {hfss_angle_tolerance, true, false, false}, mhz);
        if (f.samples.empty())
            f = std::move(one);
        else
            f.samples.push_back(std::move(one.samples.front()));
    }
    // Reached only for a given frequency, as the other choices keep at least the first block;
    // hence the message can name choice.mhz.
    if (f.samples.empty())
        throw field_error(source + ": no frequency " + short_text(choice.mhz) + " MHz in the file");
    // Replaces the name with the frequency added that grid_of was given for its messages.
    f.source = source;
    f.kind = field_kind::hfss;
    f.convention = sign;
    f.origin = "the origin of HFSS's far-field setup";
    return f;
}
