// Arbitrary bytes as a sweep's --vary values and deck: the lines before
// the first line "--" are --vary texts, the rest is the deck with its
// placeholders, read, checked over the grid and written at its first
// point.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness.h"
#include "sweep/deck_template.h"
#include "sweep/grid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string::size_type split = bytes.find("\n--\n");
    std::string head = split == std::string::npos ? bytes : bytes.substr(0, split);
    std::string deck = split == std::string::npos ? std::string() : bytes.substr(split + 4);
    grid g;
    std::string error;
    std::string::size_type from = 0;
    while (from <= head.size()) {
        std::string::size_type end = head.find('\n', from);
        std::string line = head.substr(from, end == std::string::npos ? end : end - from);
        from = end == std::string::npos ? head.size() + 1 : end + 1;
        varied v;
        if (!read_vary(line, v, error))
            return 0;
        if (v.values.empty())
            std::abort();
        for (double x : v.values)
            if (!(x - x == 0))
                std::abort();  // a value that is not finite
        g.names.push_back(v);
    }
    if (!check_grid(g, error) || g.size() > 2000)
        return 0;
    std::vector<std::string> names;
    for (const varied& v : g.names)
        names.push_back(v.name);
    deck_template t;
    if (!t.read(deck, names, error) || !t.check_grid(g, error)) {
        if (error.size() > 400)
            std::abort();  // a message must quote its placeholder short
        return 0;
    }
    std::string text;
    if (!t.deck_text(g.point(0), text, error))
        std::abort();  // the grid was checked
    // The deck's own text (comments, say) may spell them; the values may not.
    std::string lower;
    for (char c : deck)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (lower.find("nan") == std::string::npos && lower.find("inf") == std::string::npos)
        check_finite_text(text, "deck");
    return 0;
}
