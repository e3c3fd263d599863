/*
 * Finds a solver's program, runs it in a point's folder and ends it on a stop or at its time
 * limit. run_engine and run_program lead to spawn_and_wait, which starts the process, lists it in
 * running, blocks until it ends and reports its status; run_command takes the same path unlisted.
 * Other threads call stop_engines or end_overdue_engines, which only send signals and set marks.
 * The waiting thread reads those marks afterwards, with runs_lock guarding all the shared state.
 */
#include "sweep/engine.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <vector>

extern char** environ;

namespace {

using engine_clock = std::chrono::steady_clock;

struct engine_run {
    engine_clock::time_point start;
    double timeout;  // seconds
};

std::mutex runs_lock;
std::map<pid_t, engine_run> running;
std::set<pid_t> overdue;  // ended by end_overdue_engines, not yet waited for
// Nothing here sets it back to false: once stopped, stoppable runs stay refused.
bool runs_stopped = false;

bool executable(const std::string& path)
{
    struct stat st;
    // Directories often carry the execute bit too, hence the test for a regular file.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string find_engine(const std::string& name)
{
    if (name.empty())
        return "";
    if (name.find('/') != std::string::npos) {
        char buf[PATH_MAX];
        // The path is made absolute because the engine starts after a change of folder, where a
        // relative one would point elsewhere.
        return executable(name) && realpath(name.c_str(), buf) ? buf : "";
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::string::size_type from = 0;
    for (;;) {
        std::string::size_type colon = dirs.find(':', from);
        std::string dir = dirs.substr(from, colon == std::string::npos ? colon : colon - from);
        // An empty entry in PATH means the current folder.
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        char buf[PATH_MAX];
        if (executable(candidate) && realpath(candidate.c_str(), buf))
            return buf;
        if (colon == std::string::npos)
            return "";
        from = colon + 1;
    }
}

namespace {

bool spawn_and_wait(const std::vector<std::string>& command,
                    const std::vector<std::string>& settings, const std::string& dir,
                    const std::string& log, bool stoppable, double timeout, int& status,
                    std::string& error)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // File actions run in the order added, so a relative log path is opened inside dir.
    posix_spawn_file_actions_addchdir_np(&files, dir.c_str());
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Both streams share one open file and its position, so they do not overwrite each other.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Blocked and ignored signals pass on to a new program; the engine starts with none blocked
    // and these five at their default action.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGHUP);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Group 0 makes the child leader of a new group whose number is its pid. kill(-pid) then
    // reaches the engine's own children too.
    posix_spawnattr_setpgroup(&attr, 0);
    // The attributes set above take effect only through these flags.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                        POSIX_SPAWN_SETSIGDEF);
    // argv needs writable strings that stay in place until the spawn, so the pointers are taken
    // once the copy is complete.
    std::vector<std::string> args = command;
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    std::vector<std::string> env = settings;
    for (char** e = environ; *e; ++e) {
        std::string name(*e, std::strcspn(*e, "="));
        bool replaced = false;
        // Comparing with the = included keeps a name from matching a longer one that begins alike.
        // An inherited variable that settings also gives is left out, so the engine sees one
        // value.
        for (const std::string& s : settings)
            replaced = replaced || s.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced)
            env.push_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    const std::string& engine = command[0];

    pid_t pid = 0;
    int failed = 0;
    {
        // The check, the spawn and the entry in running form one step under the lock. Otherwise
        // stop_engines could run between them and miss an engine just started.
        std::lock_guard<std::mutex> hold(runs_lock);
        if (!stoppable || !runs_stopped) {
            failed = posix_spawn(&pid, engine.c_str(), &files, &attr, argv.data(), envp.data());
            if (failed == 0 && stoppable)
                running[pid] = {engine_clock::now(), timeout};
        }
    }
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    error.clear();
    // No pid and no failure means the stop kept it from starting; the empty error tells the caller
    // so.
    if (pid == 0 && failed == 0)
        return false;
    // posix_spawn returns the error number and does not report it through errno.
    if (failed != 0) {
        error = "the engine " + engine + " does not start: " + std::strerror(failed);
        return false;
    }
    int st = 0;
    // A signal handled by this process can interrupt the wait; the engine is still running then.
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    {
        std::lock_guard<std::mutex> hold(runs_lock);
        running.erase(pid);
        kill(-pid, SIGKILL);  // what the engine left running in its group
        // Tested before the stop, so a run that passed its limit is reported as timed out even
        // when the runs were stopped meanwhile.
        if (overdue.erase(pid)) {
            status = engine_timed_out;
            return true;
        }
        if (stoppable && runs_stopped)
            return false;
    }
    // An engine ended by SIGKILL, signal 9, gives 137.
    status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return true;
}

}  // namespace

std::string model_file_name(engine_kind kind)
{
    return kind == engine_kind::openems ? "model.py" : "model.nec";
}

std::string output_file_name(engine_kind kind)
{
    return kind == engine_kind::openems ? "nf2ff.h5" : "model.out";
}

// By names in the point's folder: nec2c refuses a path longer than about
// 80 characters.
std::vector<std::string> engine_command(const engine_setup& engine)
{
    if (engine.kind == engine_kind::openems)
        return {engine.program, model_file_name(engine.kind)};
    return {engine.program, "-i", model_file_name(engine.kind), "-o",
            output_file_name(engine.kind)};
}

bool run_program(const std::vector<std::string>& command, const std::vector<std::string>& settings,
                 const std::string& dir, const std::string& log, double timeout, int& status,
                 std::string& error)
{
    return spawn_and_wait(command, settings, dir, log, true, timeout, status, error);
}

bool run_command(const std::vector<std::string>& command, const std::string& dir,
                 const std::string& log, int& status, std::string& error)
{
    // Not stoppable, so it is not entered in running: neither a stop nor the time check reaches
    // it, and the timeout of 0 is unused.
    return spawn_and_wait(command, {}, dir, log, false, 0, status, error);
}

bool run_engine(const engine_setup& engine, const std::string& dir, const std::string& log,
                double timeout, int& status, std::string& error)
{
    std::vector<std::string> settings;
    // With threads at 0 nothing is added, and a value already in the environment passes through.
    if (engine.threads > 0)
        settings.push_back(std::string(threads_variable) + "=" + std::to_string(engine.threads));
    return run_program(engine_command(engine), settings, dir, log, timeout, status, error);
}


// Takes a mutex, so it must not be called from a signal handler. The entries stay in running until
// the waiting threads remove them.
void stop_engines()
{
    std::lock_guard<std::mutex> hold(runs_lock);
    runs_stopped = true;
    for (const auto& r : running)
        kill(-r.first, SIGKILL);
}

void end_overdue_engines()
{
    std::lock_guard<std::mutex> hold(runs_lock);
    engine_clock::time_point now = engine_clock::now();
    // Engines already marked are passed over, so each is signalled once here. A limit is enforced
    // no sooner than the next call of this function.
    for (const auto& r : running)
        if (!overdue.count(r.first) &&
            std::chrono::duration<double>(now - r.second.start).count() > r.second.timeout) {
            overdue.insert(r.first);
            kill(-r.first, SIGKILL);
        }
}

std::vector<double> running_engine_seconds()
{
    std::lock_guard<std::mutex> hold(runs_lock);
    engine_clock::time_point now = engine_clock::now();
    std::vector<double> seconds;
    for (const auto& r : running)
        seconds.push_back(std::chrono::duration<double>(now - r.second.start).count());
    return seconds;
}

bool engines_stopped()
{
    std::lock_guard<std::mutex> hold(runs_lock);
    return runs_stopped;
}
