/*
 * Turns the command line of feedsweep into a sweep_options and tells the caller whether to run,
 * print the help or the version, or stop with an error text. The arguments are first split by hand
 * into the sweep's own and those for feedeff, and CLI11 sees only the former. It fills plain
 * strings, which are then checked and converted option by option, so an error can quote the text
 * as typed. Rules that join several options follow, since they need the converted values, and the
 * --vary texts are read into the grid last. The first step that fails ends the parse.
 */
#include "feedsweep/options.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <thread>

#include "cli/value_options.h"

// The defaults quoted here are plain text. 0.001 for --xtol, 200 for --max-runs and 600 for
// --timeout are set in sweep_options, and 86400 in parse_sweep_options, so a change there needs
// one here.
const std::string feedsweep_help =
    "Usage: feedsweep [options] MODEL.nec --vary NAME=FROM:TO:STEP [--vary ...]\n"
    "                 [feedeff options]\n"
    "       feedsweep --engine openems [options] MODEL.py --vary ...\n"
    "                 [feedeff options]\n"
    "\n"
    "Runs a NEC-2 deck with placeholders, {NAME} or an expression such as\n"
    "{-spacing} or {disc/2}, at every point of the grid of the --vary values,\n"
    "on every core, and gives one row of feedeff's figures a point. The feedeff\n"
    "options (--dish, --feed-dia, --shift, --fd with one value or --focal,\n"
    "--band, --pol, --freq, --noise) follow MODEL.nec; the point's NEC-2 output\n"
    "is feedeff's --nec2 file.\n"
    "\n"
    "With feedeff's --noise (and --elevation, --t-ground, --t-sky, --t-rx,\n"
    "--feed-roll) a row ends with feedeff's t_ant_k and g_over_t_db: with one\n"
    "--fd or --focal at that f/D; without, at feedeff's f/D best for G/T, which\n"
    "the column g_over_t_f_over_d before them gives (the other columns stay at\n"
    "the best f/D for aperture efficiency). With several elevations T_A is\n"
    "their mean and G/T that of the mean, as in feedeff's rows.\n"
    "\n"
    "With --engine openems, MODEL.py is an openEMS Python script with the same\n"
    "placeholders (a brace of Python's own, a dict or an f-string, is refused:\n"
    "write dict() or % formatting); it runs as PYTHON model.py in the point's\n"
    "folder and writes the far field over the whole sphere as nf2ff.h5 there,\n"
    "which is read as feedeff's field file. It reads its thread count from the\n"
    "environment variable FEEDSWEEP_THREADS: the cores shared among the -j\n"
    "points (through Slurm, the task's -c).\n"
    "A point whose filled model is byte for byte that of another is run once.\n"
    "\n"
    "Options:\n"
    "  --vary NAME=FROM:TO:STEP  or NAME=V1,V2,...: the values of a placeholder's\n"
    "               name; the grid is the product of all (at most 100000 points)\n"
    "  --engine PROG the NEC-2 engine, run as PROG -i DECK -o OUTPUT (default\n"
    "               nec2c), or openems: MODEL.py is an openEMS script\n"
    "  --python PATH the Python with openEMS' bindings (default /usr/bin/python3)\n"
    "  --slurm      run the points as one job array of a Slurm cluster (sbatch)\n"
    "  --slurm-opts \"...\"  options for sbatch, such as \"-p short -c 8\"; -c sets the\n"
    "               openEMS threads of a point\n"
    "  --workdir DIR with --slurm, the points' folders go below DIR, a folder every\n"
    "               node reaches (or give --keep such a folder)\n"
    "  -j N         run N engines at once (default: the number of cores)\n"
    "  --goal G     aperture (default) or gain (needs --dish); with --band\n"
    "               band-mean (the default there) or band-min; with --noise\n"
    "               g-over-t: ranks the points\n"
    "  --format F   table (default), csv or json\n"
    "  --plot FILE  an EPS plot: the metrics against one varying name, a map of\n"
    "               the goal over two, the goal against each name through the\n"
    "               best point over more; names of one value are held\n"
    "  --optimise   search on from the best point (BOBYQA, within the ranges)\n"
    "  --xtol X     the search's tolerance, a fraction of each range (default 0.001)\n"
    "  --max-runs N at most N engine runs of the search (default 200)\n"
    "  --max-vswr V with feedeff's --z0: a point whose VSWR is above V is marked\n"
    "               and kept out of the best point and the search's goal\n"
    "  --write-best FILE  the deck of the optimum (or of the best point)\n"
    "  --title TEXT the heading of the --plot page (default: the deck's name)\n"
    "  --timeout S  end an engine running longer than S seconds, with what it\n"
    "               started; its point gets the status 'timed out after S s'\n"
    "               and the sweep goes on (default 600; 86400 with --engine\n"
    "               openems; through Slurm, sbatch's --time instead)\n"
    "  --keep DIR   keep the points' decks and outputs in DIR (new or empty)\n"
    "  --resume DIR go on with a sweep kept in DIR by --keep and stopped: the\n"
    "               points with a finished run are read again, the others run,\n"
    "               and the outputs are those of a whole run\n"
    "  --quiet      no progress on the error stream\n"
    "  --version    print the version and exit\n"
    "  -h, --help   print this help and exit\n";

