#include "sweep/cache.h"

#include <map>
#include <string>

std::vector<std::size_t> first_alike(const sweep_setup& setup, const grid& g)
{
    std::vector<std::size_t> first(g.size());
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < g.size(); ++i) {
        std::string text, error;
        first[i] = i;
        if (setup.deck.deck_text(g.point(i), text, error))
            first[i] = seen.emplace(text, i).first->second;
    }
    return first;
}

point_result alike_result(const point_result& first, const std::vector<double>& values)
{
    point_result r = first;
    r.values = values;
    return r;
}
