/*
 * Turns the command line into an options value and a verdict for main. CLI11 collects flags, cut
 * options and bare names in one pass, and the checks then run in a fixed order: help, version,
 * unknown options, cut options, file names. Help and version therefore work without any file
 * names.
 */
#include "nec2cuts/options.h"

#include <CLI/CLI.hpp>

#include "cli/value_options.h"

const char* const usage_line = "Usage: nec2cuts [options] NEC_OUTPUT EFILE HFILE\n";

// The first piece is a std::string so that each + after it appends text, which + between plain
// character pointers could not do. The usage line is repeated here and must change together with
// usage_line.
const std::string help_text =
    std::string("Usage: nec2cuts [options] NEC_OUTPUT EFILE HFILE\n"
    "\n"
    "Cuts the E-plane and the H-plane pattern file for talveros out of the\n"
    "RADIATION PATTERNS table of a NEC-2 output file (nec2c -i model.nec -o model.out).\n"
    "Each file holds the co-polar field (Ludwig's third definition) of its cut:\n"
    "dB below the largest field of both cuts, and the phase in NEC2's own sign\n"
    "convention, so answer N at talveros' NEC2 question.\n"
    "\n"
    "The model needs RP cards for phi = 0 and phi = 90 with theta rising within\n"
    "0..180 degrees, at most 181 angles per cut (0 to 180 in 1-degree steps), as\n"
    "talveros reads; a finer cut that holds every whole degree is written as those.\n"
    "\n"
    "Options:\n") +
    cut_pol_help + cut_freq_help +
    "  --version    print the version and exit\n"
    "  -h, --help   print this help and exit\n"
    "\n"
    "Then: talveros EFILE HFILE report.eps\n";

parse_result parse_options(const std::vector<std::string>& args, options& opts, std::string& error)
{
    // Starts from the defaults, so nothing from an earlier use of opts survives.
    opts = options();
    CLI::App app;
    bool version = false;
    app.add_flag("--version", version);
    cut_option_text cut;
    add_cut_options(app, cut);
    // The names go into a list of open length, so that the count is judged below with a message of
    // its own: two names are too few, four too many.
    std::vector<std::string> names;
    app.add_option("names", names);
    bool help = false;
    if (!parse_command_line(app, args, help, error))
        return parse_result::fail;
    if (help)
        return parse_result::help;
    if (version)
        return parse_result::version;
    if (!no_unknown_options(app, error) || !read_cut_options(app, cut, false, opts.request, error))
        return parse_result::fail;

    if (names.size() != 3) {
        error = names.size() < 3 ? "three file names needed: NEC_OUTPUT EFILE HFILE"
                                 : "too many file names; three are needed: NEC_OUTPUT EFILE HFILE";
        return parse_result::fail;
    }
    // An argument of "" counts as a name and so gets past the count check.
    for (const std::string& n : names) {
        if (n.empty()) {
            error = "an empty file name";
            return parse_result::fail;
        }
    }
    opts.nec_path = names[0];
    opts.e_path = names[1];
    opts.h_path = names[2];
    return parse_result::run;
}
