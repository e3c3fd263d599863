#pragma once

#include <cstddef>
#include <functional>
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

// Every point of the grid, jobs at a time, into results (in grid order);
// the points not run when the engines were stopped are not done.
void run_grid(const sweep_setup& setup, const grid& g, int jobs, progress& shown,
              std::vector<point_result>& results);
