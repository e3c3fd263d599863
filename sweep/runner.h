#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "sweep/grid.h"
#include "sweep/point.h"
#include "sweep/progress.h"

// Blocks SIGINT, SIGTERM, SIGHUP and SIGQUIT in this thread and the threads it starts;
// call first thing, so that run_watched alone takes them.
void block_stop_signals();

// Runs work on a thread of its own while this one shows the progress and
// waits for one of those signals; on one, it kills the engines and waits
// for work to end. It ends the engines past their timeout. Returns the
// signal's number, or 0.
int run_watched(const std::function<void()>& work, progress& shown);

// The folder of the grid's point index: point-000001 for the first.
std::string folder_name(std::size_t index);

// The threads each of jobs engines at once gets so that together they
// use the cores once: with points fewer than jobs, as many as run.
int point_threads(int jobs, std::size_t points);

// Every point of the grid, jobs at a time, into results (in grid order);
// a point whose filled model is that of one before it is not run but
// given its result. The points not run when the engines were stopped are
// not done.
void run_grid(const sweep_setup& setup, const grid& g, int jobs, progress& shown,
              std::vector<point_result>& results);

// The points whose first alike is done get its result (cache.h), counted
// done with its seconds.
void copy_alike(const std::vector<std::size_t>& first, const grid& g,
                const std::vector<double>& seconds, progress& shown,
                std::vector<point_result>& results);
