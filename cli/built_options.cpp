/*
 * Reads the options that describe a dish as it is built: the feed's legs, the surface error, the
 * line impedance and the atmosphere. add_built_options registers the names with plain strings, and
 * after parsing read_built_options checks those strings and writes the results into the
 * feed_request. It stops at the first fault, returning false with a message in error. The dish,
 * the feed diameter and the noise switch must already be in the request, as the checks depend on
 * them.
 */
#include "cli/built_options.h"

#include <CLI/CLI.hpp>

#include "cli/dish_options.h"
#include "cli/lengths.h"
#include "cli/value_options.h"

const char* const built_options_help =
    "  --struts N,WIDTH[,RADIUS]  N round legs (1 to 16) of diameter WIDTH (a\n"
    "               length) holding the feed, from a hub at the feed to the dish\n"
    "               at RADIUS (default the rim): their shadows on the aperture,\n"
    "               plane and spherical wave, in the aperture efficiency and the\n"
    "               Struts column (prime focus, needs --dish)\n"
    "  --strut-phi DEG  the first leg's azimuth from the feed's E-plane\n"
    "               (default 0); the others evenly spaced\n"
    "  --hub R      the legs' hub points in the focal plane at R from the axis (a\n"
    "               length; default half of --feed-dia)\n"
    "  --surface-rms E  the surface's effective rms error (a length): Ruze's\n"
    "               factor exp(-(4 pi E / lambda)^2), the Surface column\n"
    "  --z0 OHMS    a NEC-2 output's source on a line of OHMS: the VSWR, the\n"
    "               mismatch efficiency 1 - |Gamma|^2 and the radiation\n"
    "               efficiency from the power budget (VSWR, Match, Ohmic)\n"
    "               The gain (and G/T) is of the total efficiency: aperture x\n"
    "               surface x match x ohmic\n"
    "  --tau T      with --noise: the zenith opacity of the atmosphere, nepers\n"
    "               (default 0: none)\n"
    "  --t-atm K    with --tau: the atmosphere's mean temperature (default 275)\n";

