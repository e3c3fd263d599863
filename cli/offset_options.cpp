/*
 * Reads the options of an offset dish and of the secondary pattern into a feed_request, and
 * refuses combinations that contradict each other. read_offset_options compares its own options
 * with opts.lengths, opts.band and opts.f_over_d, so those have to be filled before it runs. It
 * reads the offset values first and judges the combinations after that. The pattern options come
 * last and outside the offset part, since they also serve a prime-focus dish.
 */
#include "cli/offset_options.h"

#include <CLI/CLI.hpp>

#include "cli/lengths.h"
#include "cli/value_options.h"

const char* const offset_options_help =
    "  --offset     an offset dish: with --dish D (the projected aperture, the\n"
    "               rim's width), --focal F (of the parent paraboloid) and\n"
    "               --clearance H, or with --measured; all lengths\n"
    "  --clearance H from the parent axis to the near edge of the projected\n"
    "               aperture (0: on the axis; -D/2: a prime-focus dish)\n"
    "  --measured W,L,DEPTH the rim's width and length and the dish's largest\n"
    "               depth below the rim plane (800mm,880mm,65mm), in place of\n"
    "               --dish, --focal and --clearance\n"
    "  --feed-tilt DEG the feed's axis from the parent axis (default: the rim\n"
    "               cone's axis)\n"
    "  --circular SENSE rhcp or lhcp: the feed radiates circular polarisation,\n"
    "               its two planes those of one linear part\n"
    "  --beam       also the dish's secondary pattern (needs --dish or --offset);\n"
    "               with --plot, its page goes to the plot's name with -beam\n"
    "  --beam-csv FILE write the pattern's cuts to FILE (implies --beam)\n";

namespace {

// Puts the option's own wording in front and adds the reason from read_length only when it says
// more than "not a number". So "3furlong" names the unknown unit, while "abc" gets the plain
// message. The comparison depends on the exact text that read_length sets.
bool read_one_length(const std::string& text, const char* what, length_value& v,
                     std::string& error)
{
    std::string why;
    if (read_length(text, v, why))
        return true;
    error = std::string(what) + ": a number of wavelengths or a length with a unit, not '" +
            text + "'" + (why.empty() || why == "not a number" ? "" : " (" + why + ")");
    return false;
}

bool read_measured(const std::string& text, offset_request& r, std::string& error)
{
    // The order of the pointers is the order in which the three lengths are typed.
    length_value* v[3] = {&r.width, &r.length, &r.depth};
    std::string::size_type from = 0;
    for (int i = 0; i < 3; ++i) {
        std::string::size_type comma = text.find(',', from);
        std::string part = text.substr(from, comma == std::string::npos ? comma : comma - from);
        // A comma has to follow the first and second parts and must not follow the third.
        // "800mm,880mm" fails at i = 1, where no comma is left, and a fourth length fails at i =
        // 2, where one still is.
        if ((i < 2) != (comma != std::string::npos)) {
            error = "--measured takes WIDTH,LENGTH,DEPTH, three lengths, not '" + text + "'";
            return false;
        }
        if (!read_one_length(part, "--measured takes three lengths", *v[i], error))
            return false;
        // After the third part comma is npos and this sum wraps to 0, but the loop ends before
        // from is used again.
        from = comma + 1;
    }
    // Set only when all three lengths have been read, although a failure may already have changed
    // the width or the length.
    r.measured = true;
    return true;
}

// The match is exact, so "RHCP" is refused; sense is untouched then.
bool read_sense(const std::string& text, feed_sense& sense, std::string& error)
{
    if (text == "rhcp")
        sense = feed_sense::right;
    else if (text == "lhcp")
        sense = feed_sense::left;
    else {
        error = "--circular takes rhcp or lhcp, not '" + text + "'";
        return false;
    }
    return true;
}

// Returns false in every case, which lets a caller set the message and fail in one return
// statement.
bool refuse(std::string& error, const std::string& why)
{
    error = why;
    return false;
}

}  // namespace

