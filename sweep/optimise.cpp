/*
 * Looks for the values with the largest goal value by running points one at a time, beginning at a
 * point already computed. optimise fills a search with the start, the bounds and the penalty, and
 * NLopt hands that search back to objective on each trial. objective runs the point and records
 * the path and the best point there, so the result comes from the search and not from NLopt's
 * final x.
 */
#include "sweep/optimise.h"

#include <nlopt.h>

#include <algorithm>
#include <cmath>
#include <string>


namespace {

// dims maps NLopt's variables to the grid's names: with names 0 and 2 searched, x[1] goes into
// values[2], and values[1] keeps the start's value.
struct search {
    const sweep_setup* setup = nullptr;
    const sweep_result* sweep = nullptr;
    progress* shown = nullptr;
    std::vector<std::size_t> dims;  // the names searched
    std::vector<double> values;     // every name's, the searched ones set each run
    double penalty = 0.0;           // the goal value of a point that fails
    int max_runs = 0;
    nlopt_opt opt = nullptr;
    int runs = 0;
    bool stopped_at_max = false;
    std::vector<std::vector<double>> path;
    const point_result* start = nullptr;  // run already, by the grid
    std::optional<double> start_goal;
    std::optional<point_result> best;
    std::optional<double> best_goal;
};

double objective(unsigned n, const double* x, double*, void* data)
{
    auto* s = static_cast<search*>(data);
    for (unsigned i = 0; i < n; ++i)
        s->values[s->dims[i]] = x[i];
    // A trial equal to the start takes the grid's result and costs no run.
    if (s->values == s->start->values)
        return s->start_goal.value_or(s->penalty);
    // The limit is kept here because NLopt's own count includes those free repeats.
    if (s->runs >= s->max_runs) {
        s->stopped_at_max = true;
        nlopt_force_stop(s->opt);
        return s->penalty;
    }
    ++s->runs;
    s->path.push_back(s->values);
    s->shown->add_total(1);
    point_result p = run_point(*s->setup, s->values, "search-" + std::to_string(s->runs));
    if (!p.done) {
        nlopt_force_stop(s->opt);
        return s->penalty;
    }
    s->shown->point_done(!p.row && !p.band, 0.0);
    std::optional<double> v = goal_value(*s->sweep, p);
    // A tie keeps the earlier point, so the start stays best unless a run beats it.
    if (v && (!s->best_goal || *v > *s->best_goal)) {
        s->best_goal = v;
        s->best = p;
    }
    return v ? *v : s->penalty;
}

// The decimals that show a value to within tolerance (at most 324, a
// double's least); -1, the shortest text, where the tolerance is 0 or
// not finite.
int tolerance_decimals(double tolerance)
{
    // A tolerance of 0.05 gives ceil(1.30) = 2 decimals; one of 20 gives -1, raised to 0 below.
    const double d = std::ceil(-std::log10(tolerance));
    if (!std::isfinite(d))
        return -1;
    return d < 0 ? 0 : static_cast<int>(d);
}

}  // namespace

optimum_result optimise(const sweep_setup& setup, const sweep_result& s, const point_result& start,
                        const search_limits& limits, progress& shown)
{
    search st;
    st.setup = &setup;
    st.sweep = &s;
    st.shown = &shown;
    st.values = start.values;
    st.max_runs = limits.max_runs;
    std::vector<double> lower, upper, x, step, xtol;
    std::vector<int> digits(s.names.names.size(), -1);
    for (std::size_t k = 0; k < s.names.names.size(); ++k) {
        const std::vector<double>& v = s.names.names[k].values;
        auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        if (!(*hi > *lo))
            continue;
        digits[k] = tolerance_decimals(limits.xtol * (*hi - *lo));
        st.dims.push_back(k);
        lower.push_back(*lo);
        upper.push_back(*hi);
        x.push_back(start.values[k]);
        step.push_back(0.1 * (*hi - *lo));
        xtol.push_back(limits.xtol * (*hi - *lo));
    }
    std::optional<double> worst;
    for (const point_result& p : s.points)
        if (std::optional<double> v = goal_value(s, p))
            worst = worst ? std::min(*worst, *v) : *v;
    // One below the worst goal value of the grid, so a failed trial ranks under the points that
    // scored: goals of 60 and 72 give 59. Without any goal value it is -1.
    st.penalty = worst.value_or(0.0) - 1.0;
    st.start = &start;
    st.start_goal = goal_value(s, start);
    st.best = start;
    st.best_goal = st.start_goal;

    bool converged = false;
    if (!st.dims.empty()) {
        unsigned n = static_cast<unsigned>(st.dims.size());
        // BOBYQA needs at least two variables, so a single one is searched with Sbplx.
        nlopt_opt opt = nlopt_create(n >= 2 ? NLOPT_LN_BOBYQA : NLOPT_LN_SBPLX, n);
        st.opt = opt;
        nlopt_set_lower_bounds(opt, lower.data());
        nlopt_set_upper_bounds(opt, upper.data());
        nlopt_set_max_objective(opt, objective, &st);
        nlopt_set_xtol_abs(opt, xtol.data());
        nlopt_set_initial_step(opt, step.data());
        nlopt_set_maxeval(opt, 2 * limits.max_runs + 2);  // room for free repeats of the start
        double top = 0.0;
        nlopt_result end = nlopt_optimize(opt, x.data(), &top);
        nlopt_destroy(opt);
        // NLopt's success codes are positive, but so is the one for reaching the evaluation limit,
        // which is no convergence.
        converged = end > 0 && end != NLOPT_MAXEVAL_REACHED && !st.stopped_at_max;
    }
    // The start was not run here, so the path holds one entry more than runs.
    st.path.insert(st.path.begin(), start.values);
    return {*st.best, st.runs, converged, limits.max_runs, st.path, digits};
}
