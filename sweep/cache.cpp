#include "sweep/cache.h"

#include <functional>
#include <string>
#include <unordered_map>

std::vector<std::size_t> first_alike(const sweep_setup& setup, const grid& g)
{
    // By the texts' hashes, each match checked against the earlier text
    // made again: a grid's texts together may not fit in memory.
    std::vector<std::size_t> first(g.size());
    std::unordered_multimap<std::size_t, std::size_t> seen;
    for (std::size_t i = 0; i < g.size(); ++i) {
        std::string text, other, error;
        first[i] = i;
        if (!setup.deck.deck_text(g.point(i), text, error))
            continue;
        const std::size_t hash = std::hash<std::string>()(text);
        auto range = seen.equal_range(hash);
        for (auto it = range.first; it != range.second && first[i] == i; ++it)
            if (setup.deck.deck_text(g.point(it->second), other, error) && other == text)
                first[i] = it->second;
        if (first[i] == i)
            seen.emplace(hash, i);
    }
    return first;
}

point_result alike_result(const point_result& first, const std::vector<double>& values)
{
    point_result r = first;
    r.values = values;
    return r;
}
