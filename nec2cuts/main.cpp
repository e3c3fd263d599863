/*
 * Turns one NEC-2 output file into an E-plane and an H-plane pattern file. The options supply the
 * three names; the table is read, cut into two patterns and reduced to whole degrees, and both
 * texts are complete in memory before write_files is called. A step that fails returns false with
 * its reason in the shared error string, and the run ends with status 1.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/output_files.h"
#include "farfield/cuts.h"
#include "farfield/nec_output.h"
#include "farfield/pattern_text.h"
#include "farfield/whole_degrees.h"
#include "model/version.h"
#include "nec2cuts/options.h"

static int fail(const std::string& message)
{
    std::cerr << "nec2cuts: " << message << '\n';
    return 1;
}

static bool same_file(const std::string& a, const std::string& b)
{
    std::string ra = resolved_path(a);
    // An empty resolved path matches nothing, so two names that both fail to resolve do not count
    // as one file.
    return !ra.empty() && ra == resolved_path(b);
}

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    options opts;
    std::string error;
    switch (parse_options(args, opts, error)) {
    case parse_result::help:
        std::cout << help_text;
        return 0;
    case parse_result::version:
        std::cout << "nec2cuts " << talveros_version << '\n';
        return 0;
    case parse_result::fail:
        std::cerr << "nec2cuts: " << error << '\n'
                  << usage_line << "Try 'nec2cuts --help' for more.\n";
        return 1;
    case parse_result::run:
        break;
    }

    // Name clashes are refused before the input is read, so a run that would destroy its own NEC-2
    // output stops with that file untouched.
    if (same_file(opts.e_path, opts.h_path))
        return fail("EFILE and HFILE name the same file, " + opts.e_path);
    if (same_file(opts.e_path, opts.nec_path) || same_file(opts.h_path, opts.nec_path))
        return fail("a pattern file would overwrite the NEC-2 output " + opts.nec_path);

    nec_output nec;
    if (!read_nec_file(opts.nec_path, nec, error))
        return fail(opts.nec_path + ": " + error);
    feed_cuts cuts;
    std::vector<std::string> notes;
    // keep_whole_degrees works on the cuts that make_cuts filled, so it must come second; || skips
    // it when make_cuts fails, which keeps the first error.
    if (!make_cuts(nec, opts.request, cuts, error) || !keep_whole_degrees(cuts, notes, error))
        return fail(opts.nec_path + ": " + error);

    cut_source source{opts.nec_path, nec.comments, cuts.pol};
    std::vector<output_file> files = {
        {opts.e_path, pattern_file_text(cuts, true, source)},
        {opts.h_path, pattern_file_text(cuts, false, source)},
    };
    if (!write_files(files, error))
        return fail(error);
    for (const std::string& note : notes)
        std::cerr << "nec2cuts: " << opts.nec_path << ": " << note << '\n';
    // The request still says automatic here, while cuts.pol holds the polarisation in use.
    if (opts.request.pol == polarisation::automatic)
        std::cerr << "nec2cuts: " << auto_pol_line(cuts.pol) << '\n';
    return 0;
}
