/*
 * Holds the option handling that commands share: registering options as plain text, parsing the
 * command line, and turning the text into checked values. Options have to be added before
 * parse_command_line runs, and the readers work on the parsed app. The marker missing_value ties
 * the two ends together: registration makes CLI11 store it for an option without a value, and
 * value_not_missing recognises it later. Readers report a problem through error and a false
 * result.
 */
#include "cli/value_options.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>

#include "model/constants.h"
#include "model/fixed_text.h"

const char* const cut_pol_help =
    "  --pol x|y|auto  polarisation of the feed (default auto: the one of x and y\n"
    "               whose co-polar field on the axis is the stronger; one more than\n"
    "               20 dB below the other is refused). x: the E-plane is the\n"
    "               phi = 0 cut of E(THETA), the H-plane the phi = 90 cut of -E(PHI).\n"
    "               y: the E-plane is the phi = 90 cut of E(THETA), the H-plane the\n"
    "               phi = 0 cut of E(PHI).\n";

const char* const cut_freq_help =
    "  --freq MHZ   cut the pattern at this frequency (default: the first one)\n";

// The control character in front keeps the marker apart from anything a user would normally type
// as a value.
const char* const missing_value = "\x1f(missing)";

void add_value_option(CLI::App& app, const std::string& name, std::string& value)
{
    // Accepting zero values lets an option stand without one; CLI11 then stores the default
    // string, here the marker. Without this the parse itself would fail with the library's own
    // message.
    app.add_option(name, value)
        ->expected(0, 1)
        ->default_str(missing_value)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void add_cut_options(CLI::App& app, cut_option_text& text)
{
    add_value_option(app, "--pol", text.pol);
    add_value_option(app, "--freq", text.freq);
}

bool option_given(const CLI::App& app, const std::string& name) { return app.count(name) > 0; }

bool value_present(const CLI::App& app, const std::string& name, const std::string& value,
                   const std::string& what, std::string& error)
{
    // An empty value is passed on as the marker, so both cases give the same message. An option
    // that was not given passes as long as its text is not the marker.
    if (option_given(app, name) && value.empty())
        return value_not_missing(name, missing_value, what, error);
    return value_not_missing(name, value, what, error);
}

bool value_not_missing(const std::string& name, const std::string& value, const std::string& what,
                       std::string& error)
{
    if (value == missing_value) {
        error = name + " needs " + what;
        return false;
    }
    return true;
}

bool read_number(const std::string& text, double& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    // The first test refuses empty text, the second trailing characters as in "12abc", and the
    // third "inf", "nan" and overflow such as "1e999". value is unchanged on refusal. strtod skips
    // leading blanks.
    if (end == begin || *end != '\0' || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool read_cut_options(const CLI::App& app, const cut_option_text& text, bool circular,
                      cut_request& request, std::string& error)
{
    const std::string choices = circular ? "x, y, rhcp, lhcp or auto" : "x, y or auto";
    if (!value_present(app, "--pol", text.pol, "a value, " + choices, error))
        return false;
    const std::string linear = "linear:";
    // This form is taken only when circular is set. "linear:30" leaves "30" after the prefix and
    // gives 30 degrees; -180 and 180 themselves are refused.
    if (option_given(app, "--pol") && circular &&
        text.pol.compare(0, linear.size(), linear) == 0) {
        double deg = 0.0;
        if (!read_number(text.pol.substr(linear.size()), deg) || !(deg > -180 && deg < 180)) {
            error = "--pol linear:DEG takes degrees from x toward y, above -180 and below 180, "
                    "not '" + text.pol + "'";
            return false;
        }
        request.pol = polarisation::linear;
        request.linear_deg = deg;
    } else if (option_given(app, "--pol")) {
        polarisation pol = polarisation::automatic;
        // The bare name of the linear polarisation is refused because it carries no angle, and the
        // circular senses are refused unless the command allows them.
        if (!polarisation_named(text.pol, pol) || pol == polarisation::linear ||
            (!circular && (pol == polarisation::rhcp || pol == polarisation::lhcp))) {
            error = "--pol takes " + choices + ", not '" + text.pol + "'";
            return false;
        }
        request.pol = pol;
    }
    if (!value_present(app, "--freq", text.freq, "a frequency in MHz", error))
        return false;
    if (option_given(app, "--freq")) {
        double mhz = 0.0;
        // Zero and negative values are caught first for a simpler message; the limits are tested
        // after that.
        if (!read_number(text.freq, mhz) || mhz <= 0.0) {
            error = "--freq takes a frequency in MHz above 0, not '" + text.freq + "'";
            return false;
        }
        if (!(mhz >= min_freq_mhz && mhz <= max_freq_mhz)) {
            error = "--freq takes a frequency in MHz from " + short_text(min_freq_mhz) +
                    " (1 Hz) to " + short_text(max_freq_mhz) + ", not '" + text.freq + "'";
            return false;
        }
        // Set together with the frequency, and only once it has passed both tests.
        request.freq_given = true;
        request.freq_mhz = mhz;
    }
    return true;
}

bool no_unknown_options(const CLI::App& app, std::string& error)
{
    // parse_command_line lets CLI11 collect arguments it does not know, so a command has to call
    // this afterwards to refuse them. The first one found is reported, and the "--" separator is
    // skipped.
    for (const std::string& a : app.remaining()) {
        if (a != "--") {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

bool parse_command_line(CLI::App& app, const std::vector<std::string>& args, bool& help,
                        std::string& error)
{
    help = false;
    app.set_help_flag("-h,--help");
    app.allow_extras();
    // CLI11 takes its vector of arguments from the back, so the order is reversed first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        help = true;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    return true;
}
