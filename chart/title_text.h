#pragma once

#include <string>
#include <vector>

// A run of a title in one font: Latin-1 bytes for the Latin-1 font, or
// the Symbol font's letters for Greek.
struct title_run {
    bool symbol;
    std::string bytes;
};

// A UTF-8 title as the plot shows it: every ISO-8859-1 character as
// itself, Greek letters through the Symbol font, dashes and the minus
// sign as '-', curly quotes as straight ones, and '?' for anything else:
// a control character, another character or a byte that is not UTF-8.
std::vector<title_run> title_runs(const std::string& utf8);
