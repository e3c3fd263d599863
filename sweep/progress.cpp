/*
 * Counts the points done and writes the state to the error stream. Threads that run points report
 * through point_done, which changes atomic counters and, under times_lock_, the list of durations.
 * tick decides whether a new line is due and show builds it, with slow_text adding the points that
 * run unusually long. last_ has no lock, so tick must stay on one thread.
 */
#include "sweep/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "model/fixed_text.h"

namespace {

constexpr double line_interval = 5.0;  // seconds between plain lines
constexpr double bar_interval = 0.2;
constexpr int bar_width = 24;
constexpr double slow_factor = 10.0;  // a point this many medians long is shown

// Minutes are not carried into hours: 125 s gives 2:05 and 3725 s gives 62:05.
std::string clock_text(double seconds)
{
    long s = std::lround(seconds);
    std::string m = std::to_string(s / 60), r = std::to_string(s % 60);
    return m + ":" + (r.size() < 2 ? "0" : "") + r;
}

}  // namespace

progress_style progress_style_of(bool quiet)
{
    if (quiet)
        return progress_style::quiet;
    return isatty(2) ? progress_style::bar : progress_style::lines;
}

// last_ begins at start_, so the first line waits a full interval.
progress::progress(progress_style style, std::size_t total)
    : style_(style), total_(total), start_(std::chrono::steady_clock::now()), last_(start_)
{
}

void progress::point_done(bool failed, double seconds)
{
    {
        std::lock_guard<std::mutex> hold(times_lock_);
        times_.push_back(seconds);
    }
    // failed_ goes up before done_, and show reads done_ first, so a failure counted as done is
    // also counted as failed.
    if (failed)
        ++failed_;
    ++done_;
}

std::string progress::slow_text(const std::vector<double>& running)
{
    double median = 0;
    {
        std::lock_guard<std::mutex> hold(times_lock_);
        if (times_.empty())
            return "";
        // nth_element reorders its input, so it works on a copy. For an even count this takes the
        // upper middle: 1, 2, 3, 4 gives 3.
        std::vector<double> t = times_;
        std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
        median = t[t.size() / 2];
    }
    std::vector<double> slow;
    // With a median of 2 s, a point at 21 s is listed and one at 20 s is not.
    for (double s : running)
        if (s > slow_factor * median)
            slow.push_back(s);
    if (slow.empty())
        return "";
    // Sorting through reverse iterators puts the longest first.
    std::sort(slow.rbegin(), slow.rend());
    std::string text = ", running for";
    for (std::size_t i = 0; i < slow.size(); ++i)
        text += (i ? ", " : " ") + clock_text(slow[i]);
    return text + " (a point's median " + fixed_text(median, 1) + " s)";
}

void progress::add_total(std::size_t more) { total_ += more; }

void progress::tick(const std::vector<double>& running)
{
    auto now = std::chrono::steady_clock::now();
    double since = std::chrono::duration<double>(now - last_).count();
    if (style_ == progress_style::quiet ||
        since < (style_ == progress_style::bar ? bar_interval : line_interval))
        return;
    last_ = now;
    show(false, "", running);
}

void progress::finish(const char* what)
{
    if (style_ != progress_style::quiet)
        show(true, what, {});
}

void progress::show(bool final, const char* what, const std::vector<double>& running)
{
    // Each counter is read once, so the bar, the counts and the time left agree while other
    // threads go on counting.
    std::size_t done = done_, total = total_, failed = failed_;
    double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    double rate = elapsed > 0 ? done / elapsed : 0.0;
    std::string counts = std::to_string(done) + " of " + std::to_string(total) + " points";
    std::string tail = failed ? ", " + std::to_string(failed) + " failed" : "";
    std::string line;
    if (final) {
        line = "feedsweep: " + counts + " in " + fixed_text(elapsed, 1) + " s" + tail + what;
    } else {
        // With 30 of 120 points done in 60 s the rate is 0.5/s, and the other 90 need 180 s: "3:00
        // left". Before the first point is done there is no rate to divide by.
        std::string left = rate > 0 ? clock_text((total - done) / rate) + " left" : "--:-- left";
        line = counts + ", " + fixed_text(rate, 1) + "/s, " + left + tail + slow_text(running);
        if (style_ == progress_style::bar) {
            // Multiplying first keeps the integer division useful: 24 * 30 / 120 fills 6 cells.
            int filled = total ? static_cast<int>(bar_width * done / total) : 0;
            line = "[" + std::string(filled, '#') + std::string(bar_width - filled, '-') + "] " +
                   line;
        } else {
            line = "feedsweep: " + line;
        }
    }
    // The bar returns to the line's start and erases it, and gets a newline only at the end, so
    // later output starts on a fresh line.
    if (style_ == progress_style::bar)
        line = "\r\033[K" + line + (final ? "\n" : "");
    else
        line += "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