namespace {

// Fills s step by step, so after a refusal it may be half set; read_built_options then drops its
// local copy.
bool read_struts(const std::string& text, strut_lengths& s, std::string& error)
{
    const std::string refusal =
        "--struts takes N,WIDTH[,RADIUS]: 1 to 16 legs, their diameter and the radius of "
        "their feet on the dish, lengths above 0, not '" + text + "'";
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        std::string::size_type comma = text.find(',', from);
        // npos as the count takes the rest of the text. "4,W" gives two parts, and "4,,R" three
        // with an empty one in the middle.
        parts.push_back(text.substr(from, comma == std::string::npos ? comma : comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    double n = 0;
    // The number of parts is tested first, as parts[1] is read below. The count is read as a
    // double so that 4.5 can be told from 4 and refused, and its range is checked before the cast
    // to int.
    if (parts.size() < 2 || parts.size() > 3 || !read_number(parts[0], n) || n != std::floor(n) ||
        n < 1 || n > 16) {
        error = refusal;
        return false;
    }
    s.count = static_cast<int>(n);
    std::string why;
    // The reason left in why is not passed on; a bad length gets the same message on the whole
    // form as a bad count.
    if (!read_length(parts[1], s.width, why) || !(s.width.number > 0)) {
        error = refusal;
        return false;
    }
    if (parts.size() == 3) {
        length_value r;
        if (!read_length(parts[2], r, why) || !(r.number > 0)) {
            error = refusal;
            return false;
        }
        // Without a third part s.radius keeps its initial state, for which the help names the rim.
        s.radius = r;
    }
    return true;
}

// An option not given counts as success and leaves value alone, so a default already there stands.
// zero tells whether 0 is allowed, and the negated test refuses NaN as well. value is written
// last, so a refused text does not change it.
bool read_positive(const CLI::App& app, const char* name, const std::string& text, bool zero,
                   const char* what, double& value, std::string& error)
{
    if (!option_given(app, name))
        return true;
    if (!value_present(app, name, text, what, error))
        return false;
    double v = 0;
    if (!read_number(text, v) || !(zero ? v >= 0 : v > 0)) {
        error = std::string(name) + " takes " + what + ", not '" + text + "'";
        return false;
    }
    value = v;
    return true;
}

}  // namespace

// --tau and --t-atm do not count here, as they are kept with the noise settings.
bool as_built_asked(const feed_request& opts)
{
    return opts.lengths.struts || opts.lengths.surface_rms || opts.z0;
}

// read_built_options asks for these options by the same spelling, so a renamed one must change in
// both places.
void add_built_options(CLI::App& app, built_option_text& text)
{
    add_value_option(app, "--struts", text.struts);
    add_value_option(app, "--strut-phi", text.strut_phi);
    add_value_option(app, "--hub", text.hub);
    add_value_option(app, "--surface-rms", text.surface_rms);
    add_value_option(app, "--z0", text.z0);
    add_value_option(app, "--tau", text.tau);
    add_value_option(app, "--t-atm", text.t_atm);
}

bool read_built_options(const CLI::App& app, const built_option_text& text, feed_request& opts,
                        std::string& error)
{
    const bool struts = option_given(app, "--struts");
    // Without --struts the block below is skipped and these two would be dropped without a word,
    // so they are refused here.
    for (const char* name : {"--strut-phi", "--hub"}) {
        if (option_given(app, name) && !struts) {
            error = std::string(name) + " goes with --struts";
            return false;
        }
    }
    if (struts) {
        if (!value_present(app, "--struts", text.struts, "N,WIDTH[,RADIUS]", error))
            return false;
        // Built as a local and stored in opts after the last check on the legs, so a refused set
        // leaves opts.lengths.struts as it was.
        strut_lengths s;
        if (!read_struts(text.struts, s, error))
            return false;
        if (option_given(app, "--strut-phi")) {
            if (!value_present(app, "--strut-phi", text.strut_phi, "an angle in degrees", error))
                return false;
            if (!read_number(text.strut_phi, s.phi_deg)) {
                error = "--strut-phi takes an angle in degrees, not '" + text.strut_phi + "'";
                return false;
            }
        }
        if (!read_length_option(app, "--hub", text.hub, "a radius", true, s.hub, error))
            return false;
        if (!opts.lengths.dish) {
            error = "--struts needs --dish";
            return false;
        }
        // The help gives half the feed's diameter as the default hub radius, so one of the two has
        // to be there.
        if (!s.hub && !opts.lengths.feed_dia) {
            error = "the legs' hub radius needs --hub or --feed-dia";
            return false;
        }
        opts.lengths.struts = s;
    }
    if (!read_length_option(app, "--surface-rms", text.surface_rms, "an rms error", false,
                            opts.lengths.surface_rms, error))
        return false;
    // The value is already in opts when its sign is tested, so a caller that gets false must not
    // go on with the request.
    if (opts.lengths.surface_rms && !(opts.lengths.surface_rms->number >= 0)) {
        error = "--surface-rms takes an rms error of 0 or more, not '" + text.surface_rms + "'";
        return false;
    }
    double z0 = 0;
    if (!read_positive(app, "--z0", text.z0, false, "a line impedance in ohms above 0", z0, error))
        return false;
    // Set just when the option was given: as_built_asked goes by its presence, and the 0 that z0
    // starts from is no impedance.
    if (option_given(app, "--z0"))
        opts.z0 = z0;
    for (const char* name : {"--tau", "--t-atm"}) {
        if (option_given(app, name) && !opts.noise.on) {
            error = std::string(name) + " goes with --noise";
            return false;
        }
    }
    // Both write straight into the noise temperatures, where an option left out keeps the value
    // already there. The || stops at the first refusal, so its message is not overwritten.
    if (!read_positive(app, "--tau", text.tau, true, "a zenith opacity of 0 nepers or more",
                       opts.noise.temperatures.tau, error) ||
        !read_positive(app, "--t-atm", text.t_atm, true, "a temperature of 0 kelvin or more",
                       opts.noise.temperatures.t_atm, error))
        return false;
    return true;
}