namespace {

// Options that take a value, matched by hand in sweep_option. A new one has to stand here and be
// registered in parse_sweep_options too: without its entry here it is refused before the model,
// and after the model it goes to feedeff.
const char* const value_options[] = {"--vary",   "-j",         "--engine",  "--goal",
                                     "--format", "--plot",     "--xtol",    "--max-runs",
                                     "--max-vswr", "--write-best", "--keep", "--timeout",
                                     "--resume", "--title", "--python", "--slurm-opts",
                                     "--workdir"};

constexpr int max_jobs = 4096;
constexpr int max_search_runs = 1000000;
// The --timeout error has this limit written out as 1e6, so the two must change together; the
// errors for -j and --max-runs are built from their constants.
constexpr double max_timeout = 1e6;
// Flags are compared whole, so --quiet=1 is not taken for one. Both spellings of --optimise are
// needed here, as both are registered for the same flag.
const char* const flag_options[] = {"--quiet", "--optimise", "--optimize", "-h", "--help",
                                    "--version", "--slurm"};

// 0: not the sweep's; 1: a flag or NAME=VALUE; 2: takes the next argument.
int sweep_option(const std::string& a)
{
    for (const char* f : flag_options)
        if (a == f)
            return 1;
    for (const char* o : value_options) {
        std::string n = o;
        // The bare name means that the value is the next argument.
        if (a == n)
            return 2;
        // The = is part of the comparison, so --plot=x.eps matches --plot but --plotter does not.
        // The value is already in the argument, hence 1 and not 2.
        if (a.compare(0, n.size() + 1, n + "=") == 0)
            return 1;
    }
    // The joined form, such as -j8. Only digits may follow: -jx is not the sweep's, and a bare -j
    // was already found in value_options.
    if (a.size() > 2 && a.compare(0, 2, "-j") == 0 &&
        a.find_first_not_of("0123456789", 2) == std::string::npos)
        return 1;
    return 0;
}

bool split_arguments(const std::vector<std::string>& args, std::vector<std::string>& own,
                     std::vector<std::string>& feedeff, std::string& error)
{
    bool model_seen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        int kind = sweep_option(a);
        if (kind > 0) {
            // sbatch's options begin with a dash: joined, they are no option of ours.
            if (kind == 2 && a == "--slurm-opts" && i + 1 < args.size())
                own.push_back(a + "=" + args[++i]);
            else
                own.push_back(a);
            // The value is taken along whatever it looks like, so it cannot be mistaken for the
            // model or a feedeff option. When no argument is left, the option goes in alone and
            // read_values checks for its value.
            if (kind == 2 && a != "--slurm-opts" && i + 1 < args.size())
                own.push_back(args[++i]);
        } else if (model_seen) {
            feedeff.push_back(a);
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + a + " (feedeff's options go after MODEL.nec)";
            return false;
        } else {
            // An empty argument lands here too and counts as the model.
            own.push_back(a);
            model_seen = true;
        }
    }
    return true;
}

// Checked as a double, so that no value outside int is ever cast.
bool read_whole(const std::string& text, const char* name, int least, int most, int& value,
                std::string& error)
{
    double v = 0;
    // The range test is a negation so that NaN, for which every comparison is false, is refused as
    // well. The floor test then refuses fractions: for 1 to 4096, 2.5 fails and 4096 passes. On
    // failure value is left alone.
    if (!read_number(text, v) || !(v >= least && v <= most) || v != std::floor(v)) {
        error = std::string(name) + " takes a whole number from " + std::to_string(least) +
                " to " + std::to_string(most) + ", not '" + text + "'";
        return false;
    }
    // The cast is exact, as v is whole and lies between two ints.
    value = static_cast<int>(v);
    return true;
}

// Only the exact lower-case words match; on any other opts.format keeps its value.
bool read_choice(const std::string& text, sweep_options& opts, std::string& error)
{
    if (text == "table")
        opts.format = sweep_format::table;
    else if (text == "csv")
        opts.format = sweep_format::csv;
    else if (text == "json")
        opts.format = sweep_format::json;
    else {
        error = "--format takes table, csv or json, not '" + text + "'";
        return false;
    }
    return true;
}

