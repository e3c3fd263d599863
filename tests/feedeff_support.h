#pragma once

// Helpers of the feedeff tests: the real program, programs on PATH and a
// Ghostscript render of a plot.

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"

inline run_result run_feedeff(const std::vector<std::string>& args, const std::string& dir)
{
    return run_program(FEEDEFF_BIN, args, "", dir);
}

// A folder holding nec2c's output of the bundled model, model.out, and
// nec2cuts' files of it, E.txt and H.txt.
inline std::string model_dir(const std::string& model)
{
    const std::string nec2c = program_on_path("nec2c");
    EXPECT_NE(nec2c, "") << "nec2c (Debian package nec2c) is needed";
    std::string dir = make_scratch_dir();
    std::string deck = std::string(EXAMPLES_DIR) + "/nec2/" + model + ".nec";
    run_result nec = run_program(nec2c, {"-i", deck, "-o", "model.out"}, "", dir);
    EXPECT_EQ(nec.status, 0) << nec.out << nec.err;
    run_result cut = run_program(NEC2CUTS_BIN, {"model.out", "E.txt", "H.txt"}, "", dir);
    EXPECT_EQ(cut.status, 0) << cut.err;
    return dir;
}

// Ghostscript's run of an EPS file at 50 dpi into nothing.
inline run_result render(const std::string& eps, const std::string& dir)
{
    return run_program(program_on_path("gs"),
                       {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r50", "-o",
                        "/dev/null", eps},
                       "", dir);
}

// The text of a PostScript string literal that begins at text[at], its
// escapes undone; at is left after its closing parenthesis.
inline std::string literal_text(const std::string& text, std::size_t& at)
{
    std::string out;
    for (++at; at < text.size() && text[at] != ')'; ++at) {
        if (text[at] != '\\') {
            out += text[at];
            continue;
        }
        ++at;
        if (at + 2 < text.size() && text[at] >= '0' && text[at] <= '7') {
            out += static_cast<char>((text[at] - '0') * 64 + (text[at + 1] - '0') * 8 +
                                     (text[at + 2] - '0'));
            at += 2;
        } else if (at < text.size()) {
            out += text[at];
        }
    }
    ++at;
    return out;
}

// The heading lines under a page's title (each "SIZE F 297.5 Y m (...) ct"),
// each with its size.
inline std::vector<std::pair<double, std::string>> heading_lines(const std::string& eps)
{
    std::vector<std::pair<double, std::string>> lines;
    std::istringstream in(eps);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t f = line.find(" F 297.5 ");
        const std::size_t open = line.find(" m (");
        if (f == std::string::npos || open == std::string::npos || line.rfind(" ct") + 3 != line.size() ||
            line.find(' ') != f)
            continue;
        std::size_t at = open + 3;
        lines.push_back({std::stod(line.substr(0, f)), literal_text(line, at)});
    }
    return lines;
}

// The heading's lines joined by spaces, as a reader reads them.
inline std::string heading_text(const std::string& eps)
{
    std::string text;
    for (const auto& l : heading_lines(eps))
        text += (text.empty() ? "" : " ") + l.second;
    return text;
}
