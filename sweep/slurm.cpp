/*
 * Runs a sweep's grid as one Slurm job array and analyses each point on this machine as its task
 * leaves the queue. run_grid_slurm writes a deck folder per distinct point, submits the script
 * built by job_script, then polls squeue until no point is left. A task hands over its exit status
 * as a file in its point's folder, and collect_task takes a missing file to mean that the task was
 * lost. Grid indices count from 0 and task ids from 1, so one is added between them. find_slurm
 * must have filled the slurm_setup first.
 */
#include "sweep/slurm.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "sweep/cache.h"
#include "sweep/engine.h"
#include "sweep/runner.h"
#include "sweep/scratch.h"

namespace {

// Seconds between two looks at the queue; a point takes minutes.
constexpr int queue_interval_s = 2;

// Quotes text as one word for the shell. A quote inside closes the string, adds an escaped quote
// and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text)
{
    std::string q = "'";
    for (char c : text)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Words of the text split at blanks, '...' and "..." grouping.
bool split_words(const std::string& text, std::vector<std::string>& words)
{
    std::string word;
    bool in_word = false;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '\'' || c == '"') {
            // An opening quote starts a word even when nothing follows, so '' yields an empty
            // word, and a"b c"d joins into the one word ab cd.
            quote = c;
            in_word = true;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (in_word)
                words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word)
        words.push_back(word);
    return quote == 0;
}

// Runs a cluster command in root, its output in text. False, with a
// message, when it does not start or fails.
bool query(const std::vector<std::string>& args, const std::string& root, std::string& text,
           std::string& error)
{
    // One log name serves every cluster command, so two queries must not overlap in the same root.
    const std::string log = root + "/slurm-command.log";
    int status = 0;
    text.clear();
    bool ran = run_command(args, root, log, status, error);
    // Read before the status is judged, because queued_tasks also searches the text of a failed
    // squeue.
    read_text_file(log, text);
    unlink(log.c_str());
    if (!ran)
        return false;
    if (status != 0) {
        std::string::size_type end = text.find_last_not_of(" \r\n");
        error = args[0] + " failed (exit status " + std::to_string(status) + ")" +
                (end == std::string::npos ? "" : ": " + text.substr(0, end + 1));
        return false;
    }
    return true;
}

// Looks at the queue that many times in a row, when squeue fails, before
// the points left are given up.
constexpr int queue_failures_allowed = 150;

enum class queue_look { listed, over, failed };

// The task ids of the array not yet ended (pending, running, completing);
// over when squeue knows the job no more.
queue_look queued_tasks(const slurm_setup& slurm, const std::string& job, const std::string& root,
                        std::set<std::size_t>& tasks, std::string& error)
{
    std::string text;
    tasks.clear();
    if (!query({slurm.squeue, "-h", "-r", "-j", job, "-o", "%K %t"}, root, text, error))
        return text.find("Invalid job id") != std::string::npos ? queue_look::over
                                                                : queue_look::failed;
    // States of a finished task. A state not in this set counts as still queued, so an unfamiliar
    // one delays a point rather than giving it up.
    static const std::set<std::string> ended = {"CD", "F", "CA", "TO", "NF", "OOM", "PR",
                                                "BF", "DL", "RV"};
    std::string::size_type from = 0;
    while (from < text.size()) {
        std::string::size_type end = text.find('\n', from);
        std::string line = text.substr(from, end == std::string::npos ? end : end - from);
        from = end == std::string::npos ? text.size() : end + 1;
        std::string::size_type blank = line.find(' ');
        // At most nine digits pass, which keeps stoul in range. The line "3 R" gives id 3 and
        // state R and is kept; "3 CD" is dropped as ended.
        if (blank == 0 || blank == std::string::npos || blank > 9)
            continue;
        std::string id = line.substr(0, blank), state = line.substr(blank + 1);
        if (id.find_first_not_of("0123456789") == std::string::npos && !ended.count(state))
            tasks.insert(std::stoul(id));
    }
    return queue_look::listed;
}

// Why a task ended without an exit status of its engine: its state as
// sacct gives it, when it does.
std::string lost_task(const slurm_setup& slurm, const std::string& job, std::size_t task,
                      const std::string& root)
{
    std::string text, error;
    const std::string id = job + "_" + std::to_string(task);
    if (query({slurm.sacct, "-n", "-X", "-P", "-j", id, "-o", "State"}, root, text, error)) {
        // Only the first line counts; without a line end, end is npos and substr takes the whole
        // text. An empty state falls through to the general message.
        std::string::size_type end = text.find_first_of("\r\n");
        std::string state = text.substr(0, end);
        if (!state.empty())
            return "the cluster's job " + id + " ended " + state + " before its engine did";
    }
    return "the cluster's job " + id + " ended before its engine did: cancelled or its node failed";
}

// Accepts one to four digits once trailing blanks and line ends are cut, which keeps stoi in
// range. The text "0\n" gives 0; a missing or empty file or other text gives false and leaves
// status as it was.
bool read_exit_status(const std::string& path, int& status)
{
    std::string text;
    if (!read_text_file(path, text))
        return false;
    std::string::size_type end = text.find_last_not_of(" \r\n");
    text = text.substr(0, end == std::string::npos ? 0 : end + 1);
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    status = std::stoi(text);
    return true;
}

// A task that has left the queue: its point's analysis, or why it has none.
point_result collect_task(const sweep_setup& setup, const slurm_setup& slurm,
                          const std::string& job, const std::vector<double>& values,
                          std::size_t i, const std::string& root)
{
    const std::string dir = root + "/" + folder_name(i);
    int status = 0;
    // The status file decides, not the queue: a task that wrote it is analysed even when squeue
    // has failed.
    if (read_exit_status(dir + "/" + status_file, status))
        return finish_point(setup, values, folder_name(i), status);
    // done is set although there is no analysis, so the point counts as failed and not as
    // unfinished.
    point_result r;
    r.values = values;
    r.status = lost_task(slurm, job, i + 1, root);
    r.done = true;
    if (!setup.keep)
        remove_tree(dir);
    return r;
}

// The job id of sbatch --parsable's output, "id" or "id;cluster" on its
// last line (warnings may come first): "" when there is none.
std::string job_id(const std::string& out)
{
    std::string::size_type end = out.find_last_not_of(" \r\n");
    if (end == std::string::npos)
        return "";
    // For "warning\n12;c\n", end is at the c, begin at the line end before 12, and the cut at the
    // semicolon leaves 12.
    std::string::size_type begin = out.find_last_of('\n', end);
    std::string line = out.substr(begin == std::string::npos ? 0 : begin + 1);
    line = line.substr(0, line.find_first_of(";\r\n "));
    return !line.empty() && line.find_first_not_of("0123456789") == std::string::npos ? line : "";
}

// Waits a look's time, or less when the engines are stopped.
void pause_between_looks()
{
    // Sleeps in steps of 100 ms, 20 of them for the 2 s interval, so a stop is noticed after about
    // a tenth of a second.
    for (int tenth = 0; tenth < queue_interval_s * 10 && !engines_stopped(); ++tenth)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

}  // namespace

bool find_slurm(const std::string& options, slurm_setup& slurm, std::string& error)
{
    // The two arrays run in parallel: the command names[k] is stored through paths[k]. The first
    // one missing ends the search.
    std::string* paths[] = {&slurm.sbatch, &slurm.squeue, &slurm.sacct, &slurm.scancel};
    const char* names[] = {"sbatch", "squeue", "sacct", "scancel"};
    for (int k = 0; k < 4; ++k) {
        *paths[k] = find_engine(names[k]);
        if (paths[k]->empty()) {
            error = std::string("--slurm: the cluster's ") + names[k] +
                    " is not on PATH (Debian: apt-get install slurm-client)";
            return false;
        }
    }
    slurm.options.clear();
    if (!split_words(options, slurm.options)) {
        error = "--slurm-opts: a quote without its end in '" + options + "'";
        return false;
    }
    return true;
}

// Root and engine words are quoted for sh, while $folder is left to expand. The printed folder
// name must equal folder_name(k - 1), since a failed cd ends the task without a status file. echo
// $? has to follow the engine directly to catch its status, and mv puts the finished .part file in
// place so that read_exit_status does not meet a half-written one.
std::string job_script(const sweep_setup& setup)
{
    std::string engine;
    for (const std::string& a : engine_command(setup.engine))
        engine += (engine.empty() ? "" : " ") + quoted(a);
    return "#!/bin/sh\n"
           "# feedsweep's job array: task k runs the engine of point k.\n"
           "folder=$(printf 'point-%06d' \"$SLURM_ARRAY_TASK_ID\")\n"
           "cd " + quoted(setup.root) + "/\"$folder\" || exit 1\n" +
           std::string(threads_variable) + "=${SLURM_CPUS_PER_TASK:-1}\n"
           "export " + threads_variable + "\n" +
           engine + " < /dev/null > engine.log 2>&1\n"
           "echo $? > " + status_file + ".part && mv " + status_file + ".part " + status_file + "\n";
}

// Joins runs of consecutive indices, each raised by one. For {0, 1, 2, 4} the first run spans
// positions 0 to 2 and gives 1-3, then index 4 stands alone as 5. The indices must ascend for runs
// to be found; an empty list gives an empty string.
std::string array_list(const std::vector<std::size_t>& indices)
{
    std::string list;
    for (std::size_t k = 0; k < indices.size();) {
        std::size_t end = k;
        while (end + 1 < indices.size() && indices[end + 1] == indices[end] + 1)
            ++end;
        list += (list.empty() ? "" : ",") + std::to_string(indices[k] + 1);
        if (end > k)
            list += "-" + std::to_string(indices[end] + 1);
        k = end + 1;
    }
    return list;
}

bool run_grid_slurm(const sweep_setup& setup, const slurm_setup& slurm, const grid& g,
                    progress& shown, std::vector<point_result>& results, std::string& error)
{
    results.assign(g.size(), point_result());
    std::vector<double> seconds(g.size(), 0.0);
    const auto submitted = std::chrono::steady_clock::now();
    auto since_submitted = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - submitted).count();
    };
    // A point whose entry is not its own index gets no folder and no task; copy_alike fills it in
    // at the end from the results and seconds gathered here.
    const std::vector<std::size_t> first = first_alike(setup, g);
    std::vector<std::size_t> to_run;
    for (std::size_t i = 0; i < g.size(); ++i) {
        if (first[i] != i)
            continue;
        const std::string dir = setup.root + "/" + folder_name(i);
        std::string text, problem;
        int status = 0;
        // A point whose deck cannot be made fails alone, with the problem as its status; the rest
        // of the grid goes on.
        if (!setup.deck.deck_text(g.point(i), text, problem)) {
            results[i].values = g.point(i);
            results[i].status = problem;
            results[i].done = true;
            shown.point_done(true, 0);
            continue;
        }
        // A point that finished_before rejects loses its old folder, as the mkdir below fails on
        // one that exists.
        if (setup.resume) {
            if (finished_before(setup, dir, text, status)) {
                results[i] = finish_point(setup, g.point(i), folder_name(i), status);
                shown.point_done(!results[i].row && !results[i].band, 0);
                continue;
            }
            remove_tree(dir);
        }
        if (mkdir(dir.c_str(), 0755) != 0 ||
            !write_text_file(dir + "/" + model_file_name(setup.engine.kind), text)) {
            error = "cannot write the deck in " + dir;
            return false;
        }
        to_run.push_back(i);
    }
    if (!to_run.empty()) {
        const std::string script = setup.root + "/feedsweep-job.sh";
        if (!write_text_file(script, job_script(setup))) {
            error = "cannot write the job script " + script;
            return false;
        }
        std::vector<std::string> args = {slurm.sbatch, "--parsable", "--job-name=feedsweep",
                                         "--output=/dev/null"};
        // The script must stay last, because sbatch passes any words after it to the script as
        // arguments.
        args.insert(args.end(), slurm.options.begin(), slurm.options.end());
        args.push_back("--array=" + array_list(to_run));
        args.push_back(script);
        std::string out;
        if (!query(args, setup.root, out, error)) {
            error = "--slurm: " + error;
            return false;
        }
        const std::string job = job_id(out);
        if (job.empty()) {
            error = "--slurm: sbatch gave no job id: " + out.substr(0, 200);
            return false;
        }
        std::set<std::size_t> left(to_run.begin(), to_run.end());
        int failures = 0;
        while (!left.empty()) {
            std::set<std::size_t> queued;
            std::string why;
            // The look comes before the status files are read: a task that ends after it is still
            // listed and simply waits for the next look.
            const queue_look look = queued_tasks(slurm, job, setup.root, queued, why);
            // On a stop the array is cancelled and the loop left at once, the look just taken
            // unused. Points still in left keep the result they were given at the start.
            if (engines_stopped()) {
                std::string ignored;
                query({slurm.scancel, job}, setup.root, out, ignored);
                break;
            }
            // A look that succeeds resets the count. With pauses of 2 s, 149 failures in a row are
            // waited out, about five minutes; the 150th goes on to the collection below.
            failures = look == queue_look::failed ? failures + 1 : 0;
            if (look == queue_look::failed && failures < queue_failures_allowed) {
                pause_between_looks();
                continue;
            }
            for (auto it = left.begin(); it != left.end();) {
                const std::size_t i = *it;
                // Only a successful listing can keep a point waiting. After over, or the last
                // failure allowed, every point left is collected, by its status file where it has
                // one.
                if (look == queue_look::listed && queued.count(i + 1)) {
                    ++it;
                    continue;
                }
                results[i] = collect_task(setup, slurm, job, g.point(i), i, setup.root);
                if (look == queue_look::failed && !results[i].row)
                    results[i].status += " (squeue: " + why + ")";
                // Counted from the submission, so the time a task waited in the queue is included.
                seconds[i] = since_submitted();
                shown.point_done(!results[i].row && !results[i].band, seconds[i]);
                it = left.erase(it);
            }
            if (!left.empty())
                pause_between_looks();
        }
        if (!setup.keep)
            unlink(script.c_str());
    }
    // Also reached after a stop, when some of the points to copy from may have no result yet.
    copy_alike(first, g, seconds, shown, results);
    return true;
}