// The texts as typed, before any conversion. An empty string stands for an option not given.
struct option_text {
    std::vector<std::string> vary;
    std::string jobs, engine, goal, format, plot, xtol, max_runs, max_vswr, write_best, keep,
        timeout, resume, title;
    std::string python, slurm_opts, workdir;
    std::vector<std::string> model;
};

// Checks the texts and converts them into opts. The numbers are touched only when their option was
// given, so the defaults of sweep_options stay otherwise. It must run after the command line is
// parsed, and on failure opts may be partly filled.
bool read_values(const CLI::App& app, const option_text& t, sweep_options& opts,
                 std::string& error)
{
    // --slurm-opts is not in this list because its value begins with a dash; it has a check of its
    // own at the end. --vary is checked text by text in read_vary.
    const std::pair<const char*, const std::string*> needed[] = {
        {"-j", &t.jobs},         {"--engine", &t.engine},         {"--goal", &t.goal},
        {"--format", &t.format}, {"--plot", &t.plot},             {"--xtol", &t.xtol},
        {"--max-runs", &t.max_runs}, {"--max-vswr", &t.max_vswr},
        {"--write-best", &t.write_best}, {"--keep", &t.keep},
        {"--timeout", &t.timeout},   {"--resume", &t.resume},         {"--title", &t.title},
        {"--python", &t.python},     {"--workdir", &t.workdir}};
    for (const auto& n : needed)
        if (!value_present(app, n.first, *n.second, "a value", error))
            return false;
    if (option_given(app, "-j") && !read_whole(t.jobs, "-j", 1, max_jobs, opts.jobs, error))
        return false;
    if (option_given(app, "--max-runs") &&
        !read_whole(t.max_runs, "--max-runs", 1, max_search_runs, opts.max_runs, error))
        return false;
    if (option_given(app, "--timeout")) {
        // Negated comparisons again, so that NaN fails. 1e6 itself is accepted and 0 is not.
        if (!read_number(t.timeout, opts.timeout) || !(opts.timeout > 0.0) ||
            !(opts.timeout <= max_timeout)) {
            error = "--timeout takes seconds above 0 and at most 1e6, not '" + t.timeout + "'";
            return false;
        }
        // The text goes along as typed, so number and text have to be set together wherever the
        // timeout changes.
        opts.timeout_text = t.timeout;
    }
    // Both ends are excluded here: 0 and 1 are refused.
    if (option_given(app, "--xtol") &&
        (!read_number(t.xtol, opts.xtol) || !(opts.xtol > 0.0) || !(opts.xtol < 1.0))) {
        error = "--xtol takes a fraction of the range above 0 and below 1, not '" + t.xtol + "'";
        return false;
    }
    if (option_given(app, "--max-vswr")) {
        double v = 0;
        // Read into a local first, because opts.max_vswr has to stay empty unless a valid limit is
        // given. 1 is the VSWR of a perfect match, the least there is.
        if (!read_number(t.max_vswr, v) || !(v >= 1)) {
            error = "--max-vswr takes a VSWR of 1 or more, not '" + t.max_vswr + "'";
            return false;
        }
        opts.max_vswr = v;
    }
    if (option_given(app, "--format") && !read_choice(t.format, opts, error))
        return false;
    if (option_given(app, "--engine")) {
        opts.engine = t.engine;
        // Tells an explicit --engine nec2c from the default of the same name.
        opts.engine_given = true;
    }
    if (option_given(app, "--goal"))
        opts.goal = t.goal;
    // Copied without asking option_given: an option not given has an empty text, which is also the
    // default in opts.
    opts.plot_path = t.plot;
    opts.write_best = t.write_best;
    opts.keep = t.keep;
    opts.resume = t.resume;
    opts.title = t.title;
    opts.title_given = option_given(app, "--title");
    if (!opts.resume.empty() && !opts.keep.empty()) {
        error = "--resume DIR goes on keeping the points in DIR; not with --keep";
        return false;
    }
    opts.python = t.python;
    opts.workdir = t.workdir;
    opts.slurm_opts = t.slurm_opts;
    if (option_given(app, "--slurm-opts") &&
        !value_not_missing("--slurm-opts", t.slurm_opts, "sbatch's options", error))
        return false;
    return true;
}

