#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>

enum class progress_style { bar, lines, quiet };

// The sweep's progress on the error stream: a bar redrawn in place on a
// terminal, a plain line every few seconds otherwise.
class progress {
public:
    progress(progress_style style, std::size_t total);
    void point_done(bool failed);
    void add_total(std::size_t more);
    // Shows the state when it is time to; the main thread calls it.
    void tick();
    // The last state, once.
    void finish(const char* what);

private:
    progress_style style_;
    std::atomic<std::size_t> total_;
    std::atomic<std::size_t> done_{0};
    std::atomic<std::size_t> failed_{0};
    std::chrono::steady_clock::time_point start_, last_;
    void show(bool final, const char* what);
};

progress_style progress_style_of(bool quiet);
