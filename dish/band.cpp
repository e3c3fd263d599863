/*
 * Works out how one physical dish performs across a band of frequencies. Lengths stay in metres or
 * as typed until each frequency turns them into its own wavelengths. A first pass rates every
 * sample alone with no shift, then one feed position in metres is taken from --shift or searched
 * for. A second pass rates every sample at that position, and its rows feed the band's summaries.
 */
#include "dish/band.h"

#include <algorithm>
#include <string>

#include "model/number_text.h"
#include "reflector/band_position.h"

namespace {

band_summary summary_of(const std::vector<double>& values)
{
    // Starts from the first value, so the list must not be empty. Values 2 and 4 give min 2, mean
    // 1 + 2 = 3 and max 4.
    band_summary s{values.front(), 0.0, values.front()};
    for (double v : values) {
        s.min = std::min(s.min, v);
        s.max = std::max(s.max, v);
        s.mean += v / static_cast<double>(values.size());
    }
    return s;
}

// feed_error when the band's position lies too far from the reference
// point at one of its frequencies.
void check_band_position(const band_analysis& b, const dish_lengths& lengths,
                         const std::vector<band_member>& members,
                         const std::vector<band_sample>& samples)
{
    const std::string what = b.position_given ? "--shift " + lengths.shift->text
                                              : "the band's best feed position, " +
                                                    number_text(b.position_m * 1000) + " mm,";
    // One position in metres is more wavelengths at a higher frequency: 0.5 m is 5 wavelengths
    // where the wavelength is 0.1 m, but 10 where it is 0.05 m. So each frequency is checked.
    for (std::size_t i = 0; i < members.size(); ++i)
        check_feed_position(what, b.position_m * members[i].per_unit, samples[i].freq_mhz);
}

}  // namespace

band_analysis analyse_band(const std::vector<band_sample>& samples, const dish_lengths& lengths,
                           const std::vector<double>& f_over_d)
{
    band_analysis b{};
    if (!samples.empty()) {
        b.pol = samples.front().pol;
        b.linear_deg = samples.front().linear_deg;
    }
    b.dish_m = metres_of(*lengths.dish);
    // A focal length of 1.2 m on a 3 m dish gives 0.4. Without --focal, f_over_d must hold a
    // value.
    b.f_over_d = lengths.focal ? metres_of(*lengths.focal) / b.dish_m : f_over_d.front();
    b.focal_m = b.f_over_d * b.dish_m;
    if (lengths.feed_dia)
        b.feed_dia_m = metres_of(*lengths.feed_dia);
    const double half_angle = half_angle_of(b.f_over_d);

    // The shift is removed so that the first pass finds each frequency's own phase centre rather
    // than the imposed position.
    dish_lengths unshifted = lengths;
    unshifted.shift.reset();
    std::vector<band_member> members;
    std::vector<efficiency_row> own;
    for (const band_sample& s : samples) {
        if (const std::optional<off_axis_peak> peak = off_axis_peak_of(s.fields))
            b.off_axis.push_back({s.freq_mhz, *peak});
        dish_setup dish = dish_at(unshifted, s.freq_mhz);
        dish.match = s.match;
        own.push_back(efficiency_at(s.fields, half_angle, dish));
        double per_metre = 1 / wavelength_m(s.freq_mhz);
        // Holds a pointer into samples, which must stay in place while members is used.
        members.push_back({&s.fields, half_angle, dish, per_metre, own.back().phase_center / per_metre});
    }
    b.position_given = lengths.shift.has_value();
    b.position_m = b.position_given ? metres_of(*lengths.shift)
                                    : best_band_position(members, band_position_tolerance);
    check_band_position(b, lengths, members, samples);

    std::vector<double> aperture, gain;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        dish_setup dish = members[i].dish;
        dish.shift = b.position_m * members[i].per_unit;
        band_row r{efficiency_at(samples[i].fields, half_angle, dish),
                   own[i].phase_center / members[i].per_unit * 1000, own[i].aperture};
        r.row.frequency_mhz = samples[i].freq_mhz;
        aperture.push_back(r.row.aperture);
        if (r.row.gain_dbi)
            gain.push_back(*r.row.gain_dbi);
        b.rows.push_back(r);
    }
    b.aperture = summary_of(aperture);
    // Summed up only when every row has a gain, so the mean never covers just part of the band.
    if (gain.size() == aperture.size())
        b.gain_dbi = summary_of(gain);
    return b;
}
