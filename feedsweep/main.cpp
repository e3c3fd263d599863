/*
 * Runs a parameter sweep from the command line: main parses the options, prepare turns them into
 * one prepared struct or an error, and run does the grid, the optional search from its best point,
 * and the output. The checks come first, so a wrong option or deck is reported before an engine
 * has run. Helpers return false and set error, which fail turns into a message and exit status 1.
 * The result goes to stdout, notes and errors to stderr. A scratch folder is removed after the
 * runs; one named by --keep or --resume stays.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/built_options.h"
#include "cli/feed_options.h"
#include "cli/output_files.h"
#include "dish/dish_lengths.h"
#include "farfield/cuts.h"
#include "farfield/file_system.h"
#include "farfield/openems_field.h"
#include "farfield/pattern_text.h"
#include "feedsweep/formats.h"
#include "feedsweep/options.h"
#include "feedsweep/plot.h"
#include "model/version.h"
#include "reflector/efficiency.h"
#include "sweep/deck_cards.h"
#include "sweep/engine.h"
#include "sweep/optimise.h"
#include "sweep/runner.h"
#include "sweep/scratch.h"
#include "sweep/slurm.h"

namespace {

int fail(const std::string& message)
{
    std::cerr << "feedsweep: " << message << '\n';
    return 1;
}

// feedeff's options of the command line, checked as feedeff checks
// them, with the engine's output as their --nec2 file.
bool read_feedeff_options(const sweep_options& opts, feedeff_options& fe, std::string& error)
{
    // Both spellings are caught, the bare option and option=value. For --nec2 the first 7
    // characters must be "--nec2=", so --nec2-phase is not mistaken for it and the message names
    // the right option.
    for (const std::string& a : opts.feedeff_args)
        for (const char* own :
             {"--nec2", "--nec2-phase", "--input", "--write-cut", "--beam-csv"})
            if (a == own || a.compare(0, std::strlen(own) + 1, std::string(own) + "=") == 0) {
                error = std::string(own) + " is not for feedsweep: the engine's output is "
                                           "feedeff's input";
                return false;
            }
    // An input is added so that feedeff's own parser can check the whole set; the name is no more
    // than a word to parse here.
    std::vector<std::string> args = opts.feedeff_args;
    args.push_back("--nec2");
    args.push_back("engine-output");
    std::string why;
    if (parse_feedeff_options(args, fe, why) != feedeff_parse::run) {
        error = "feedeff's options: " + (why.empty() ? "not for a sweep" : why);
        return false;
    }
    if (fe.offset.on || fe.beam.on) {
        error = std::string(fe.offset.on ? "--offset" : "--beam") +
                " is not swept: feedsweep gives the prime-focus and band figures";
        return false;
    }
    if (fe.f_over_d.size() > 1) {
        error = "--fd takes one f/D in a sweep: that row's figures are each point's";
        return false;
    }
    // An f/D no dish takes would fail every point after its engine ran.
    if (fe.f_over_d.size() == 1) {
        // check_half_angle reports by throwing, the rest of this function by its return value, so
        // the exception is turned into an error message here.
        try {
            check_half_angle(half_angle_of(fe.f_over_d[0]));
        } catch (const feed_error& e) {
            error = std::string("--fd: ") + e.what();
            return false;
        }
    }
    return true;
}

bool has_column(const std::vector<metric_column>& columns, const char* key)
{
    for (const metric_column& c : columns)
        if (std::strcmp(c.format.key, key) == 0)
            return true;
    return false;
}

// The goal named; with --band the default, aperture, is the band's mean.
bool read_goal(const sweep_options& opts, const feedeff_options& fe,
               const std::vector<metric_column>& columns, const goal_metric*& goal,
               std::string& error)
{
    // With --band the default goal is renamed before the lookup, and the messages in the loop use
    // the new name; the last message quotes what was typed.
    std::string name = opts.goal == "aperture" && fe.band.on ? "band-mean" : opts.goal;
    for (const goal_metric& g : goal_metrics) {
        if (name != g.name)
            continue;
        goal = &g;
        // A known goal still needs its column in this sweep, as goal_line looks the figure up
        // among the columns.
        if (!has_column(columns, g.key)) {
            error = "--goal " + name + " is none of this sweep's figures; it comes with feedeff's " +
                    g.needs + (fe.band.on ? " without --band" : "");
            return false;
        }
        if (std::strcmp(g.key, "gain_dbi") == 0 && !fe.lengths.dish) {
            error = "--goal gain needs feedeff's --dish";
            return false;
        }
        return true;
    }
    error = "--goal takes aperture, gain, band-min, band-mean or g-over-t, not '" + opts.goal + "'";
    return false;
}

// The folder the points' folders go in: --keep's, made when missing,
// --resume's as it stands, or a new scratch folder (below --workdir with
// --slurm).
bool scratch_root(const sweep_options& opts, std::string& root, std::string& error)
{
    // Resuming takes the folder as it is, so a missing one is an error and is not made as it would
    // be for --keep.
    if (!opts.resume.empty()) {
        struct stat st;
        if (stat(opts.resume.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            error = "--resume: " + opts.resume + " is no folder of a sweep's --keep";
            return false;
        }
        root = absolute_folder(opts.resume);
        return !root.empty();
    }
    if (opts.keep.empty()) {
        struct stat st;
        if (!opts.workdir.empty() && (stat(opts.workdir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
            error = "--workdir: " + opts.workdir + " is not a folder";
            return false;
        }
        root = absolute_folder(make_scratch_root(error, opts.workdir));
        return !root.empty();
    }
    root = opts.keep;
    struct stat st;
    // mkdir makes one level, so the parent has to exist already. A path that exists skips mkdir
    // and goes on to the test for emptiness.
    if (stat(root.c_str(), &st) != 0 && mkdir(root.c_str(), 0755) != 0) {
        error = "--keep: cannot make the folder " + root + ": " + std::strerror(errno);
        return false;
    }
    if (!empty_folder(root)) {
        error = "--keep: " + root + " is not an empty folder";
        return false;
    }
    root = absolute_folder(root);
    return !root.empty();
}

// The outputs, each another file than the others and than the inputs, and
// each file writable, before any engine runs.
bool check_output_files(const sweep_options& opts, std::string& error)
{
    const std::vector<named_file> outputs = {
        {"--plot", opts.plot_path}, {"--write-best", opts.write_best}, {"--keep", opts.keep},
        {"--resume", opts.resume}};
    if (!check_outputs(outputs, {{"the deck", opts.model}, {"the engine", opts.engine}}, error))
        return false;
    // The first two entries are files; --keep and --resume name folders, which scratch_root tests.
    // These indices rely on the order of the list above.
    for (const named_file& f : {outputs[0], outputs[1]})
        if (!f.path.empty() && !check_writable(f, error))
            return false;
    return true;
}

bool has_range(const grid& g)
{
    // Repeated values do not count: 5,5 is no range, 5,6 is. A name without values is passed over
    // before values[0] is read.
    for (const varied& v : g.names)
        for (double x : v.values)
            if (x != v.values[0])
                return true;
    return false;
}

// A name whose values span more than a number holds, for which the
// search has no step; nullptr if none.
const varied* unbounded_range(const grid& g)
{
    for (const varied& v : g.names) {
        // For an empty list both iterators are the end, so the emptiness test must come before
        // they are dereferenced. From -1e308 to 1e308 the difference is 2e308, over a double's
        // largest value of about 1.8e308, and so infinite.
        const auto [lo, hi] = std::minmax_element(v.values.begin(), v.values.end());
        if (!v.values.empty() && !std::isfinite(*hi - *lo))
            return &v;
    }
    return nullptr;
}

// What prepare fills and run uses: setup and slurm say how to run the points, result gathers what
// is reported. write_outputs needs it after the runs too, for the deck and the best point.
struct prepared {
    sweep_setup setup;
    slurm_setup slurm;
    sweep_result result;
};

// The Python of Debian's python3-openems.
const char* const default_python = "/usr/bin/python3";

// The openEMS engine's Python imports its bindings, tried in root before
// the sweep.
bool check_python(const engine_setup& engine, const std::string& root, std::string& error)
{
    const std::string log = root + "/python-check.log";
    int status = 0;
    bool ran = run_command({engine.program, "-c", "import CSXCAD; from openEMS import openEMS"},
                           root, log, status, error);
    std::string said;
    read_text_file(log, said);
    // Read first and then removed, so that the check leaves no log behind in a folder that is
    // kept.
    unlink(log.c_str());
    if (ran && status == 0)
        return true;
    if (!ran)
        return false;
    // Keeps the last line of the output, where Python names the exception: trailing line ends are
    // cut, then everything up to the last line break left. A traceback ending in "ImportError: x"
    // and a newline gives "ImportError: x".
    std::string::size_type end = said.find_last_not_of(" \r\n");
    said = end == std::string::npos ? "" : said.substr(0, end + 1);
    said = said.substr(said.find_last_of('\n') == std::string::npos ? 0 : said.find_last_of('\n') + 1);
    error = "--python " + engine.program + " does not import openEMS' bindings" +
            (said.empty() ? "" : " (" + said + ")") + "; Debian: apt-get install python3-openems";
    return false;
}

// Fills p from the options in an order that matters: feedeff's options decide the columns, the
// columns decide which goals are allowed, and the deck is read before its frequencies are counted.
// No engine runs here, and the notes to stderr come after the last check, so that a refused sweep
// prints its error without them.
bool prepare(const sweep_options& opts, prepared& p, std::string& error)
{
    if (!read_feedeff_options(opts, p.setup.feedeff, error))
        return false;
    const feedeff_options& fe = p.setup.feedeff;
    // --band comes first; then a given f/D or focal length selects the columns for one f/D;
    // otherwise they are those of the best f/D.
    p.result.columns = metric_columns(fe.band.on                          ? metric_set::band
                                      : !fe.f_over_d.empty() || fe.lengths.focal ? metric_set::one_f_over_d
                                                                          : metric_set::best_f_over_d,
                                      fe.noise.on, as_built_asked(fe));
    if (!read_goal(opts, p.setup.feedeff, p.result.columns, p.result.goal, error))
        return false;
    p.setup.g_over_t_goal = std::string(p.result.goal->key) == "g_over_t_db";
    if (opts.max_vswr && !fe.z0) {
        error = "--max-vswr needs feedeff's --z0: the VSWR is on that line";
        return false;
    }
    if (opts.optimise && !has_range(opts.names)) {
        error = "--optimise searches over the names with more than one value; every --vary "
                "here gives one";
        return false;
    }
    if (const varied* v = opts.optimise ? unbounded_range(opts.names) : nullptr) {
        error = "--optimise cannot search " + v->name + ": its values span more than a number holds";
        return false;
    }
    if (!check_output_files(opts, error))
        return false;
    std::string text;
    if (!read_text_file(opts.model, text)) {
        error = "cannot read the deck " + opts.model;
        return false;
    }
    std::vector<std::string> names;
    for (const varied& v : opts.names.names)
        names.push_back(v.name);
    const bool openems = opts.engine == "openems";
    if (!p.setup.deck.read(text, names, error, !openems) ||
        !p.setup.deck.check_grid(opts.names, error)) {
        error = opts.model + ": " + error;
        // The hint is for errors that name a line of the script, where one of Python's braces may
        // have been read as a placeholder.
        if (openems && error.find(": line ") != std::string::npos)
            error += " (a brace of Python's own is no placeholder: write dict() or % formatting)";
        return false;
    }
    if (fe.band.on && !openems) {
        std::string first;
        // Counted in the deck of the first point, with its values filled in, since the raw deck
        // may still hold placeholders.
        p.setup.deck.deck_text(opts.names.point(0), first, error);
        if (deck_frequencies(first) < 2) {
            error = "--band needs a deck of several frequencies; the FR cards of " + opts.model +
                    " ask for one";
            return false;
        }
    }
    if (openems && !openems_supported()) {
        error = "--engine openems: this build reads no openEMS files (it was built without HDF5)";
        return false;
    }
    if (openems) {
        const std::string python = opts.python.empty() ? default_python : opts.python;
        p.setup.engine.kind = engine_kind::openems;
        p.setup.engine.program = find_engine(python);
        if (p.setup.engine.program.empty()) {
            error = "--python " + python + ": no such program";
            return false;
        }
        p.setup.engine.threads = point_threads(opts.jobs, opts.names.size());
    } else {
        p.setup.engine.program = find_engine(opts.engine);
    }
    if (p.setup.engine.program.empty()) {
        error = opts.engine_given ? "--engine " + opts.engine + ": no such program"
                                  : "the NEC-2 engine nec2c is not installed (Debian: apt-get "
                                    "install nec2c), or name one with --engine";
        return false;
    }
    if (opts.slurm && !find_slurm(opts.slurm_opts, p.slurm, error))
        return false;
    p.result.model = opts.model;
    p.result.engine = opts.engine;
    p.result.feedeff_args = opts.feedeff_args;
    p.result.names = opts.names;
    // --resume counts as keeping: run removes the root when keep is false, and that would delete
    // the folder the user named.
    p.setup.keep = !opts.keep.empty() || !opts.resume.empty();
    p.setup.max_vswr = opts.max_vswr;
    p.setup.resume = !opts.resume.empty();
    p.setup.timeout = opts.timeout;
    p.setup.timeout_text = opts.timeout_text;
    p.result.title = opts.title_given ? opts.title : opts.model;
    p.result.fixed_position = p.setup.feedeff.lengths.shift.has_value();
    const std::string note = bare_length_note(fe.lengths);
    if (!note.empty())
        std::cerr << "feedsweep: " << note << '\n';
    for (const varied& v : opts.names.names)
        if (!v.note.empty())
            std::cerr << "feedsweep: note: " << v.note << '\n';
    // varied_key works from p.result, so its columns and names have to be set by now.
    for (std::size_t k = 0; k < opts.names.names.size(); ++k)
        if (varied_key(p.result, k) != opts.names.names[k].name)
            std::cerr << "feedsweep: note: --vary " << opts.names.names[k].name
                      << " has the name of a figure's column; the CSV and JSON call it "
                      << varied_key(p.result, k) << '\n';
    if (!fe.request.freq_given && !fe.band.on) {
        // The deck is made for a note alone, so a message from deck_text goes to ignored and
        // leaves error as it was.
        std::string first, ignored;
        p.setup.deck.deck_text(opts.names.point(0), first, ignored);
        const int count = deck_frequencies(first);
        if (count > 1)
            std::cerr << "feedsweep: note: " << opts.model << " runs " << count
                      << " frequencies; each point is analysed at the first, "
                      << frequency_text(deck_first_frequency(first))
                      << " (--freq MHZ picks another, --band takes them all)\n";
    }
    return true;
}

// The plot and the best deck, each written whole or not at all.
bool write_outputs(const sweep_options& opts, const prepared& p, std::string& error)
{
    std::vector<output_file> files;
    if (!opts.plot_path.empty())
        files.push_back({opts.plot_path, sweep_plot_text(p.result)});
    // The optimum goes before the best grid point. With neither the pointer is null, which is an
    // error when --write-best was asked for.
    const point_result* best = p.result.optimum ? &p.result.optimum->point
                               : p.result.best  ? &p.result.points[*p.result.best]
                                                : nullptr;
    if (!opts.write_best.empty()) {
        std::string deck;
        if (!best) {
            error = "--write-best: no point gave the " + std::string(p.result.goal->words);
            // Returning before write_files means that the plot is not written either.
            return false;
        }
        if (!p.setup.deck.deck_text(best->values, deck, error))
            return false;
        files.push_back({opts.write_best, deck});
    }
    return files.empty() || write_files(files, error);
}

int run(const sweep_options& opts)
{
    prepared p;
    std::string error;
    // prepare goes first, so that a folder is made just for a sweep that passed its checks.
    if (!prepare(opts, p, error) || !scratch_root(opts, p.setup.root, error))
        return fail(error);
    // This check waits until the root is there, as it puts its log in that folder.
    if (p.setup.engine.kind == engine_kind::openems &&
        !check_python(p.setup.engine, p.setup.root, error)) {
        if (!p.setup.keep)
            remove_tree(p.setup.root);
        return fail(error);
    }
    progress shown(progress_style_of(opts.quiet), opts.names.size());
    std::vector<point_result> points;
    bool submitted = true;
    int caught = run_watched(
        [&] {
            if (opts.slurm)
                submitted = run_grid_slurm(p.setup, p.slurm, opts.names, shown, points, error);
            else
                run_grid(p.setup, opts.names, opts.jobs, shown, points);
        },
        shown);
    if (!submitted) {
        shown.finish(", not submitted");
        if (!p.setup.keep)
            remove_tree(p.setup.root);
        return fail(error);
    }
    // A stopped sweep can leave points that did not finish; they are dropped. The best is an
    // index, so it is looked for after this, in the shortened list.
    for (point_result& r : points)
        if (r.done)
            p.result.points.push_back(std::move(r));
    p.result.best = best_point(p.result);
    // The search starts from the best grid point. If a signal stops it, the optimum is left unset
    // and the grid's results stand alone.
    if (!caught && opts.optimise && p.result.best) {
        search_limits limits{opts.xtol, opts.max_runs};
        optimum_result o;
        // The threads were set for the grid's jobs; the search is counted as one job of one point.
        if (p.setup.engine.kind == engine_kind::openems)
            p.setup.engine.threads = point_threads(1, 1);
        caught = run_watched(
            [&] { o = optimise(p.setup, p.result, p.result.points[*p.result.best], limits, shown); },
            shown);
        if (!caught)
            p.result.optimum = o;
    }
    shown.finish(caught ? ", stopped" : "");
    if (!p.setup.keep)
        remove_tree(p.setup.root);
    if (!caught) {
        std::vector<std::string> notes;
        if (p.result.best)
            notes = edge_notes(opts.names, p.result.points[*p.result.best].values, "the best");
        if (p.result.optimum)
            for (const std::string& n :
                 edge_notes(opts.names, p.result.optimum->point.values, "the optimum's"))
                notes.push_back(n);
        const std::string off_axis = off_axis_points_note(p.result);
        if (!off_axis.empty())
            notes.push_back(off_axis);
        for (const std::string& n : notes)
            std::cerr << "feedsweep: note: " << n << '\n';
    }
    // Printed after a stop as well, so that the points already done are not lost.
    std::cout << sweep_text(p.result, opts.format);
    // Flushed so that a failed write shows in the stream's state, which is tested further down.
    std::cout.flush();
    // The shell's convention for a signal: SIGINT is 2 and gives 130. The plot and the best deck
    // are not written then.
    if (caught)
        return 128 + caught;
    if (!write_outputs(opts, p, error))
        return fail(error);
    if (!std::cout)
        return fail("cannot write the output");
    // Without a best point the results have been printed all the same, and the exit status of 1
    // tells a calling script.
    return p.result.best ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Called before anything else, so that no thread or engine is started ahead of it.
    block_stop_signals();
    std::vector<std::string> args(argv + 1, argv + argc);
    sweep_options opts;
    std::string error;
    try {
        switch (parse_sweep_options(args, opts, error)) {
        case sweep_parse::help:
            std::cout << feedsweep_help;
            return 0;
        case sweep_parse::version:
            std::cout << "feedsweep " << talveros_version << '\n';
            return 0;
        case sweep_parse::fail:
            return fail(error + " (feedsweep --help tells the options)");
        case sweep_parse::run:
            break;
        }
        return run(opts);
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler has to stand before the general
        // one.
        return fail("out of memory");
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
