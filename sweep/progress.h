#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <mutex>
#include <vector>

enum class progress_style { bar, lines, quiet };

// The sweep's progress on the error stream: a bar redrawn in place on a
// terminal, a plain line every few seconds otherwise.
class progress {
public:
    progress(progress_style style, std::size_t total);
    void point_done(bool failed, double seconds);
    void add_total(std::size_t more);
    // Shows the state when it is time to, with the seconds of the points
    // running over slow_factor times a point's median; the main thread
    // calls it.
    void tick(const std::vector<double>& running);
    // The last state, once.
    void finish(const char* what);

private:
    progress_style style_;
    std::atomic<std::size_t> total_;
    std::atomic<std::size_t> done_{0};
    std::atomic<std::size_t> failed_{0};
    std::chrono::steady_clock::time_point start_, last_;
    std::mutex times_lock_;
    std::vector<double> times_;  // of the points done
    void show(bool final, const char* what, const std::vector<double>& running);
    std::string slow_text(const std::vector<double>& running);
};

progress_style progress_style_of(bool quiet);
