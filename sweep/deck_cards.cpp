/*
 * Reads the frequency cards of a NEC-2 deck without running it. each_card walks the lines, splits
 * them with fields_of and hands them to a callback until EN, the end of the text or a false from
 * the callback; the two public functions are such callbacks.
 */
#include "sweep/deck_cards.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The card's fields, split at blanks and commas.
std::vector<std::string> fields_of(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    // The added blank ends the last field, which would otherwise not be stored.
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

// The fields of each card up to EN, the card's fields to f.
void each_card(const std::string& deck,
               const std::function<bool(const std::vector<std::string>&)>& f)
{
    std::string::size_type from = 0;
    while (from < deck.size()) {
        std::string::size_type end = deck.find('\n', from);
        std::vector<std::string> fields =
            fields_of(deck.substr(from, end == std::string::npos ? end : end - from));
        from = end == std::string::npos ? deck.size() : end + 1;
        // Blank lines stop here, so the callbacks may read f[0] unchecked.
        if (fields.empty())
            continue;
        if (fields[0] == "EN" || !f(fields))
            break;
    }
}

}  // namespace

int deck_frequencies(const std::string& deck)
{
    long total = 0;
    bool any = false;
    each_card(deck, [&](const std::vector<std::string>& f) {
        if (f[0] != "FR")
            return true;
        any = true;
        long count = f.size() > 2 ? std::strtol(f[2].c_str(), nullptr, 10) : 0;
        // A missing, zero or negative count adds one: cards with counts 5 and 0 give 6.
        total += count > 1 && count < 1000000 ? count : 1;
        return true;
    });
    return any ? static_cast<int>(total < 1000000 ? total : 1000000) : 1;
}

double deck_first_frequency(const std::string& deck)
{
    double mhz = std::nan("");
    each_card(deck, [&](const std::vector<std::string>& f) {
        if (f[0] != "FR")
            return true;
        if (f.size() > 5) {
            char* end = nullptr;
            const double v = std::strtod(f[5].c_str(), &end);
            // The whole field must be a number; 300MHz leaves NaN.
            if (end && *end == '\0' && std::isfinite(v))
                mhz = v;
        }
        // Stops at the first FR card, even if its frequency did not read.
        return false;
    });
    return mhz;
}