// The options that belong to one engine or to the cluster.
bool check_engine_options(const sweep_options& opts, std::string& error)
{
    const bool openems = opts.engine == "openems";
    if (!openems && !opts.python.empty()) {
        error = "--python is for --engine openems";
        return false;
    }
    if (!opts.slurm) {
        // Each pair is an option's name and whether it was used; the error names the first one
        // used.
        for (auto o : {std::make_pair("--slurm-opts", !opts.slurm_opts.empty()),
                       std::make_pair("--workdir", !opts.workdir.empty())})
            if (o.second) {
                error = std::string(o.first) + " is for --slurm";
                return false;
            }
        return true;
    }
    // Any one of the three folders is enough.
    if (opts.workdir.empty() && opts.keep.empty() && opts.resume.empty()) {
        error = "--slurm needs --workdir DIR (or --keep DIR), a folder the cluster's nodes share";
        return false;
    }
    if (opts.optimise) {
        error = "--optimise runs one point at a time: it is not for --slurm";
        return false;
    }
    return true;
}

}  // namespace

sweep_parse parse_sweep_options(const std::vector<std::string>& args, sweep_options& opts,
                                std::string& error)
{
    // Starts from the defaults, so nothing of an earlier call stays in opts.
    opts = sweep_options();
    unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the number of cores is unknown; one engine at a time
    // is run then. -j replaces this value in read_values.
    opts.jobs = cores > 0 ? static_cast<int>(cores) : 1;
    std::vector<std::string> own;
    if (!split_arguments(args, own, opts.feedeff_args, error))
        return sweep_parse::fail;

    CLI::App app;
    // CLI11 writes through references to t, opts and the local flags, so they have to live until
    // the command line has been parsed.
    option_text t;
    bool version = false, optimise = false;
    app.add_flag("--version", version);
    app.add_flag("--quiet", opts.quiet);
    app.add_flag("--optimise,--optimize", optimise);
    app.add_flag("--slurm", opts.slurm);
    // Each --vary takes at most one value, which leaves a model after it alone. TakeAll keeps the
    // values of all the occurrences, in order.
    app.add_option("--vary", t.vary)->expected(0, 1)->multi_option_policy(
        CLI::MultiOptionPolicy::TakeAll);
    add_value_option(app, "-j", t.jobs);
    for (auto n : {std::make_pair("--engine", &t.engine), std::make_pair("--goal", &t.goal),
                   std::make_pair("--format", &t.format), std::make_pair("--plot", &t.plot),
                   std::make_pair("--xtol", &t.xtol), std::make_pair("--max-runs", &t.max_runs),
                   std::make_pair("--max-vswr", &t.max_vswr),
                   std::make_pair("--write-best", &t.write_best),
                   std::make_pair("--keep", &t.keep), std::make_pair("--timeout", &t.timeout),
                   std::make_pair("--resume", &t.resume), std::make_pair("--title", &t.title),
                   std::make_pair("--python", &t.python),
                   std::make_pair("--slurm-opts", &t.slurm_opts),
                   std::make_pair("--workdir", &t.workdir)})
        add_value_option(app, n.first, *n.second);
    app.add_option("model", t.model);

    bool help = false;
    if (!parse_command_line(app, own, help, error))
        return sweep_parse::fail;
    // Help and version are answered before the values are checked, so "--help --xtol 5" still
    // prints the help, and help wins over version. An unknown option before the model has already
    // failed in split_arguments, even next to --help.
    if (help)
        return sweep_parse::help;
    if (version)
        return sweep_parse::version;
    if (!no_unknown_options(app, error) || !read_values(app, t, opts, error))
        return sweep_parse::fail;
    // Has to be set before check_engine_options, which refuses it together with --slurm.
    opts.optimise = optimise;
    if (!check_engine_options(opts, error))
        return sweep_parse::fail;
    // A fine openEMS model runs for an hour where nec2c takes seconds.
    if (opts.engine == "openems" && !option_given(app, "--timeout")) {
        // This needs the engine from read_values, and a --timeout on the command line is kept.
        opts.timeout = 86400;
        opts.timeout_text = "86400";
    }
    if (t.model.size() != 1 || t.model[0].empty()) {
        error = t.model.empty() ? "a NEC-2 deck MODEL.nec is needed" : "one MODEL.nec only";
        return sweep_parse::fail;
    }
    opts.model = t.model[0];
    if (t.vary.empty()) {
        error = "at least one --vary NAME=FROM:TO:STEP is needed";
        return sweep_parse::fail;
    }
    for (const std::string& v : t.vary) {
        varied named;
        if (!read_vary(v, named, error))
            return sweep_parse::fail;
        // The names join the grid in the order of the command line.
        opts.names.names.push_back(named);
    }
    // Checked after the loop, because the grid as a whole is known only when every name has its
    // values.
    if (!check_grid(opts.names, error))
        return sweep_parse::fail;
    return sweep_parse::run;
}
