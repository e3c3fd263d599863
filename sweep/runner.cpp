/*
 * Runs a grid's points on several threads while the calling thread watches for stop signals.
 * run_watched puts the work on its own thread and loops over a timed signal wait, ending overdue
 * engines and refreshing the progress in between. This relies on block_stop_signals having been
 * called before other threads start. In run_grid the threads draw points from a shared counter
 * until none are left or the engines are stopped, and copy_alike then fills in the points that
 * repeat an earlier one.
 */
#include "sweep/runner.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "sweep/cache.h"
#include "sweep/engine.h"

namespace {

// Sent by the work to the waiting thread when it is done.
constexpr int finished_signal = SIGUSR1;

sigset_t stop_signals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&set, sig);
    return set;
}

}  // namespace

std::string folder_name(std::size_t index)
{
    // Index 0 gives point-000001; a number over six digits is left unpadded, as the unsigned
    // subtraction would wrap.
    std::string n = std::to_string(index + 1);
    return "point-" + std::string(n.size() < 6 ? 6 - n.size() : 0, '0') + n;
}

void block_stop_signals()
{
    sigset_t set = stop_signals();
    // Blocked signals stay pending until sigtimedwait takes them; unblocked, SIGUSR1 would by
    // default end the process.
    sigaddset(&set, finished_signal);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int run_watched(const std::function<void()>& work, progress& shown)
{
    std::atomic<bool> finished{false};
    pthread_t watcher = pthread_self();
    std::thread worker([&] {
        work();
        // Set before the signal is sent, so the woken loop sees it and ends.
        finished = true;
        pthread_kill(watcher, finished_signal);
    });
    sigset_t set = stop_signals();
    sigaddset(&set, finished_signal);
    // The wait gives up after 50 ms, so timeouts and progress are seen to even when no signal
    // comes.
    timespec tick{0, 50 * 1000 * 1000};
    int caught = 0;
    while (!finished) {
        int sig = sigtimedwait(&set, nullptr, &tick);
        if (sig > 0 && sig != finished_signal) {
            caught = sig;
            // Must come before the join, which waits for the points still running.
            stop_engines();
            break;
        }
        end_overdue_engines();
        shown.tick(running_engine_seconds());
    }
    worker.join();
    return caught;
}

void run_grid(const sweep_setup& setup, const grid& g, int jobs, progress& shown,
              std::vector<point_result>& results)
{
    results.assign(g.size(), point_result());
    std::vector<double> seconds(g.size(), 0.0);
    const std::vector<std::size_t> first = first_alike(setup, g);
    std::vector<std::size_t> to_run;
    for (std::size_t i = 0; i < g.size(); ++i)
        if (first[i] == i)
            to_run.push_back(i);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // next++ hands each position to one thread, so no two threads write the same element of
        // results or seconds and neither needs a lock.
        for (std::size_t k = next++; k < to_run.size() && !engines_stopped(); k = next++) {
            const std::size_t i = to_run[k];
            auto start = std::chrono::steady_clock::now();
            results[i] = run_point(setup, g.point(i), folder_name(i));
            seconds[i] =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (results[i].done)
                shown.point_done(!results[i].row && !results[i].band, seconds[i]);
        }
    };
    std::vector<std::thread> threads;
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(jobs), to_run.size());
    for (std::size_t t = 0; t < n; ++t)
        threads.emplace_back(work);
    for (std::thread& t : threads)
        t.join();
    // Needs the joins above, since it reads the results the threads wrote.
    copy_alike(first, g, seconds, shown, results);
}

void copy_alike(const std::vector<std::size_t>& first, const grid& g,
                const std::vector<double>& seconds, progress& shown,
                std::vector<point_result>& results)
{
    // Where the first alike was not done, its repeats stay not done too.
    for (std::size_t i = 0; i < results.size(); ++i)
        if (first[i] != i && results[first[i]].done) {
            results[i] = alike_result(results[first[i]], g.point(i));
            shown.point_done(!results[i].row && !results[i].band, seconds[first[i]]);
        }
}

int point_threads(int jobs, std::size_t points)
{
    // hardware_concurrency may return 0 when the count is unknown, which is taken as 1 below.
    unsigned cores = std::thread::hardware_concurrency();
    // With 16 cores, 4 jobs and 2 points, 2 run at once and get 8 threads each.
    std::size_t at_once = std::max<std::size_t>(1, std::min<std::size_t>(jobs, points));
    return std::max(1, static_cast<int>(std::max(1u, cores) / at_once));
}
