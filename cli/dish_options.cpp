/*
 * Reads the dish lengths and the band from their option texts and checks that they fit together.
 * band_arguments runs on the raw arguments before parsing, so that a bare --band does not swallow
 * a file name. After parsing, read_dish_options reads the four lengths through read_length_option,
 * checks them against each other, and turns to the band last, since check_band needs the finished
 * lengths and the f/D list.
 */
#include "cli/dish_options.h"

#include <CLI/CLI.hpp>

#include "cli/lengths.h"
#include "cli/value_options.h"

const char* const dish_options_help =
    "  --dish D     dish diameter: the gain column. A length is a number of\n"
    "               wavelengths, or a number with a unit: wl, m, cm, mm, in, ft\n"
    "               (3m, 90mm, -12.5mm, 1e3mm); a unit needs the frequency, from\n"
    "               the input or --freq\n"
    "  --feed-dia F feed diameter, a length, for the blockage (needs --dish)\n"
    "  --shift Z    take the phase about the point Z (a length) from the data's\n"
    "               reference point, positive toward the dish, in every row\n"
    "  --focal L    focal length, with --dish: one row at that f/D (not with --fd)\n"
    "  --band       one dish at every frequency of the input (or --band LO:HI, MHz,\n"
    "               inclusive): needs --dish with a unit and one f/D (--fd F or\n"
    "               --focal); the feed at --shift, or where the mean aperture\n"
    "               efficiency over the band is largest\n";

namespace {

bool is_range(const std::string& text) { return text.find(':') != std::string::npos; }

bool read_band_range(const std::string& text, band_request& band, std::string& error)
{
    std::string::size_type colon = text.find(':');
    double lo = 0, hi = 0;
    // The negated comparisons also refuse a NaN, for which each comparison is false. Equal ends
    // pass, so 1420:1420 is a band of one frequency.
    if (!read_number(text.substr(0, colon), lo) || !read_number(text.substr(colon + 1), hi) ||
        !(lo > 0) || !(hi >= lo)) {
        error = "--band takes LO:HI, two frequencies in MHz above 0, the lower first, not '" +
                text + "'";
        return false;
    }
    band.lo = lo;
    band.hi = hi;
    return true;
}

// Which of two diameters is larger can be told before the frequency is
// known when both are in wavelengths or both physical.
bool feed_smaller(const length_value& feed, const length_value& dish)
{
    // True here means only that nothing speaks against the pair yet: a feed of 2 wavelengths and a
    // dish of 3m cannot be compared without the frequency.
    if (is_physical(feed) != is_physical(dish))
        return true;
    return is_physical(feed) ? metres_of(feed) < metres_of(dish) : feed.number < dish.number;
}

bool check_band(const CLI::App& app, const std::vector<double>& f_over_d,
                const dish_lengths& lengths, std::string& error)
{
    // A list with a comma names the frequencies of the file's sets and goes with --band; a single
    // value does not. The text comes from the app, not from the bound string, because
    // read_freq_list has by then cut that string down to its first frequency.
    if (option_given(app, "--freq") &&
        app.get_option("--freq")->as<std::string>().find(',') == std::string::npos) {
        error = "--band takes the frequencies of the input; not with --freq";
        return false;
    }
    if (!lengths.dish || !is_physical(*lengths.dish)) {
        error = "--band needs --dish with a unit (such as 3m): one dish at every frequency";
        return false;
    }
    // Pointers to the optionals let one loop pair each option name with its length; the double
    // dereference below reaches the length itself.
    const std::pair<const char*, const std::optional<length_value>*> others[] = {
        {"--feed-dia", &lengths.feed_dia}, {"--shift", &lengths.shift}, {"--focal", &lengths.focal}};
    for (const auto& o : others) {
        if (*o.second && !is_physical(**o.second)) {
            error = std::string("with --band, ") + o.first +
                    " needs a unit (such as 90mm): wavelengths differ across the band";
            return false;
        }
    }
    // An empty list, as when --fd is not given, fails here too. --fd must therefore be read before
    // this runs.
    if (!lengths.focal && f_over_d.size() != 1) {
        error = "--band needs one f/D: --fd with one value, or --focal";
        return false;
    }
    return true;
}

}  // namespace

bool read_length_option(const CLI::App& app, const char* name, const std::string& text,
                        const char* what, bool positive, std::optional<length_value>& value,
                        std::string& error)
{
    if (!option_given(app, name))
        return true;
    if (!value_present(app, name, text, what, error))
        return false;
    length_value v;
    std::string why;
    // The number is tested only once the text has read as a length. With positive set, 0 and
    // negative numbers are refused; --shift passes false and so takes -12.5mm.
    if (!read_length(text, v, why) || (positive && !(v.number > 0))) {
        // The reason in brackets is left out when it is empty, as it can be for a length that read
        // but is not above 0, and when it would only repeat that the text is no number.
        error = std::string(name) + " takes " + what + (positive ? " above 0" : "") +
                ": a number of wavelengths or a length with a unit, not '" + text + "'" +
                (why.empty() || why == "not a number" ? "" : " (" + why + ")");
        return false;
    }
    value = v;
    return true;
}

void add_dish_options(CLI::App& app, dish_option_text& text)
{
    add_value_option(app, "--dish", text.dish);
    add_value_option(app, "--feed-dia", text.feed_dia);
    add_value_option(app, "--shift", text.shift);
    add_value_option(app, "--focal", text.focal);
    add_value_option(app, "--band", text.band);
}

std::vector<std::string> band_arguments(const std::vector<std::string>& args)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--band e.txt h.txt" becomes "--band=", "e.txt", "h.txt", so both names stay positional,
        // while "--band 1300:1500" passes unchanged. The test for the last argument comes first,
        // so args[i + 1] is read only where it exists.
        bool alone = args[i] == "--band" && (i + 1 == args.size() || !is_range(args[i + 1]));
        out.push_back(alone ? "--band=" : args[i]);
    }
    return out;
}

bool read_dish_options(const CLI::App& app, const dish_option_text& text,
                       const std::vector<double>& f_over_d, dish_lengths& lengths,
                       band_request& band, std::string& error)
{
    if (!read_length_option(app, "--dish", text.dish, "a diameter", true, lengths.dish, error) ||
        !read_length_option(app, "--feed-dia", text.feed_dia, "a diameter", true,
                            lengths.feed_dia, error) ||
        !read_length_option(app, "--shift", text.shift, "a feed position", false, lengths.shift,
                            error) ||
        !read_length_option(app, "--focal", text.focal, "a focal length", true, lengths.focal,
                            error))
        return false;
    if (lengths.feed_dia && !lengths.dish) {
        error = "--feed-dia needs --dish";
        return false;
    }
    // Dereferencing dish relies on the check just above, which has already returned when the feed
    // diameter stands alone.
    if (lengths.feed_dia && !feed_smaller(*lengths.feed_dia, *lengths.dish)) {
        error = "--feed-dia must be smaller than --dish";
        return false;
    }
    if (lengths.focal && !lengths.dish) {
        error = "--focal needs --dish: the two give the f/D";
        return false;
    }
    if (lengths.focal && option_given(app, "--fd")) {
        error = "--fd and --focal both give the f/D; give one of them";
        return false;
    }
    band.on = option_given(app, "--band");
    if (!band.on)
        return true;
    // A bare --band has no range to read, so lo and hi keep what the caller's band held; the
    // checks of check_band apply either way.
    if (!text.band.empty() && text.band != missing_value && !read_band_range(text.band, band, error))
        return false;
    return check_band(app, f_over_d, lengths, error);
}
