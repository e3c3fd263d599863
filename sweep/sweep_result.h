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
    int engine_runs = 0;     // of the search, the grid's not counted
    bool converged = false;  // false: stopped at max_runs
    int max_runs = 0;
    std::vector<std::vector<double>> path;  // the values of each run, from the start
    std::vector<int> digits;  // each value's decimals its tolerance warrants; -1: not searched
};

// Everything the outputs show of a sweep.
struct sweep_result {
    std::string model;
    std::string title;  // of the pages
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
// The CSV and JSON key of the k-th varied name: the name, or vary_NAME
// when the name is also a figure's column (a horn's {aperture} beside the
// aperture efficiency), so that neither hides the other.
std::string varied_key(const sweep_result& s, std::size_t k);

std::optional<double> goal_value(const sweep_result& s, const point_result& p);

// The done point with the largest goal value, the first of equals.
std::optional<std::size_t> best_point(const sweep_result& s);

// "the best spacing 20 is at the edge of the swept range 20..60; widen
// it", a line for each varied name of more than one value whose value at
// the point is its least or largest; who names the point.
std::vector<std::string> edge_notes(const grid& g, const std::vector<double>& values,
                                    const std::string& who);

// The note for the points whose feed does not face the dish, naming the
// first few by their values ("spacing 20, 40 and 2 more"); empty when
// there are none.
std::string off_axis_points_note(const sweep_result& s);
