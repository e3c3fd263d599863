/*
 * Turns feedeff's command line into a feedeff_options and holds its help text. Each option group
 * registers its options on one CLI::App, bound to local texts, and after parsing the matching read
 * functions convert these texts into the request. The order of the reads matters, since later ones
 * check against what earlier ones stored. The first failure ends the parse with a message in
 * error; help and version return before the options are checked.
 */
#include "cli/feed_options.h"

#include <CLI/CLI.hpp>

#include "cli/built_options.h"
#include "cli/db_sign_option.h"
#include "cli/dish_options.h"
#include "cli/field_options.h"
#include "cli/noise_options.h"
#include "cli/offset_options.h"
#include "cli/value_options.h"
#include "model/constants.h"
#include "model/number_text.h"
#include "reflector/efficiency.h"

// This string is built at start-up from pieces defined in other files. Pieces such as db_sign_help
// and field_options_help must stay const pointers to literals: these are set before any dynamic
// initialisation, so the order in which files initialise does not matter. The std::string at the
// head is needed because two C strings cannot be added.
const std::string feedeff_help =
    std::string(
        "Usage: feedeff [options] EFILE HFILE\n"
        "       feedeff [options] --nec2 NEC_OUTPUT\n"
        "       feedeff [options] FILE\n"
        "\n"
        "Factorised efficiency of a feed in a parabolic dish: spillover, taper,\n"
        "polarisation, phase and blockage efficiency and their product, the aperture\n"
        "efficiency, each about the feed position that makes the phase efficiency\n"
        "largest. EFILE and HFILE are the E-plane and H-plane pattern files talveros\n"
        "reads (angle, dB below the maximum, phase), covering 0 to 180 degrees, at\n"
        "most 36001 data lines each. FILE is one field file instead: a NEC-2 output,\n"
        "an openEMS near-to-far-field file (HDF5), a GRASP cut file or a grid of lines\n"
        "\"theta phi |E_theta| phase_theta |E_phi| phase_phi\" (degrees).\n"
        "\n"
        "Options:\n"
        "  --nec2-phase the files' phases follow NEC2's sign (a file of nec2cuts,\n"
        "               whose header says so, is read so without it)\n") +
    db_sign_help +
    std::string(
        "  --nec2 FILE  read the field from a NEC-2 output file; with it or FILE:\n") +
    feedeff_pol_help + cut_freq_help +
    "               (for pattern files: the frequency they are at)\n"
    "  --freq F1,F2,...\n"
    "               the frequencies of a GRASP cut or grid file's sets, in order\n" +
    field_options_help +
    dish_options_help +
    "  --fd LIST    rows at these f/D values, comma-separated, in place of the\n"
    "               half-angles 20, 25, ..., 90 degrees\n"
    "  --format F   table (default), csv or json\n"
    "  --plot FILE  also write a one-page EPS report (with --band, the band page)\n" +
    std::string(offset_options_help) +
    "  --title TEXT the report's title (default: the E file's or NEC-2 file's name)\n" +
    noise_options_help + built_options_help +
    "  --version    print the version and exit\n"
    "  -h, --help   print this help and exit\n";

const char* const feedeff_pol_help =
    "  --pol x|y|rhcp|lhcp|auto  polarisation of the feed (default auto: the one\n"
    "               whose co-polar field on the axis is the strongest; one more than\n"
    "               20 dB below another is refused). x and y: Ludwig's third\n"
    "               co-polar field, the E-plane the phi = 0 cut for x, phi = 90 for y.\n"
    "               rhcp and lhcp: right- and left-hand circular in the IEEE sense as\n"
    "               the feed radiates it (the dish reflects it into the other hand).\n"
    "               linear:DEG: Ludwig-3 at DEG degrees from x toward y (an offset\n"
    "               dish takes the feed turned into its plane of symmetry); auto\n"
    "               weighs that angle too.\n";

