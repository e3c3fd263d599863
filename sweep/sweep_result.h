#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sweep/columns.h"
#include "sweep/grid.h"
#include "sweep/point.h"

// The optimiser's answer: its best point and the engine runs it took.
struct optimum_result {
    point_result point;
    int engine_runs = 0;  // of the search, the grid's not counted
};

// Everything the outputs show of a sweep.
struct sweep_result {
    std::string model;
    std::string engine;
    std::vector<std::string> feedeff_args;
    grid names;
    const goal_metric* goal = nullptr;
    std::vector<metric_column> columns;
    bool fixed_position = false;       // feedeff's --shift: the rows are taken there
    std::vector<point_result> points;  // those done, in grid order
    std::optional<std::size_t> best;   // into points
    std::optional<optimum_result> optimum;
};

// The goal's value at the point; none where it failed.
std::optional<double> goal_value(const sweep_result& s, const point_result& p);

// The done point with the largest goal value, the first of equals.
std::optional<std::size_t> best_point(const sweep_result& s);
