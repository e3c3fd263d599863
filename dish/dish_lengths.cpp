/*
 * Converts the dish's lengths, typed with a unit or in wavelengths, to wavelengths at a frequency
 * and refuses sets that do not fit together. Every conversion goes through in_wavelengths, which
 * checks for a missing frequency and for size, so the geometry checks in dish_at and struts_at
 * work on bounded numbers. Separately, bare_length_note looks at the typed text and words a note
 * where a number without a unit may have been meant as a physical length.
 */
#include "dish/dish_lengths.h"

#include <cmath>
#include <string>

#include "farfield/plane_cut.h"
#include "model/constants.h"
#include "model/fixed_text.h"
#include "model/number_text.h"

namespace {

// "1e308 wavelengths" as typed, or "3e300m (1e+301 wavelengths)".
std::string dish_text(const length_value& v, double wavelengths)
{
    if (is_physical(v))
        return v.text + " (" + number_text(wavelengths) + " wavelengths)";
    const std::string& t = v.text;
    // The size test comes first because t.size() - 2 would wrap round for a shorter text. "12wl"
    // becomes "12 wavelengths", as does a plain "12".
    const bool wl = t.size() >= 2 && t.compare(t.size() - 2, 2, "wl") == 0;
    return (wl ? t.substr(0, t.size() - 2) : t) + " wavelengths";
}

// Empty only when v is empty; a length that is set either gives a value or throws. Callers rely on
// this when they dereference the result for a length they know is there.
std::optional<double> in_wavelengths(const std::optional<length_value>& v, const char* option,
                                     std::optional<double> freq_mhz)
{
    if (!v)
        return std::nullopt;
    if (is_physical(*v) && !freq_mhz)
        throw feed_error(std::string(option) + " " + v->text +
                         " is a length that needs the frequency, and the input names none; "
                         "give it with --freq MHZ");
    // The 0.0 stands in only for a length already in wavelengths, since a physical one without a
    // frequency has thrown above.
    double wavelengths = wavelengths_of(*v, freq_mhz.value_or(0.0));
    // The magnitude is tested, so a negative shift passes. NaN fails the comparison and falls
    // through to the errors.
    if (std::fabs(wavelengths) <= max_length_wavelengths)
        return wavelengths;
    if (std::string(option) == "--dish")
        throw feed_error("the dish of " + dish_text(*v, wavelengths) +
                         " is too large to compute its gain (the most is " +
                         short_text(max_length_wavelengths) + " wavelengths)");
    throw feed_error(std::string(option) + " " + v->text + " is too large (the most is " +
                     short_text(max_length_wavelengths) + " wavelengths)");
}

// The legs in wavelengths; feed_error when they do not fit the dish.
strut_setup struts_at(const strut_lengths& s, const dish_setup& d, const dish_lengths& lengths,
                      std::optional<double> freq_mhz)
{
    if (!d.dish)
        throw feed_error("--struts needs --dish");
    strut_setup out;
    out.count = s.count;
    out.phi_deg = s.phi_deg;
    out.width = *in_wavelengths(s.width, "--struts", freq_mhz);
    // Half the diameter: a dish of 20 wavelengths has its rim at 10, and the legs must be narrower
    // than that.
    const double rim = *d.dish / 2;
    if (!(out.width < rim))
        throw feed_error("the legs' width " + s.width.text + " is not smaller than the dish radius");
    out.foot_radius = s.radius ? *in_wavelengths(s.radius, "--struts", freq_mhz) : rim;
    // A radius typed in another unit than the dish may come out a rounding error above the rim.
    // That much is let through here, and the fmin below brings it back to the rim, so foot_radius
    // never exceeds it.
    if (!(out.foot_radius > 0 && out.foot_radius <= rim * (1 + 1e-12)))
        throw feed_error("the legs' radius " + s.radius->text + " is not within the dish radius");
    out.foot_radius = std::fmin(out.foot_radius, rim);
    // --hub wins over the feed's diameter. Without it, a feed 1.2 wavelengths across gives a hub
    // radius of 0.6.
    if (s.hub)
        out.hub_radius = *in_wavelengths(s.hub, "--hub", freq_mhz);
    else if (d.feed_dia)
        out.hub_radius = *d.feed_dia / 2;
    else
        throw feed_error("the legs' hub radius needs --hub or --feed-dia");
    const std::string hub_text = s.hub ? "--hub " + s.hub->text
                                       : "the hub radius (half of --feed-dia " +
                                             lengths.feed_dia->text + ")";
    // Legs 1 wavelength wide need a hub radius above 0.5. Equality is refused too.
    if (!(out.hub_radius > out.width / 2))
        throw feed_error(hub_text + " is not above half the legs' width " + s.width.text +
                         ": the leg would cover the focus");
    if (!(out.hub_radius < out.foot_radius))
        throw feed_error(hub_text + " is not below the legs' radius");
    return out;
}

}  // namespace

dish_setup dish_at(const dish_lengths& lengths, std::optional<double> freq_mhz)
{
    dish_setup d;
    // The dish and feed diameters are set before the legs, because struts_at reads both from d.
    d.dish = in_wavelengths(lengths.dish, "--dish", freq_mhz);
    d.feed_dia = in_wavelengths(lengths.feed_dia, "--feed-dia", freq_mhz);
    d.shift = in_wavelengths(lengths.shift, "--shift", freq_mhz);
    // Only a shift typed as a physical length is held to this limit here. Its frequency is known
    // to be there, or in_wavelengths would have thrown one line earlier.
    if (d.shift && is_physical(*lengths.shift))
        check_feed_position("--shift " + lengths.shift->text, *d.shift, *freq_mhz);
    // Called for its errors alone: the result is dropped, as dish_setup gets no focal length here
    // and focal_f_over_d works out the ratio.
    in_wavelengths(lengths.focal, "--focal", freq_mhz);
    if (d.dish && d.feed_dia && !(*d.feed_dia < *d.dish))
        throw feed_error("--feed-dia " + lengths.feed_dia->text + " is not smaller than --dish " +
                         lengths.dish->text);
    if (lengths.struts)
        d.struts = struts_at(*lengths.struts, d, lengths, freq_mhz);
    d.surface_rms = in_wavelengths(lengths.surface_rms, "--surface-rms", freq_mhz);
    return d;
}

