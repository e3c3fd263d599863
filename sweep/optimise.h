#pragma once

#include "sweep/point.h"
#include "sweep/progress.h"
#include "sweep/sweep_result.h"

struct search_limits {
    double xtol;   // a fraction of each name's range
    int max_runs;  // engine runs
};

// From the start point, a bounded derivative-free search (NLopt's BOBYQA)
// of the largest goal value within each name's range; names with one
// value stay where they are. Its engine runs go one after another, each
// step needing the last; it stops early when the engines are stopped.
optimum_result optimise(const sweep_setup& setup, const sweep_result& s, const point_result& start,
                        const search_limits& limits, progress& shown);
