/*
 * Turns a deck with placeholders in braces into a deck for given values of the varied names. read
 * cuts the text into literal pieces and expressions and prepares one muParser parser for each
 * expression, all bound to one shared array of variables. evaluate writes a point's values into
 * that array and runs the parsers in order; deck_text joins the results with the literal pieces,
 * and check_grid tries the points of a grid beforehand. read has to succeed first, since the
 * others rely on the pieces and parsers it leaves.
 */
#include "sweep/deck_template.h"

#include <muParser.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>

#include "model/fixed_text.h"

namespace {

// Names an expression uses that no --vary gives: muParser asks for
// their storage when it meets them.
struct unknown_names {
    // A deque keeps the addresses of its elements when it grows; muParser holds pointers to them,
    // which a vector would invalidate.
    std::deque<double> storage;
    std::set<std::string> names;
};

// Called by muParser for a name it does not know. Handing back storage lets the parse go on, and
// the recorded name lets read refuse the placeholder with a message of its own.
double* add_unknown(const char* name, void* data)
{
    auto* u = static_cast<unknown_names*>(data);
    u->names.insert(name);
    u->storage.push_back(0.0);
    return &u->storage.back();
}

int line_of(const std::string& text, std::string::size_type at)
{
    int line = 1;
    for (std::string::size_type i = 0; i < at && i < text.size(); ++i)
        line += text[i] == '\n';
    return line;
}

// muParser's messages and names quote the text they stop at: at most
// max_quoted_size characters of it.
std::string clipped(const std::string& text)
{
    if (text.size() <= max_quoted_size)
        return text;
    // A text of 81 characters becomes its first 77 and three dots, 80 in all.
    return text.substr(0, max_quoted_size - 3) + "...";
}

// A CM or CE card: a comment, whose braces are its own.
bool comment_card(const std::string& deck, std::string::size_type line, std::string::size_type end)
{
    std::string::size_type at = deck.find_first_not_of(" \t", line);
    // The line's own newline is no blank, so the search stops there on an empty line, and at + 2 >
    // end then rejects it. The same test keeps deck[at + 1] inside the line.
    if (at == std::string::npos || at + 2 > end)
        return false;
    char a = static_cast<char>(std::toupper(static_cast<unsigned char>(deck[at])));
    char b = static_cast<char>(std::toupper(static_cast<unsigned char>(deck[at + 1])));
    return a == 'C' && (b == 'M' || b == 'E');
}

// muParser's assignment: an = that is no part of ==, <=, >= or !=.
bool assigns(const std::string& e)
{
    for (std::string::size_type i = 0; i < e.size(); ++i) {
        if (e[i] != '=')
            continue;
        bool compared = (i > 0 && std::strchr("<>!=", e[i - 1])) ||
                        (i + 1 < e.size() && e[i + 1] == '=');
        if (!compared)
            return true;
    }
    return false;
}

// muParser's optimiser folds && and || of two numbers through int: 0.5
// becomes 0 (so {0.5 && 1} gave 0 where {p && 1} at p 0.5 gives 1), and
// past int's range the conversion is undefined. An expression with them
// is evaluated as written, in doubles; every other keeps the optimiser,
// whose values it has always had.
bool folds_through_int(const std::string& e)
{
    return e.find("&&") != std::string::npos || e.find("||") != std::string::npos;
}

// A number muParser could not read, which it takes for a name: 1e400.
bool past_range(const std::string& name)
{
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would be taken
    // for this number's.
    errno = 0;
    char* end = nullptr;
    std::strtod(name.c_str(), &end);
    return *end == '\0' && errno == ERANGE;
}

}  // namespace

// The limit counts the expression without its braces.
std::string quoted_expression(const std::string& expression)
{
    if (expression.size() <= max_quoted_size)
        return "{" + expression + "}";
    return "{" + expression.substr(0, max_quoted_size - 3) + "...}";
}

// expressions, lines and parsers share one index: entry i of each belongs to placeholder i, which
// stands between text[i] and text[i + 1].
struct deck_template::parts {
    std::vector<std::string> text;         // around the placeholders: one more than expressions
    std::vector<std::string> expressions;  // as written in the braces
    std::vector<int> lines;
    std::deque<mu::Parser> parsers;
    // The parsers hold the addresses of these elements, so the vector must not change size once
    // they are bound.
    std::vector<double> variables;  // the parsers read the names' values here
    unknown_names unknown;
    // Held by evaluate, as variables and parsers are shared by the threads that call deck_text.
    mutable std::mutex lock;
};

deck_template::deck_template() : p(new parts) {}
// Defined here, where parts is complete, because unique_ptr has to delete it.
deck_template::~deck_template() = default;