void check_feed_position(const std::string& what, double wl, double freq_mhz)
{
    // Holds on either side of the reference point. Written as a negated comparison so that NaN is
    // refused as well.
    if (!(std::fabs(wl) <= max_feed_position))
        throw feed_error(what + " is " + number_text(wl) + " wavelengths at " +
                         mhz_text(freq_mhz) + " MHz, not within " +
                         short_text(max_feed_position) + " wavelengths of the reference point");
}

std::optional<double> focal_f_over_d(const dish_lengths& lengths, std::optional<double> freq_mhz)
{
    if (!lengths.focal || !lengths.dish)
        return std::nullopt;
    // Both lengths are converted before dividing, so their units may differ: with a 0.1 m
    // wavelength, a focal length of 1.2 m is 12 wavelengths, and a dish of 30 wavelengths gives
    // 0.4.
    double focal = *in_wavelengths(lengths.focal, "--focal", freq_mhz);
    double dish = *in_wavelengths(lengths.dish, "--dish", freq_mhz);
    return focal / dish;
}

double length_in_wavelengths(const length_value& v, const char* option,
                             std::optional<double> freq_mhz)
{
    // The optional made from v is never empty, so the dereference holds.
    return *in_wavelengths(v, option, freq_mhz);
}

// A number typed without a unit, not "0.1wl".
static bool bare(const length_value& v)
{
    const std::string& t = v.text;
    // "3" is bare; "3wl" and "3m" are not, as each states its unit.
    return !is_physical(v) && !(t.size() >= 2 && t.compare(t.size() - 2, 2, "wl") == 0);
}

// "--option text" of each length but the dish's diameter that is which,
// between sep.
static std::string lengths_that(const std::vector<named_length>& others,
                                bool (*which)(const length_value&), const char* sep)
{
    std::string named;
    for (const named_length& v : others)
        if (which(v.value))
            named += std::string(named.empty() ? "" : sep) + v.option + " " + v.value.text;
    return named;
}

// Returns an empty string when there is nothing to say. A note needs a mix of bare and physical
// lengths, except for a small bare dish, which gets one without any physical length beside it.
std::string bare_length_note(const dish_lengths& lengths, const std::vector<named_length>& more)
{
    std::vector<named_length> others;
    const std::pair<const char*, const std::optional<length_value>*> own[] = {
        {"--feed-dia", &lengths.feed_dia}, {"--focal", &lengths.focal}, {"--shift", &lengths.shift}};
    for (const auto& [name, v] : own)
        if (*v)
            others.push_back({name, **v});
    if (lengths.struts) {
        others.push_back({"--struts", lengths.struts->width});
        if (lengths.struts->radius)
            others.push_back({"--struts", *lengths.struts->radius});
        if (lengths.struts->hub)
            others.push_back({"--hub", *lengths.struts->hub});
    }
    if (lengths.surface_rms)
        others.push_back({"--surface-rms", *lengths.surface_rms});
    // The caller's further lengths go last, so without a dish the note names one of them as the
    // physical length only if none of the dish's own is physical.
    others.insert(others.end(), more.begin(), more.end());
    if (!lengths.dish) {
        // Beside the first physical length of the others.
        for (const named_length& v : others) {
            // The loop only looks for the first physical length. Once it is found the function
            // returns, with or without a note; if there is none, all are in wavelengths and agree.
            if (!is_physical(v.value))
                continue;
            const std::string note = lengths_that(others, bare, "; ");
            if (note.empty())
                return "";
            return "note: " + note + " without a unit is taken in wavelengths, beside " +
                   v.option + " " + v.value.text +
                   " (give it a unit such as m or mm if that is meant)";
        }
        return "";
    }
    if (bare(*lengths.dish)) {
        // The other way round: --dish 3 meant as metres beside --feed-dia 90mm.
        const std::string physical = lengths_that(others, is_physical, ", ");
        // Nothing here has a physical unit to contrast with, so size is the only hint: a bare dish
        // below small_dish may have been meant in metres.
        if (physical.empty() && lengths.dish->number < small_dish)
            return "note: --dish " + lengths.dish->text +
                   " without a unit is taken in wavelengths, a dish " + lengths.dish->text +
                   (lengths.dish->number == 1 ? " wavelength" : " wavelengths") +
                   " across (give it a unit such as m if that is meant, or write " +
                   lengths.dish->text + "wl)";
        if (physical.empty())
            return "";
        return "note: --dish " + lengths.dish->text +
               " without a unit is taken in wavelengths, beside " + physical +
               " (give it a unit such as m if that is meant)";
    }
    // A dish typed with "wl" states its unit, so no note is made whatever the other lengths are.
    if (!is_physical(*lengths.dish))
        return "";
    // The dish is physical from here on, so the bare lengths among the others are the ones that
    // stand out.
    const std::string note = lengths_that(others, bare, "; ");
    if (note.empty())
        return "";
    return "note: " + note + " without a unit is taken in wavelengths, beside --dish " +
           lengths.dish->text + " (give it a unit such as m or mm if that is meant)";
}
