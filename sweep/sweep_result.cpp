/*
 * Picks the best point of a sweep and words the keys and notes its outputs show. best_point ranks
 * the points by goal_value, which reads the goal's figure through the column of the same key.
 * Nothing here changes the sweep_result, so the functions may be called in any order once it is
 * filled in.
 */
#include "sweep/sweep_result.h"

#include <algorithm>
#include <cstring>

#include "model/constants.h"
#include "model/fixed_text.h"

std::optional<double> goal_value(const sweep_result& s, const point_result& p)
{
    // A point over its limit has no goal value, so best_point cannot choose it.
    if (p.over_limit)
        return std::nullopt;
    for (const metric_column& c : s.columns)
        if (std::strcmp(c.format.key, s.goal->key) == 0)
            return metric_value(c, p);
    return std::nullopt;
}

std::optional<std::size_t> best_point(const sweep_result& s)
{
    std::optional<std::size_t> best;
    std::optional<double> top;
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        std::optional<double> v = goal_value(s, s.points[i]);
        // Strictly greater keeps the first of equal points. Points without a value are passed
        // over, and when none has one the result is empty.
        if (v && (!top || *v > *top)) {
            best = i;
            top = v;
        }
    }
    return best;
}

std::vector<std::string> edge_notes(const grid& g, const std::vector<double>& values,
                                    const std::string& who)
{
    std::vector<std::string> notes;
    for (std::size_t k = 0; k < g.names.size() && k < values.size(); ++k) {
        const std::vector<double>& v = g.names[k].values;
        auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        // Skips a name with a single value and a point inside the range: of 20, 40 and 60 only 20
        // and 60 get a note. The comparison is exact, and the list must not be empty, as lo and hi
        // are dereferenced.
        if (!(*hi > *lo) || (values[k] != *lo && values[k] != *hi))
            continue;
        notes.push_back(who + " " + g.names[k].name + " " + short_text(values[k]) +
                        " is at the edge of the swept range " + short_text(*lo) + ".." +
                        short_text(*hi) + "; widen it");
    }
    return notes;
}

std::string varied_key(const sweep_result& s, std::size_t k)
{
    const std::string& name = s.names.names[k].name;
    // status is reserved beside the figures' keys, so a varied name status becomes vary_status.
    bool taken = name == "status";
    for (const metric_column& c : s.columns)
        taken = taken || name == c.format.key;
    return taken ? "vary_" + name : name;
}

std::string off_axis_points_note(const sweep_result& s)
{
    constexpr std::size_t named = 5;  // points named; the rest counted
    std::vector<const point_result*> off;
    for (const point_result& p : s.points)
        if (p.off_axis)
            off.push_back(&p);
    if (s.optimum && s.optimum->point.off_axis)
        off.push_back(&s.optimum->point);
    if (off.empty())
        return "";
    std::string list;
    for (std::size_t i = 0; i < off.size() && i < named; ++i) {
        std::string point;
        for (std::size_t k = 0; k < s.names.names.size() && k < off[i]->values.size(); ++k)
            point += (k == 0 ? "" : " ") + s.names.names[k].name + " " +
                     short_text(off[i]->values[k]);
        list += (i == 0 ? "" : "; ") + point;
    }
    // With 7 points off the axis, 5 are named and the list ends in "and 2 more".
    if (off.size() > named)
        list += "; and " + std::to_string(off.size() - named) + " more";
    // The optimum joins the total just as it may join off, so the count cannot exceed it.
    const std::size_t all = s.points.size() + (s.optimum ? 1 : 0);
    return "the feed's strongest radiation is more than " + short_text(facing_angle) +
           " deg off the axis and more than " + short_text(facing_margin) + " dB above it at " +
           std::to_string(off.size()) + " of the " + std::to_string(all) + " points, " + list +
           " (the status says where): the feed does not face the dish; does the model point "
           "along +z?";
}
