#include "sweep/point.h"

#include <sys/stat.h>
#include <unistd.h>

#include "dish/band.h"
#include "dish/facing.h"
#include "dish/lengths.h"
#include "dish/run.h"
#include "farfield/read_cut.h"
#include "model/fixed_text.h"
#include "model/number_text.h"
#include "reflector/level_angle.h"
#include "sweep/engine.h"
#include "sweep/scratch.h"

namespace {

// Drop in dB of the plane angles the sweep reports.
constexpr double edge_drop_db = 10.0;

// The file's last lines that say something, at most count of them joined
// by " / ": what a failed engine said last, on its standard output or in
// its output file.
std::string last_words(const std::string& log_path, int count = 1)
{
    std::string log;
    if (!read_text_file(log_path, log))
        return "";
    std::string words;
    std::string::size_type end = log.find_last_not_of(" \t\r\n");
    for (int n = 0; n < count && end != std::string::npos; ++n) {
        std::string::size_type begin = log.find_last_of('\n', end);
        begin = begin == std::string::npos ? 0 : begin + 1;
        std::string line = log.substr(begin, end - begin + 1);
        line = line.substr(line.find_first_not_of(" \t"));
        if (line.size() > 120)
            line = line.substr(0, 120) + "...";
        words = words.empty() ? line : line + " / " + words;
        end = begin == 0 ? std::string::npos : log.find_last_not_of(" \t\r\n", begin - 1);
    }
    return words;
}

}  // namespace