namespace {

struct option_text {
    std::string nec, fd, format, plot, title, db_sign;
};

// Splits at the commas and appends each value to list: for "0.4,0.5" the first item ends at index
// 3, the next starts at 4, and the missing second comma ends the loop. Values before a bad one
// stay in list, so a caller must not use it after false.
bool read_fd_list(const std::string& text, std::vector<double>& list, std::string& error)
{
    std::string::size_type from = 0;
    for (;;) {
        std::string::size_type comma = text.find(',', from);
        std::string item = text.substr(from, comma == std::string::npos ? comma : comma - from);
        double v = 0.0;
        // Written as a negated comparison so that a NaN is refused as well.
        if (!read_number(item, v) || !(v > 0.0)) {
            error = "--fd takes f/D values above 0, separated by commas, not '" + text + "'";
            return false;
        }
        // The deeper the dish, the larger its half-angle and the smaller its f/D, which is why the
        // message gives the limit from max_half_angle first and the one from min_half_angle
        // second.
        if (!(v <= max_f_over_d_typed)) {
            error = "--fd " + item + " is outside f/D " + number_text(f_over_d_of(max_half_angle)) +
                    " to " + number_text(f_over_d_of(min_half_angle)) + " (dish half-angles " +
                    number_text(max_half_angle) + " to " + number_text(min_half_angle) + " degrees)";
            return false;
        }
        list.push_back(v);
        if (comma == std::string::npos)
            return true;
        from = comma + 1;
    }
}

// The words must match exactly, in lower case; format is left alone when none does.
bool read_format(const std::string& text, output_format& format, std::string& error)
{
    if (text == "table")
        format = output_format::table;
    else if (text == "csv")
        format = output_format::csv;
    else if (text == "json")
        format = output_format::json;
    else {
        error = "--format takes table, csv or json, not '" + text + "'";
        return false;
    }
    return true;
}

// Chooses between the three kinds of input. On success exactly one of them is set: nec_path from
// --nec2, field_path from a single name, or e_path and h_path from two names. It needs nec_path,
// field.input and nec2_phase filled in beforehand, and opts fresh, since it clears none of the
// paths.
bool read_names(const std::vector<std::string>& names, feedeff_options& opts, std::string& error)
{
    for (const std::string& n : names) {
        if (n.empty()) {
            error = "an empty file name";
            return false;
        }
    }
    // --input nec2 beside --nec2 says the same thing twice and is allowed; any other named kind
    // contradicts it.
    if (!opts.nec_path.empty() && opts.field.input != input_kind::guess &&
        opts.field.input != input_kind::nec2) {
        error = std::string("--nec2 reads a NEC-2 output, not --input ") +
                input_kind_name(opts.field.input);
        return false;
    }
    if (!opts.nec_path.empty()) {
        if (!names.empty()) {
            error = "--nec2 reads its own cuts; no EFILE HFILE with it";
            return false;
        }
        if (opts.nec2_phase) {
            error = "--nec2-phase is for pattern files; --nec2 knows its phases' sign";
            return false;
        }
        return true;
    }
    // One name means a field file, whose kind may still be a guess; only cuts is impossible, as
    // that kind needs two files.
    if (names.size() == 1) {
        if (opts.field.input == input_kind::cuts) {
            error = "--input cuts reads two pattern files: EFILE HFILE";
            return false;
        }
        if (opts.nec2_phase) {
            error = "--nec2-phase is for pattern files EFILE HFILE";
            return false;
        }
        opts.field_path = names[0];
        return true;
    }
    if (names.empty() || names.size() > 2) {
        error = names.empty() ? "a field file FILE, or two pattern files EFILE HFILE, needed"
                              : "too many file names; one field file FILE or two pattern files "
                                "EFILE HFILE";
        return false;
    }
    // Two names are always pattern files, so only cuts or no --input at all fits them.
    if (opts.field.input != input_kind::guess && opts.field.input != input_kind::cuts) {
        error = std::string("--input ") + input_kind_name(opts.field.input) +
                " reads one file FILE, not EFILE HFILE";
        return false;
    }
    opts.e_path = names[0];
    opts.h_path = names[1];
    return true;
}

}  // namespace

