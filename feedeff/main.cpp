/*
 * Runs one analysis of a dish feed from the command line: the result goes to standard output,
 * notes and errors to standard error. main parses the arguments and hands the options to run,
 * which takes one of three ways: a band, an offset dish or a prime-focus dish. Each way computes
 * its text and pages first, then writes its files and prints last, so a file that cannot be
 * written ends the run with status 1 and nothing on standard output. Errors reach the user through
 * fail, either straight from a step that returns one or by way of the exceptions main catches.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/feed_options.h"
#include "cli/output_files.h"
#include "dish/analysis.h"
#include "dish/band.h"
#include "dish/band_input.h"
#include "dish/dish_lengths.h"
#include "dish/facing.h"
#include "dish/feed_input.h"
#include "dish/noise_analysis.h"
#include "dish/offset_analysis.h"
#include "dish/run.h"
#include "farfield/pattern_text.h"
#include "feedeff/band/formats.h"
#include "feedeff/band/plot.h"
#include "feedeff/beam/formats.h"
#include "feedeff/beam/plot.h"
#include "feedeff/best_text.h"
#include "feedeff/formats.h"
#include "feedeff/noise/plot.h"
#include "feedeff/offset/formats.h"
#include "feedeff/offset/plot.h"
#include "feedeff/plot.h"
#include "model/fixed_text.h"
#include "model/version.h"
#include "dish/lengths.h"

// Returns the exit status 1, so a caller can report and leave in one statement, as in "return
// fail(error)".
static int fail(const std::string& message)
{
    std::cerr << "feedeff: " << message << '\n';
    return 1;
}

// The field file comes first, then the NEC-2 file, then the EFILE; the HFILE of a pair is not
// shown in the title.
static std::string default_title(const feedeff_options& opts)
{
    if (!opts.field_path.empty())
        return opts.field_path;
    return opts.nec_path.empty() ? opts.e_path : opts.nec_path;
}

// The flag decides, not the text, so a title given as empty stays empty instead of turning into
// the path.
static std::string title_of(const feedeff_options& opts)
{
    return opts.title_given ? opts.title : default_title(opts);
}

// Reports its own failure; a caller that gets false only has to return 1, without a second
// message.
static bool write_plot(const feedeff_options& opts, const std::string& page)
{
    std::string error;
    if (write_files({{opts.plot_path, page}}, error))
        return true;
    fail(error);
    return false;
}

// The output, after a note where the lengths look mistaken and the
// reader's notes.
static int print(const feedeff_options& opts, const std::string& text,
                 const std::string& off_axis = "", const std::vector<std::string>& notes = {})
{
    // Notes go to standard error, which keeps them out of CSV or JSON piped from standard output.
    if (!off_axis.empty())
        std::cerr << "feedeff: note: " << off_axis << '\n';
    std::vector<named_length> more;
    if (opts.offset.clearance)
        more.push_back({"--clearance", *opts.offset.clearance});
    // The three measured lengths come from one option, so each is listed under the same name.
    if (opts.offset.measured)
        for (const length_value* v : {&opts.offset.width, &opts.offset.length, &opts.offset.depth})
            more.push_back({"--measured", *v});
    const std::string note = bare_length_note(opts.lengths, more);
    if (!note.empty())
        std::cerr << "feedeff: " << note << '\n';
    for (const std::string& n : notes)
        std::cerr << "feedeff: note: " << n << '\n';
    std::cout << text;
    // The text may still sit in the stream's buffer. Without the flush a full disk could show only
    // after the test below, and the run would return 0.
    std::cout.flush();
    return std::cout ? 0 : fail("cannot write the output");
}

// A band has no single frequency, so the page facts get nullopt. The text is made before the plot
// is written, so an error thrown while making it leaves no plot behind.
static int run_band(const feedeff_options& opts)
{
    band_analysis b = analyse_band(band_inputs(opts), opts.lengths, opts.f_over_d);
    std::string text = band_output_text(opts, b);
    if (!opts.plot_path.empty() &&
        !write_plot(opts, band_plot_text(b, page_facts_of(opts, std::nullopt), title_of(opts))))
        return 1;
    return print(opts, text, b.off_axis.empty() ? "" : band_off_axis_note(b.off_axis, b.rows.size()));
}

// The files of the run: the plot, the beam's page and its cuts.
static std::vector<output_file> run_files(const feedeff_options& opts, const std::string& page,
                                          const dish_beam* beam, const beam_page& kind,
                                          const page_facts& facts)
{
    // A null beam means no beam files. The two pages need a plot path, while the beam's CSV
    // depends only on its own path and is written without a plot too.
    std::vector<output_file> files;
    if (!opts.plot_path.empty())
        files.push_back({opts.plot_path, page});
    if (beam && !opts.plot_path.empty())
        files.push_back({beam_plot_path(opts.plot_path),
                         beam_plot_text(*beam, kind, facts, title_of(opts))});
    if (beam && !opts.beam.csv_path.empty())
        files.push_back({opts.beam.csv_path, beam_csv_text(*beam)});
    return files;
}

// Every file the run writes, as a message names it.
static std::vector<named_file> output_names(const feedeff_options& opts)
{
    std::vector<named_file> out = {{"--plot", opts.plot_path}};
    // The derived names are listed only with a plot path: noise_plot_path would turn an empty path
    // into "-noise", which looks like a real file. Any new output of run needs an entry here, or
    // the check at its start does not cover it.
    if (!opts.plot_path.empty() && opts.beam.on)
        out.push_back({"the beam page of --plot", beam_plot_path(opts.plot_path)});
    if (!opts.plot_path.empty() && opts.noise.on)
        out.push_back({"the noise page of --plot", noise_plot_path(opts.plot_path)});
    out.push_back({"--beam-csv", opts.beam.csv_path});
    out.push_back({"--write-cut", opts.field.write_cut_path});
    return out;
}

// Refuses bad combinations before any input is read, then fills text, page, files and notes in the
// branch of the dish's kind; the shared end writes the files and prints.
static int run(const feedeff_options& opts)
{
    const std::string& cut_path = opts.field.write_cut_path;
    std::string error;
    if (!check_outputs(output_names(opts),
                       {{"the input EFILE", opts.e_path},
                        {"the input HFILE", opts.h_path},
                        {"the input of --nec2", opts.nec_path},
                        {"the input FILE", opts.field_path}},
                       error))
        return fail(error);
    if (!cut_path.empty() && (opts.band.on || opts.offset.on))
        return fail(std::string("--write-cut writes the feed of one prime-focus run; not with ") +
                    (opts.band.on ? "--band" : "--offset"));

    // The band leaves before the feed is read, since run_band gets its own inputs from the
    // options.
    if (opts.band.on)
        return run_band(opts);
    feed_input in = read_feed_input(opts);
    // The frequency may be empty; the texts below then leave out their MHz part.
    const std::optional<double> freq = input_frequency(in, opts);
    bool plot = !opts.plot_path.empty();
    dish_setup dish = dish_at(opts.lengths, freq);
    // The match is set after dish_at, as it needs the input that was read as well as the
    // frequency.
    dish.match = input_match(in, opts, freq);
    const page_facts facts = page_facts_of(opts, freq);
    const std::string at = freq ? ", at " + mhz_text(*freq) + " MHz" : "";
    std::string text, page;
    std::vector<output_file> files;
    std::optional<off_axis_peak> off_axis;
    std::vector<std::string> notes = in.field ? in.field->notes : std::vector<std::string>();
    if (opts.offset.on) {
        // The field is passed only when the input has no cuts, and is then dereferenced, so an
        // input must hold one or the other.
        offset_analysis a = analyse_offset(input_cuts(in, opts, freq), in.cuts ? nullptr : &*in.field,
                                           opts, dish, plot);
        std::optional<std::vector<elevation_noise>> noise;
        if (opts.noise.on)
            noise = offset_noise_block(a.fields, a.geometry, a.gain_dbi, opts.noise);
        text = offset_output_text(opts, a, noise ? &*noise : nullptr);
        off_axis = a.off_axis;
        if (a.two_cut_field)
            notes.push_back(two_cut_offset_note(in.field->source));
        if (plot)
            page = offset_plot_text(a, facts, title_of(opts));
        const beam_page kind{
            true, offset_summary(a, "Offset dish, parent f/D " +
                                        fixed_text(a.geometry.parent_f_over_d, 4) +
                                        ", equivalent f/D " +
                                        fixed_text(a.geometry.equivalent_f_over_d, 4))};
        // run_files turns the beam into finished text here, so files can outlive the analysis the
        // pointer refers to.
        files = run_files(opts, page, opts.beam.on ? &a.beam : nullptr, kind, facts);
        if (plot && noise)
            files.push_back({noise_plot_path(opts.plot_path),
                             offset_noise_plot_text(opts.noise, *noise,
                                                    {offset_summary(a, "Offset dish"),
                                                     facts.input, facts.dish},
                                                    title_of(opts))});
    } else {
        feed_analysis a = prime_focus_analysis(in, opts, plot);
        dish_beam beam;
        // The beam stays default-built when it is off; the calls below then get a null pointer, so
        // that empty beam is not shown.
        if (opts.beam.on)
            beam = prime_focus_beam(a, in.field ? &*in.field : nullptr);
        std::optional<noise_report> noise;
        if (opts.noise.on)
            noise = analyse_noise(a, opts.noise);
        text = output_text(opts, a, opts.beam.on ? &beam : nullptr, noise ? &*noise : nullptr);
        off_axis = a.off_axis;
        if (plot)
            page = plot_text(a, facts, title_of(opts));
        // With several rows, no frequency, f/D 0.4 and a gain of 20 this reads "Prime-focus dish,
        // f/D 0.4000 (the best of the rows), gain 20.00 dBi, " and then the position.
        const beam_page kind{
            false, "Prime-focus dish, f/D " + fixed_text(a.best.f_over_d, 4) +
                       (a.rows.size() > 1 ? " (the best of the rows)" : "") + at +
                       (a.best.gain_dbi ? ", gain " + fixed_text(*a.best.gain_dbi, 2) + " dBi"
                                        : "") +
                       ", " + best_position_text(a)};
        files = run_files(opts, page, opts.beam.on ? &beam : nullptr, kind, facts);
        if (plot && noise)
            files.push_back({noise_plot_path(opts.plot_path),
                             noise_plot_text(a, opts.noise, *noise, facts, title_of(opts))});
        if (!cut_path.empty())
            files.push_back({cut_path, written_cut_text(in, a)});
    }
    if (!files.empty()) {
        if (!write_files(files, error))
            return fail(error);
    }
    return print(opts, text, off_axis ? off_axis_note(*off_axis) : "", notes);
}

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    feedeff_options opts;
    std::string error;
    try {
        switch (parse_feedeff_options(args, opts, error)) {
        case feedeff_parse::help:
            std::cout << feedeff_help;
            return 0;
        case feedeff_parse::version:
            std::cout << "feedeff " << talveros_version << '\n';
            return 0;
        case feedeff_parse::fail:
            return fail(error + " (feedeff --help tells the options)");
        case feedeff_parse::run:
            break;
        }
        return run(opts);
    } catch (const feed_error& e) {
        return fail(e.what());
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