bool finished_before(const sweep_setup& setup, const std::string& dir,
                     const std::string& deck_text, int& status)
{
    std::string deck, text;
    if (!read_text_file(dir + "/" + model_file_name(setup.engine.kind), deck) || deck != deck_text ||
        !read_text_file(dir + "/" + status_file, text))
        return false;
    try {
        std::size_t used = 0;
        status = std::stoi(text, &used);
        return used + 1 == text.size() && text.back() == '\n';
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// The reason without the scratch path that every message of the reader
// starts with.
std::string without_path(const std::string& message, const std::string& path)
{
    if (message.compare(0, path.size() + 2, path + ": ") == 0)
        return message.substr(path.size() + 2);
    return message;
}

// The folder of a point done: its known files, then the folder, and
// whatever else the engine left in it only when that fails.
void remove_point_folder(const std::string& dir, std::initializer_list<std::string> files)
{
    for (const std::string& f : files)
        unlink(f.c_str());
    if (rmdir(dir.c_str()) != 0)
        remove_tree(dir);
}

// feedeff's noise of the row: at its one f/D; without one, with the
// goal G/T the row and its noise at the f/D best for G/T, else the
// gain's best row's noise, so that every column of a row is of one f/D.
void add_noise(const sweep_setup& setup, const feed_analysis& a, point_result& r)
{
    const feedeff_options& opts = setup.feedeff;
    noise_report n = analyse_noise(a, opts.noise);
    if (!opts.f_over_d.empty() || opts.lengths.focal) {
        r.noise = n.best_gain_noise;
        return;
    }
    if (!setup.g_over_t_goal) {
        r.noise = n.best_gain_noise;
        r.g_over_t_row = a.best;
        return;
    }
    r.row = n.best;
    r.noise = n.best_noise;
    r.g_over_t_row = n.best;
    r.g_over_t_at_limit = n.best_at_limit;
}

// The status of a point whose feed does not face the dish, after any other.
void mark_off_axis(point_result& r, const std::string& place)
{
    r.off_axis = true;
    r.status += (r.status.empty() ? "" : "; ") + std::string("off the axis: ") + place;
}

void analyse(const sweep_setup& setup, const std::string& out, point_result& r)
{
    feedeff_options opts = setup.feedeff;
    if (setup.engine.kind == engine_kind::openems) {
        opts.nec_path.clear();
        opts.field_path = out;
        opts.field.input = input_kind::openems;
    } else {
        opts.nec_path = out;
    }
    try {
        if (opts.band.on) {
            band_analysis b = analyse_band(band_inputs(opts), opts.lengths, opts.f_over_d);
            r.band = band_figures{b.f_over_d, b.aperture.min, b.aperture.mean,
                                  b.position_m * 1000};
            if (!b.off_axis.empty()) {
                const off_axis_at& most = largest_off_axis(b.off_axis);
                mark_off_axis(r, off_axis_place(most.peak) + " at " + mhz_text(most.freq_mhz) +
                                     " MHz");
            }
            return;
        }
        feed_analysis a = prime_focus_analysis(read_feed_input(opts), opts, false);
        r.row = a.best;
        if (opts.noise.on)
            add_noise(setup, a, r);
        if (setup.max_vswr && a.best.vswr && *a.best.vswr > *setup.max_vswr) {
            r.over_limit = true;
            r.status = "VSWR " + fixed_text(*a.best.vswr, 2) + " above " +
                       short_text(*setup.max_vswr);
        }
        if (a.off_axis)
            mark_off_axis(r, off_axis_place(*a.off_axis));
        r.angle_e_10db = level_drop_angle(a.fields.theta, plane_levels(a.fields.A), edge_drop_db);
        r.angle_h_10db = level_drop_angle(a.fields.theta, plane_levels(a.fields.B), edge_drop_db);
    } catch (const std::exception& e) {
        r.status = without_path(e.what(), out);
    }
}

// The status of the point's engine run in dir, or with resume that of a
// finished run kept there. False, with problem empty, when the runs are
// stopped; problem says what kept the engine from running.
bool engine_status(const sweep_setup& setup, const std::string& dir, const std::string& text,
                   int& status, std::string& problem)
{
    if (setup.resume) {
        if (finished_before(setup, dir, text, status))
            return true;
        remove_tree(dir);
    }
    const std::string deck = dir + "/" + model_file_name(setup.engine.kind);
    if (mkdir(dir.c_str(), 0755) != 0 || !write_text_file(deck, text)) {
        problem = "cannot write the deck in " + dir;
        return true;
    }
    if (!run_engine(setup.engine, dir, dir + "/engine.log", setup.timeout, status, problem))
        return !problem.empty();
    if (setup.keep && !write_text_file(dir + "/" + status_file, std::to_string(status) + "\n"))
        problem = "cannot write in " + dir;
    return true;
}

// The point's outcome from its engine's status (or the problem that kept
// it from running) and the files in dir.
point_result outcome(const sweep_setup& setup, const std::vector<double>& values,
                     const std::string& dir, int status, const std::string& problem)
{
    point_result r;
    r.values = values;
    const engine_kind kind = setup.engine.kind;
    const std::string deck = dir + "/" + model_file_name(kind),
                      out = dir + "/" + output_file_name(kind), log = dir + "/engine.log";
    if (!problem.empty()) {
        r.status = problem;
    } else if (status == engine_timed_out) {
        r.status = "timed out after " + setup.timeout_text + " s";
    } else if (status != 0) {
        std::string words = last_words(log);
        if (words.empty() && kind == engine_kind::nec2)
            words = last_words(out);
        r.status = "the engine failed (exit status " + std::to_string(status) + ")" +
                   (words.empty() ? "" : ": " + words);
    } else if (access(out.c_str(), F_OK) != 0) {
        std::string words = last_words(log, 3);
        r.status = (kind == engine_kind::openems
                        ? "the model wrote no " + output_file_name(kind) + " in its folder"
                        : std::string("the engine wrote no output (exit status 0)")) +
                   (words.empty() ? "" : ": " + words);
    } else {
        analyse(setup, out, r);
    }
    r.done = true;
    if (!setup.keep)
        remove_point_folder(dir, {deck, out, log, dir + "/" + status_file});
    return r;
}

}  // namespace

point_result finish_point(const sweep_setup& setup, const std::vector<double>& values,
                          const std::string& folder, int status)
{
    return outcome(setup, values, setup.root + "/" + folder, status, "");
}

point_result run_point(const sweep_setup& setup, const std::vector<double>& values,
                       const std::string& folder)
{
    const std::string dir = setup.root + "/" + folder;
    std::string text, problem;
    int status = 0;
    if (setup.deck.deck_text(values, text, problem) &&
        !engine_status(setup, dir, text, status, problem)) {
        if (!setup.keep)
            remove_tree(dir);
        point_result r;
        r.values = values;
        return r;
    }
    return outcome(setup, values, dir, status, problem);
}
