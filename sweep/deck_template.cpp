#include "sweep/deck_template.h"

#include <muParser.h>

#include <cmath>
#include <deque>
#include <mutex>
#include <set>
#include <sstream>

#include "model/fixed_text.h"

namespace {

// Names an expression uses that no --vary gives: muParser asks for
// their storage when it meets them.
struct unknown_names {
    std::deque<double> storage;
    std::set<std::string> names;
};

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

}  // namespace

struct deck_template::parts {
    std::vector<std::string> text;         // around the placeholders: one more than expressions
    std::vector<std::string> expressions;  // as written in the braces
    std::vector<int> lines;
    std::deque<mu::Parser> parsers;
    std::vector<double> variables;  // the parsers read the names' values here
    unknown_names unknown;
    mutable std::mutex lock;
};

deck_template::deck_template() : p(new parts) {}
deck_template::~deck_template() = default;

bool deck_template::read(const std::string& deck, const std::vector<std::string>& names,
                         std::string& error)
{
    std::string::size_type from = 0;
    for (;;) {
        std::string::size_type open = deck.find_first_of("{}", from);
        if (open == std::string::npos)
            break;
        if (deck[open] == '}') {
            error = "line " + std::to_string(line_of(deck, open)) + ": a } without its {";
            return false;
        }
        std::string::size_type close = deck.find_first_of("{}\n", open + 1);
        if (close == std::string::npos || deck[close] != '}') {
            error = "line " + std::to_string(line_of(deck, open)) +
                    ": a { without its } on the same line";
            return false;
        }
        p->text.push_back(deck.substr(from, open - from));
        p->expressions.push_back(deck.substr(open + 1, close - open - 1));
        p->lines.push_back(line_of(deck, open));
        from = close + 1;
    }
    p->text.push_back(deck.substr(from));

    p->variables.assign(names.size(), 0.0);
    std::set<std::string> used;
    for (std::size_t i = 0; i < p->expressions.size(); ++i) {
        const std::string where =
            "line " + std::to_string(p->lines[i]) + ": {" + p->expressions[i] + "}";
        if (p->expressions[i].find_first_not_of(" \t") == std::string::npos) {
            error = where + " is empty";
            return false;
        }
        p->parsers.emplace_back();
        mu::Parser& parser = p->parsers.back();
        p->unknown.names.clear();
        try {
            for (std::size_t k = 0; k < names.size(); ++k)
                parser.DefineVar(names[k], &p->variables[k]);
            parser.SetVarFactory(add_unknown, &p->unknown);
            parser.SetExpr(p->expressions[i]);
            for (const auto& v : parser.GetUsedVar())
                used.insert(v.first);
        } catch (const mu::Parser::exception_type& e) {
            error = where + " does not read: " + e.GetMsg();
            return false;
        }
        if (!p->unknown.names.empty()) {
            error = where + " names " + *p->unknown.names.begin() + ", which no --vary gives";
            return false;
        }
    }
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
    std::lock_guard<std::mutex> hold(p->lock);
    for (std::size_t k = 0; k < values.size() && k < p->variables.size(); ++k)
        p->variables[k] = values[k];
    results.clear();
    for (std::size_t i = 0; i < p->parsers.size(); ++i) {
        double v = NAN;
        try {
            v = p->parsers[i].Eval();
        } catch (const mu::Parser::exception_type& e) {
            error = "line " + std::to_string(p->lines[i]) + ": {" + p->expressions[i] +
                    "} does not evaluate: " + e.GetMsg();
            return false;
        }
        if (!std::isfinite(v)) {
            error = "line " + std::to_string(p->lines[i]) + ": {" + p->expressions[i] +
                    "} gives no finite number";
            return false;
        }
        results.push_back(v);
    }
    return true;
}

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
    text = p->text[0];
    for (std::size_t i = 0; i < results.size(); ++i)
        text += short_text(results[i]) + p->text[i + 1];
    return true;
}

deck_frequencies frequencies_of(const std::string& deck)
{
    deck_frequencies f;
    std::istringstream lines(deck);
    std::string line;
    while (std::getline(lines, line)) {
        for (char& c : line)
            if (c == ',' || c == '\t' || c == '\r')
                c = ' ';
        std::istringstream fields(line);
        std::string card;
        long ifrq = 0, nfrq = 0, i3 = 0, i4 = 0;
        double fmhz = 0;
        if (!(fields >> card) || card != "FR" || !(fields >> ifrq >> nfrq >> i3 >> i4 >> fmhz))
            continue;
        if (nfrq < 1)
            nfrq = 1;
        if (f.count == 0)
            f.first_mhz = fmhz;
        f.count += nfrq;
    }
    return f;
}
