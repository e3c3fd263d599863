#include "sweep/deck_cards.h"

#include <cstdlib>
#include <vector>

namespace {

// The card's fields, split at blanks and commas.
std::vector<std::string> fields_of(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    for (char c : line + " ") {
        if (c == ' ' || c == '\t' || c == ',' || c == '\r') {
            if (!field.empty())
                fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    return fields;
}

}  // namespace

int deck_frequencies(const std::string& deck)
{
    long total = 0;
    bool any = false;
    std::string::size_type from = 0;
    while (from < deck.size()) {
        std::string::size_type end = deck.find('\n', from);
        std::vector<std::string> f =
            fields_of(deck.substr(from, end == std::string::npos ? end : end - from));
        from = end == std::string::npos ? deck.size() : end + 1;
        if (f.empty())
            continue;
        if (f[0] == "EN")
            break;
        if (f[0] != "FR")
            continue;
        any = true;
        long count = f.size() > 2 ? std::strtol(f[2].c_str(), nullptr, 10) : 0;
        total += count > 1 && count < 1000000 ? count : 1;
    }
    return any ? static_cast<int>(total < 1000000 ? total : 1000000) : 1;
}
