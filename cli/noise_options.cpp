/*
 * Registers the noise options, turns their typed text into a noise_setup and checks that setup
 * against the rest of the request. read_noise_options asks the app which options were given, so
 * the command line has to be parsed first. noise_fits comes last, once the dish and the band are
 * known. An option that was not given leaves the default of noise_setup in place.
 */
#include "cli/noise_options.h"

#include <CLI/CLI.hpp>

#include <cmath>

#include "cli/value_options.h"
#include "model/constants.h"
#include "model/fixed_text.h"

const char* const noise_options_help =
    "  --noise      also the antenna temperature and G/T of the dish looking at\n"
    "               each elevation above a flat horizon (needs --dish or\n"
    "               --offset); with\n"
    "               --plot FILE.eps also the page FILE-noise.eps\n"
    "  --elevation LIST  elevations in degrees, 0 to 90, comma-separated\n"
    "               (default 5,10,20,30,45,60,90)\n"
    "  --t-ground K ground temperature in kelvin (default 290)\n"
    "  --t-sky K    sky temperature in kelvin (default 5)\n"
    "  --t-rx K     receiver noise temperature in kelvin (default 0)\n"
    "  --feed-roll DEG  the feed turned about its axis from its E-plane in the\n"
    "               vertical plane through the beam (default 0)\n";

namespace {

// The options refused without --noise; a new one that depends on the flag belongs in this list as
// well.
const char* const noise_names[] = {"--elevation", "--t-ground", "--t-sky", "--t-rx",
                                   "--feed-roll"};

// Writes value only after both range checks pass, so a default survives when the option is not
// given or is refused.
bool read_temperature(const CLI::App& app, const char* name, const std::string& text,
                      double& value, std::string& error)
{
    if (!option_given(app, name))
        return true;
    double v = 0.0;
    if (!read_number(text, v) || !(v >= 0.0)) {
        error = std::string(name) + " takes a temperature of 0 kelvin or more, not '" + text + "'";
        return false;
    }
    if (!(v <= max_temperature)) {
        error = std::string(name) + " takes a temperature of at most " +
                short_text(max_temperature) + " kelvin, not '" + text + "'";
        return false;
    }
    value = v;
    return true;
}

// Splits at the commas and keeps order and duplicates as typed. An empty item is no number, so
// "5,,10" and "5,10," are refused whole. After a failure the list may still hold the items read
// before the bad one.
bool read_elevations(const std::string& text, std::vector<double>& list, std::string& error)
{
    list.clear();
    std::string::size_type from = 0;
    for (;;) {
        std::string::size_type comma = text.find(',', from);
        // Without a further comma the length passed is npos, which takes the rest of the text as
        // the last item.
        std::string item = text.substr(from, comma == std::string::npos ? comma : comma - from);
        double v = 0.0;
        if (!read_number(item, v) || !(v >= 0.0 && v <= 90.0)) {
            error = "--elevation takes elevations of 0 to 90 degrees, separated by commas, "
                    "not '" + text + "'";
            return false;
        }
        list.push_back(v);
        if (comma == std::string::npos)
            return true;
        from = comma + 1;
    }
}

}  // namespace

void add_noise_options(CLI::App& app, noise_option_text& text)
{
    app.add_flag("--noise", text.noise);
    add_value_option(app, "--elevation", text.elevation);
    add_value_option(app, "--t-ground", text.t_ground);
    add_value_option(app, "--t-sky", text.t_sky);
    add_value_option(app, "--t-rx", text.t_rx);
    add_value_option(app, "--feed-roll", text.feed_roll);
}

bool read_noise_options(const CLI::App& app, const noise_option_text& text, noise_setup& noise,
                        std::string& error)
{
    // Starting from a fresh setup keeps values of an earlier call from leaking into this one.
    noise = noise_setup();
    noise.on = text.noise;
    for (const char* name : noise_names) {
        if (option_given(app, name) && !noise.on) {
            error = std::string(name) + " goes with --noise";
            return false;
        }
    }
    // These checks run before any value is read, so that an option typed without its value gets a
    // message saying what it needs instead of one that quotes the marker stored in its place.
    if (!value_present(app, "--elevation", text.elevation, "a list of elevations", error) ||
        !value_present(app, "--t-ground", text.t_ground, "a temperature in kelvin", error) ||
        !value_present(app, "--t-sky", text.t_sky, "a temperature in kelvin", error) ||
        !value_present(app, "--t-rx", text.t_rx, "a temperature in kelvin", error) ||
        !value_present(app, "--feed-roll", text.feed_roll, "an angle in degrees", error))
        return false;
    if (option_given(app, "--elevation") && !read_elevations(text.elevation, noise.elevations, error))
        return false;
    if (!read_temperature(app, "--t-ground", text.t_ground, noise.temperatures.t_ground, error) ||
        !read_temperature(app, "--t-sky", text.t_sky, noise.temperatures.t_sky, error) ||
        !read_temperature(app, "--t-rx", text.t_rx, noise.t_rx, error))
        return false;
    // The number goes straight into noise, ahead of the range check below. A refusal can thus
    // leave noise partly filled, and the caller may use it only when the result is true.
    if (option_given(app, "--feed-roll") && !read_number(text.feed_roll, noise.feed_roll)) {
        error = "--feed-roll takes an angle in degrees, not '" + text.feed_roll + "'";
        return false;
    }
    // Testing the size without its sign makes the range symmetric, both ends included.
    if (option_given(app, "--feed-roll") && !(std::fabs(noise.feed_roll) <= max_feed_roll)) {
        error = "--feed-roll takes an angle of -" + short_text(max_feed_roll) + " to " +
                short_text(max_feed_roll) + " degrees, not '" + text.feed_roll + "'";
        return false;
    }
    return true;
}

bool noise_fits(const noise_setup& noise, const dish_lengths& lengths, const band_request& band,
                bool offset, std::string& error)
{
    if (!noise.on)
        return true;
    // An offset dish passes without lengths.dish, because --measured can describe it in place of
    // --dish.
    if (!lengths.dish && !offset) {
        error = "--noise needs --dish: G/T needs the gain";
        return false;
    }
    if (band.on) {
        error = "--noise is for one frequency, not --band";
        return false;
    }
    return true;
}
