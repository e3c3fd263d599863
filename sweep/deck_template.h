#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sweep/grid.h"

// A NEC-2 deck with placeholders in braces, {NAME} or an expression of
// the varied names that muParser evaluates.
// The frequencies of the deck's FR cards, as their fields say them: the
// count and the first frequency (MHz) of each card whose NFRQ and FMHZ are
// plain numbers, the rest skipped.
struct deck_frequencies {
    long count = 0;
    double first_mhz = 0;
};
deck_frequencies frequencies_of(const std::string& deck);

class deck_template {
public:
    // Reads the deck's text; false, with a message in error, when a brace
    // does not pair, a placeholder is empty or does not parse, names a
    // name that no --vary gives, or a --vary name is used by none.
    bool read(const std::string& text, const std::vector<std::string>& names, std::string& error);

    // False, with a message in error, when a placeholder gives no finite
    // number at some point of the grid.
    bool check_grid(const grid& g, std::string& error);

    // The deck at the point: each placeholder replaced by the shortest text
    // that reads back as its value. False, with a message, when one gives
    // no finite number. Safe to call from several threads.
    bool deck_text(const std::vector<double>& values, std::string& text, std::string& error) const;

    deck_template();
    ~deck_template();

private:
    struct parts;
    std::unique_ptr<parts> p;
    bool evaluate(const std::vector<double>& values, std::vector<double>& results,
                  std::string& error) const;
};
