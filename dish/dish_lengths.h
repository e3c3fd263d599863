#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dish/lengths.h"
#include "reflector/efficiency.h"

// The legs as --struts, --strut-phi and --hub give them.
struct strut_lengths {
    int count = 0;
    length_value width;
    std::optional<length_value> radius;  // none: the rim
    std::optional<length_value> hub;     // none: the feed's radius
    double phi_deg = 0;
};

// The dish's lengths as the options give them.
struct dish_lengths {
    std::optional<length_value> dish;
    std::optional<length_value> feed_dia;
    std::optional<length_value> shift;
    std::optional<length_value> focal;
    std::optional<strut_lengths> struts;
    std::optional<length_value> surface_rms;
};

// The dish in wavelengths at the frequency. feed_error when a physical
// length has no frequency to go with, the feed is not smaller than the
// dish, or the legs do not fit it.
dish_setup dish_at(const dish_lengths& lengths, std::optional<double> freq_mhz);

// feed_error when a feed position, what (as typed, or said), of wl
// wavelengths at the frequency lies beyond the positions feedeff takes.
void check_feed_position(const std::string& what, double wl, double freq_mhz);

// The f/D that --focal gives with --dish, at the frequency; none
// without --focal.
std::optional<double> focal_f_over_d(const dish_lengths& lengths, std::optional<double> freq_mhz);

// One length in wavelengths at the frequency; feed_error, naming the
// option, when a physical length has no frequency or is too large.
double length_in_wavelengths(const length_value& v, const char* option,
                             std::optional<double> freq_mhz);

// A length of another option, for the note below: --clearance, each of
// --measured's three.
struct named_length {
    const char* option;
    length_value value;
};

// A note for a bare number (wavelengths) beside a physical --dish, such as
// --focal 1.1 meant as metres, or for a bare --dish beside a physical
// length, such as --dish 3 meant as metres; without --dish, for a bare
// number beside the first physical length, such as --measured
// 80cm,88cm,6.5; "" when every length agrees. more: lengths of other
// options, after the dish's own.
std::string bare_length_note(const dish_lengths& lengths,
                             const std::vector<named_length>& more = {});
