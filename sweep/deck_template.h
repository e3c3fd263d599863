#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "sweep/grid.h"

// The longest placeholder read, and the most of one a message quotes.
constexpr std::size_t max_expression_size = 1000;
constexpr std::size_t max_quoted_size = 80;

// "{spacing/2}", cut to max_quoted_size characters with "...".
std::string quoted_expression(const std::string& expression);

// A NEC-2 deck with placeholders in braces, {NAME} or an expression of
// the varied names that muParser evaluates. The braces of CM and CE
// comment cards are left as they stand.
class deck_template {
public:
    // Reads the deck's text; false, with a message in error, when a brace
    // does not pair or is doubled, a placeholder is empty, too long, does
    // not parse, assigns, gives several values, names a name that no
    // --vary gives, or a --vary name is used by none. Without
    // comment_cards (a script, not a NEC-2 deck) no line is a comment.
    bool read(const std::string& text, const std::vector<std::string>& names, std::string& error,
              bool comment_cards = true);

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