bool deck_template::read(const std::string& deck, const std::vector<std::string>& names,
                         std::string& error, bool comment_cards)
{
    // from is where the literal text not yet stored begins, line where the current line begins. A
    // skipped comment card moves line but not from, so its text goes into the next literal piece
    // unchanged.
    std::string::size_type from = 0, line = 0;
    while (line < deck.size()) {
        std::string::size_type end = deck.find('\n', line);
        end = end == std::string::npos ? deck.size() : end + 1;
        if (comment_cards && comment_card(deck, line, end)) {
            line = end;
            continue;
        }
        for (std::string::size_type at = line;;) {
            std::string::size_type open = deck.find_first_of("{}", at);
            // The search runs over the whole deck, so a brace found at or past end belongs to a
            // later line.
            if (open == std::string::npos || open >= end)
                break;
            const std::string where = "line " + std::to_string(line_of(deck, open));
            if (deck.compare(open, 2, "{{") == 0 || deck.compare(open, 2, "}}") == 0) {
                error = where + ": " + deck.substr(open, 2) +
                        " is no placeholder: a placeholder is one pair of braces around an "
                        "expression, such as {spacing}; braces of their own belong in CM or CE "
                        "comment cards";
                return false;
            }
            if (deck[open] == '}') {
                error = where + ": a } without its {";
                return false;
            }
            std::string::size_type close = deck.find_first_of("{}", open + 1);
            // The next brace of either kind must be a } on this line; {a{b} therefore fails at its
            // first {.
            if (close == std::string::npos || close >= end || deck[close] != '}') {
                error = where + ": a { without its } on the same line";
                return false;
            }
            // For "GW 1 {n} 0" this stores "GW 1 " and n; " 0" waits for the next placeholder or
            // the end.
            p->text.push_back(deck.substr(from, open - from));
            p->expressions.push_back(deck.substr(open + 1, close - open - 1));
            p->lines.push_back(line_of(deck, open));
            from = at = close + 1;
        }
        line = end;
    }
    // The tail is stored even when empty, which keeps text one longer than expressions.
    p->text.push_back(deck.substr(from));

    // Sized before the loop below hands out addresses of its elements.
    p->variables.assign(names.size(), 0.0);
    std::set<std::string> used;
    for (std::size_t i = 0; i < p->expressions.size(); ++i) {
        const std::string where = "line " + std::to_string(p->lines[i]) + ": " +
                                  quoted_expression(p->expressions[i]);
        if (p->expressions[i].find_first_not_of(" \t\r") == std::string::npos) {
            error = where + " is empty";
            return false;
        }
        if (p->expressions[i].size() > max_expression_size) {
            error = where + " is longer than " + std::to_string(max_expression_size) +
                    " characters";
            return false;
        }
        if (assigns(p->expressions[i])) {
            error = where + " assigns: a placeholder is an expression of the names, and = "
                            "would change a name's value for the other placeholders";
            return false;
        }
        p->parsers.emplace_back();
        mu::Parser& parser = p->parsers.back();
        // Cleared for each placeholder, so that the message names what this one uses.
        p->unknown.names.clear();
        try {
            for (std::size_t k = 0; k < names.size(); ++k)
                parser.DefineVar(names[k], &p->variables[k]);
            parser.SetVarFactory(add_unknown, &p->unknown);
            // Chosen before the expression is parsed, as the optimiser folds constants during the
            // parse.
            parser.EnableOptimizer(!folds_through_int(p->expressions[i]));
            parser.SetExpr(p->expressions[i]);
            for (const auto& v : parser.GetUsedVar())
                used.insert(v.first);
            // Run for the parse and the number of results. The variables are still 0 and the value
            // is dropped; whether a result is finite is tested in evaluate, at the real values.
            parser.Eval();
            // Eval returns a single value, so {1,2} would otherwise lose one of its two without a
            // word.
            if (parser.GetNumResults() != 1) {
                error = where + " gives " + std::to_string(parser.GetNumResults()) +
                        " values: a comma outside a function's arguments is no part of a "
                        "placeholder";
                return false;
            }
        } catch (const mu::Parser::exception_type& e) {
            error = where + " does not read: " + clipped(e.GetMsg());
            return false;
        }
        // An unknown name does not make Eval throw, since add_unknown gave it storage; it has to
        // be looked for here.
        if (!p->unknown.names.empty()) {
            const std::string& name = *p->unknown.names.begin();
            error = where + (past_range(name) ? " holds " + clipped(name) + ", a number past a double's range"
                                              : " names " + clipped(name) + ", which no --vary gives");
            return false;
        }
    }
    // Varying a name that no placeholder uses would give the same deck at several points.
    for (const std::string& n : names)
        if (!used.count(n)) {
            error = "--vary " + n + " is used by no placeholder of the deck";
            return false;
        }
    return true;
}

bool deck_template::evaluate(const std::vector<double>& values, std::vector<double>& results,
                             std::string& error) const
{
    // Held from the writing of the variables to the last Eval, or another thread's values could
    // mix into this point's results.
    std::lock_guard<std::mutex> hold(p->lock);
    for (std::size_t k = 0; k < values.size() && k < p->variables.size(); ++k)
        p->variables[k] = values[k];
    results.clear();
    for (std::size_t i = 0; i < p->parsers.size(); ++i) {
        double v = NAN;
        try {
            v = p->parsers[i].Eval();
        } catch (const mu::Parser::exception_type& e) {
            error = "line " + std::to_string(p->lines[i]) + ": " +
                    quoted_expression(p->expressions[i]) + " does not evaluate: " + clipped(e.GetMsg());
            return false;
        }
        // Division by zero in doubles gives infinity or NaN and not an exception: {1/d} at d 0 is
        // refused here.
        if (!std::isfinite(v)) {
            error = "line " + std::to_string(p->lines[i]) + ": " +
                    quoted_expression(p->expressions[i]) + " gives no finite number";
            return false;
        }
        results.push_back(v);
    }
    return true;
}

// Stops at the first point that fails and adds its names and values to the message.
bool deck_template::check_grid(const grid& g, std::string& error)
{
    std::vector<double> results;
    for (std::size_t i = 0; i < g.size(); ++i) {
        std::vector<double> values = g.point(i);
        if (!evaluate(values, results, error)) {
            error += " at " + point_text(g, values);
            return false;
        }
    }
    return true;
}

bool deck_template::deck_text(const std::vector<double>& values, std::string& text,
                              std::string& error) const
{
    std::vector<double> results;
    if (!evaluate(values, results, error))
        return false;
    // text is assigned after evaluate has succeeded, so a failure leaves the caller's string as it
    // was.
    text = p->text[0];
    for (std::size_t i = 0; i < results.size(); ++i)
        text += short_text(results[i]) + p->text[i + 1];
    return true;
}