feedeff_parse parse_feedeff_options(const std::vector<std::string>& args, feedeff_options& opts,
                                    std::string& error)
{
    // Starts from the defaults, so that a second call with the same opts does not add to the lists
    // that --fd and --freq append to.
    opts = feedeff_options();
    CLI::App app;
    bool version = false;
    app.add_flag("--version", version);
    app.add_flag("--nec2-phase", opts.nec2_phase);
    // The app keeps references to these texts and writes to them while parsing, so they must live
    // as long as the app is used.
    cut_option_text cut;
    add_cut_options(app, cut);
    field_option_text field;
    add_field_options(app, field);
    option_text text;
    add_value_option(app, "--nec2", text.nec);
    dish_option_text dish;
    add_dish_options(app, dish);
    add_value_option(app, "--fd", text.fd);
    add_value_option(app, "--format", text.format);
    add_value_option(app, "--plot", text.plot);
    add_value_option(app, "--title", text.title);
    offset_option_text offset;
    add_offset_options(app, offset);
    noise_option_text noise;
    add_noise_options(app, noise);
    add_db_sign_option(app, text.db_sign);
    built_option_text built;
    add_built_options(app, built);
    std::vector<std::string> names;
    // Takes the words that belong to no option, in the order typed; with two of them, read_names
    // makes the first the E-plane file.
    app.add_option("names", names);

    bool help = false;
    // The arguments pass through band_arguments first, since the parser would otherwise take a
    // file name after a bare --band as its value.
    if (!parse_command_line(app, band_arguments(args), help, error))
        return feedeff_parse::fail;
    // Help and version come before the checks below, so that either still works beside an option
    // whose value those checks would refuse. With both given, help wins.
    if (help)
        return feedeff_parse::help;
    if (version)
        return feedeff_parse::version;
    // read_freq_list has to precede read_cut_options: from 1296,2320 it stores both frequencies in
    // set_freq_mhz and leaves 1296 in cut.freq, a single number for the next reader.
    if (!no_unknown_options(app, error) || !read_freq_list(cut.freq, opts.field.set_freq_mhz, error) ||
        !read_cut_options(app, cut, true, opts.request, error) ||
        !read_field_options(app, field, opts.field, error))
        return feedeff_parse::fail;
    // These checks catch an option typed without its value before the text is used. The title has
    // a check of its own because an empty title is a valid choice.
    if (!value_present(app, "--nec2", text.nec, "a NEC-2 output file", error) ||
        !value_present(app, "--plot", text.plot, "a file name", error) ||
        !value_present(app, "--format", text.format, "table, csv or json", error) ||
        !value_present(app, "--fd", text.fd, "a list of f/D values", error) ||
        !value_not_missing("--title", text.title, "a text (\"\" for none)", error))
        return feedeff_parse::fail;
    if (!read_db_sign_option(app, text.db_sign, opts.db, error))
        return feedeff_parse::fail;
    // Must come before read_dish_options, which counts these values to see whether --band has its
    // one f/D.
    if (option_given(app, "--fd") && !read_fd_list(text.fd, opts.f_over_d, error))
        return feedeff_parse::fail;
    if (!read_dish_options(app, dish, opts.f_over_d, opts.lengths, opts.band, error))
        return feedeff_parse::fail;
    // The noise options go first because read_built_options puts the atmosphere into the noise
    // setup they fill.
    if (!read_noise_options(app, noise, opts.noise, error) ||
        !read_built_options(app, built, opts, error))
        return feedeff_parse::fail;
    if (option_given(app, "--format") && !read_format(text.format, opts.format, error))
        return feedeff_parse::fail;

    // read_names looks at nec_path to decide whether file names are allowed at all, so it is set
    // first.
    opts.nec_path = text.nec;
    if (!read_names(names, opts, error))
        return feedeff_parse::fail;
    // With neither path set, read_names has succeeded only by taking two pattern files.
    const bool pair = opts.nec_path.empty() && opts.field_path.empty();
    if (pair && (option_given(app, "--pol") || option_given(app, "--time-sign"))) {
        error = "--pol and --time-sign go with a field file (FILE or --nec2)";
        if (option_given(app, "--offset") && option_given(app, "--pol"))
            error += "; the pattern files of a circular feed take --circular rhcp or lhcp";
        return feedeff_parse::fail;
    }
    // Only the single field file is left to refuse here; read_db_sign_option has already turned
    // down --db-sign with --nec2.
    if (!opts.field_path.empty() && option_given(app, "--db-sign")) {
        error = "--db-sign is for pattern files EFILE HFILE";
        return feedeff_parse::fail;
    }
    opts.plot_path = text.plot;
    opts.title = text.title;
    // Tells an empty title that was typed from no title at all, which leave the same empty text.
    opts.title_given = option_given(app, "--title");
    if (!read_offset_options(app, offset, opts, error))
        return feedeff_parse::fail;
    // This waits for both sides: the legs come from read_built_options, and whether the dish is
    // offset is known only after read_offset_options.
    if (opts.offset.on && opts.lengths.struts) {
        error = "--struts is for a prime-focus dish; the legs of an offset dish are not modelled";
        return feedeff_parse::fail;
    }
    // Comes last because it weighs the noise setup against the lengths, the band and the offset,
    // which are all final by now.
    if (!noise_fits(opts.noise, opts.lengths, opts.band, opts.offset.on, error))
        return feedeff_parse::fail;
    return feedeff_parse::run;
}