void add_offset_options(CLI::App& app, offset_option_text& text)
{
    // The two flags become booleans at parsing; the other options stay text until
    // read_offset_options checks them.
    app.add_flag("--offset", text.offset);
    app.add_flag("--beam", text.beam);
    add_value_option(app, "--clearance", text.clearance);
    add_value_option(app, "--measured", text.measured);
    add_value_option(app, "--feed-tilt", text.tilt);
    add_value_option(app, "--circular", text.circular);
    add_value_option(app, "--beam-csv", text.beam_csv);
}

bool read_offset_options(const CLI::App& app, const offset_option_text& text,
                         feed_request& opts, std::string& error)
{
    offset_request& r = opts.offset;
    r.on = text.offset;
    // Options that describe only an offset dish are refused without --offset instead of being
    // silently ignored. --beam and --beam-csv are not listed, as they work without it.
    if (!r.on) {
        for (const char* name : {"--clearance", "--measured", "--feed-tilt", "--circular"})
            if (option_given(app, name))
                return refuse(error, std::string(name) + " goes with --offset");
    }
    if (option_given(app, "--clearance")) {
        length_value v;
        if (!value_present(app, "--clearance", text.clearance, "a length", error) ||
            !read_one_length(text.clearance, "--clearance takes a length", v, error))
            return false;
        // Stored only when the option was given, because the combination tests below take a set
        // clearance to mean that it was typed.
        r.clearance = v;
    }
    if (option_given(app, "--feed-tilt")) {
        double tilt = 0;
        if (!value_present(app, "--feed-tilt", text.tilt, "degrees", error))
            return false;
        // Both ends are allowed: 0 and 180 pass, while -1 and 181 are refused.
        if (!read_number(text.tilt, tilt) || !(tilt >= 0 && tilt <= 180))
            return refuse(error, "--feed-tilt takes degrees from 0 to 180, not '" + text.tilt + "'");
        r.tilt = tilt;
    }
    if (option_given(app, "--measured") &&
        (!value_present(app, "--measured", text.measured, "WIDTH,LENGTH,DEPTH", error) ||
         !read_measured(text.measured, r, error)))
        return false;
    if (option_given(app, "--circular") &&
        (!value_present(app, "--circular", text.circular, "rhcp or lhcp", error) ||
         !read_sense(text.circular, r.sense, error)))
        return false;
    r.circular_given = option_given(app, "--circular");
    const dish_lengths& l = opts.lengths;
    if (r.on) {
        // The dish is described either by --measured alone or by --dish, --focal and --clearance
        // together. Any of the three beside --measured is refused, and so is --dish with --focal
        // but no --clearance.
        if (r.measured && (l.dish || l.focal || r.clearance))
            return refuse(error, "--measured gives the dish; no --dish, --focal or --clearance with it");
        if (!r.measured && !(l.dish && l.focal && r.clearance))
            return refuse(error, "--offset needs --dish, --focal and --clearance, or --measured");
        if (opts.band.on)
            return refuse(error, "--band is for prime-focus dishes; not with --offset");
        if (l.feed_dia)
            return refuse(error, "--feed-dia is for prime-focus dishes; an offset dish's feed "
                                 "does not block its aperture");
        if (!opts.f_over_d.empty())
            return refuse(error, "--fd is for prime-focus dishes; an offset dish has its own");
    }
    // The path is copied before it is checked, so csv_path counts only when the function returns
    // true.
    opts.beam.csv_path = text.beam_csv;
    if (option_given(app, "--beam-csv") &&
        !value_present(app, "--beam-csv", text.beam_csv, "a file name", error))
        return false;
    // Naming a file for the cuts is enough to turn the pattern on, even without --beam.
    opts.beam.on = text.beam || option_given(app, "--beam-csv");
    // An offset dish was already found complete above, so only a prime-focus one still has to show
    // --dish.
    if (opts.beam.on && !r.on && !l.dish)
        return refuse(error, "--beam needs --dish");
    // With --offset a band has been refused earlier; this catches the prime-focus case.
    if (opts.beam.on && opts.band.on)
        return refuse(error, "--beam is for one frequency; not with --band");
    return true;
}
