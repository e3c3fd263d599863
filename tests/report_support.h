#pragma once

// Helpers of the report tests: fixture tables, one plot piece written to a
// scratch file, the console redirected for the header's questions, and a
// Ghostscript run that checks a report.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "model/feedphase.h"
#include "run_program.h"

inline std::string report_data(const std::string& name) { return data_path("report/" + name); }

// Fills tables from a fixture file of "table index value" lines.
inline void load_tables(feedphase& g, const std::string& name)
{
    std::ifstream in(report_data(name));
    ASSERT_TRUE(in) << name;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        std::string table, value;
        int i = -1;
        s >> table >> i >> value;
        const double v = std::strtod(value.c_str(), nullptr);
        auto put = [&](auto& t) {
            ASSERT_TRUE(i >= 0 && i < static_cast<int>(t.size())) << line;
            t[i] = v;
        };
        if (table == "Ep") put(g.Ep);
        else if (table == "Hp") put(g.Hp);
        else if (table == "Ephi") put(g.Ephi);
        else if (table == "Hphi") put(g.Hphi);
        else if (table == "f_over_D") put(g.f_over_D);
        else if (table == "efficiency") put(g.efficiency);
        else if (table == "illum_eff") put(g.illum_eff);
        else if (table == "spill_eff") put(g.spill_eff);
        else if (table == "blockage_eff") put(g.blockage_eff);
        else if (table == "phase_eff") put(g.phase_eff);
        else if (table == "axial_shift") put(g.axial_shift);
        else FAIL() << "unknown table in " << line;
    }
}

inline std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream s(text);
    std::string line;
    while (std::getline(s, line))
        lines.push_back(line);
    return lines;
}

// What one report step appends to an empty file.
inline std::string piece_of(const std::function<void(const char*)>& step)
{
    const std::string path = make_scratch_dir() + "/piece.ps";
    step(path.c_str());
    return read_file(path);
}

// Compares line by line, naming the first line that differs.
inline void expect_same_text(const std::string& actual, const std::string& expected,
                             const std::string& what)
{
    const std::vector<std::string> a = split_lines(actual), e = split_lines(expected);
    for (size_t i = 0; i < a.size() && i < e.size(); ++i) {
        if (a[i] != e[i]) {
            ADD_FAILURE() << what << ": line " << i + 1 << " is \"" << a[i] << "\", expected \""
                          << e[i] << "\"";
            return;
        }
    }
    EXPECT_EQ(a.size(), e.size()) << what << ": number of lines";
    EXPECT_EQ(actual, expected) << what;
}

// Runs the header step with the given console input; gives the console output.
inline std::string header_with_input(feedphase& g, const std::string& path,
                                     const std::string& input)
{
    std::istringstream in(input);
    std::ostringstream out;
    std::streambuf* old_in = std::cin.rdbuf(in.rdbuf());
    std::streambuf* old_out = std::cout.rdbuf(out.rdbuf());
    std::cin.clear();
    g.PSfileheader(path.c_str());
    std::cin.rdbuf(old_in);
    std::cout.rdbuf(old_out);
    std::cin.clear();
    return out.str();
}

// Whether the text has the form "March 5, 1998 2:07:09 pm".
inline bool is_creation_date(const std::string& text)
{
    static const char* const months[] = {"January", "February", "March", "April", "May", "June",
                                         "July", "August", "September", "October", "November",
                                         "December"};
    const size_t blank = text.find(' ');
    if (blank == std::string::npos ||
        std::find(std::begin(months), std::end(months), text.substr(0, blank)) == std::end(months))
        return false;
    std::string shape = text.substr(blank);
    for (char& c : shape)
        if (c >= '0' && c <= '9')
            c = '9';
    const std::string shapes[] = {" 9, 9999 9:99:99 ", " 99, 9999 9:99:99 ", " 9, 9999 99:99:99 ",
                                  " 99, 9999 99:99:99 "};
    const std::string ampm = shape.size() > 2 ? text.substr(text.size() - 2) : "";
    if (std::find(std::begin(shapes), std::end(shapes), shape.substr(0, shape.size() - 2)) ==
            std::end(shapes) ||
        (ampm != "am" && ampm != "pm"))
        return false;
    int day = 0, year = 0, hour = 0, min = 0, sec = 0;
    if (std::sscanf(text.c_str() + blank, " %d, %d %d:%d:%d", &day, &year, &hour, &min, &sec) != 5)
        return false;
    const char first_day = text[blank + 1], first_hour = text[text.find(", ") + 7];
    return day >= 1 && day <= 31 && first_day != '0' && hour <= 12 &&
           (hour == 0 || first_hour != '0') && min < 60 && sec < 61;
}

// The creation date line replaced by "%%CreationDate: DATE", once its form is checked.
inline std::string mask_date(const std::string& report)
{
    const std::string key = "\n%%CreationDate: ";
    const size_t at = report.find(key);
    EXPECT_NE(at, std::string::npos) << "no creation date line";
    if (at == std::string::npos)
        return report;
    const size_t from = at + key.size();
    const size_t end = report.find('\n', from);
    const std::string date = report.substr(from, end - from);
    EXPECT_TRUE(is_creation_date(date)) << date;
    return report.substr(0, from) + "DATE" + report.substr(end);
}

struct gs_result {
    int status = -1;
    std::string output;  // console and error text of Ghostscript
    std::string balance; // "gsave G lowest GMIN save S lowest SMIN stack N"
};

// Renders a report to PNG with Ghostscript, between the files that count
// gsave/grestore and save/restore.
inline gs_result ghostscript(const std::string& report, const std::string& png)
{
    const std::string log = png + ".log";
    const std::string cmd = "gs -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r40 "
                            "-sOutputFile='" + png + "' '" + report_data("balance_begin.ps") +
                            "' '" + report + "' '" + report_data("balance_end.ps") + "' >'" + log +
                            "' 2>&1 </dev/null";
    gs_result r;
    const int rc = std::system(cmd.c_str());
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.output = read_file(log);
    const size_t at = r.output.find("BALANCE ");
    if (at != std::string::npos)
        r.balance = r.output.substr(at + 8, r.output.find('\n', at) - at - 8);
    std::remove(log.c_str());
    return r;
}

// A report that Ghostscript runs without error, that balances every
// gsave and save and leaves the operand stack empty, and that yields a picture.
inline void expect_renders(const std::string& report)
{
    const std::string png = report + ".png";
    const gs_result r = ghostscript(report, png);
    EXPECT_EQ(r.status, 0) << report << "\n" << r.output;
    EXPECT_EQ(r.output.find("Error"), std::string::npos) << report << "\n" << r.output;
    EXPECT_EQ(r.balance, "gsave 0 lowest 0 save 0 lowest 0 stack 0") << report << "\n"
                                                                      << r.output;
    EXPECT_GT(read_file(png).size(), 1000u) << report;
    std::remove(png.c_str());
}

// The marks of a report lie inside the declared bounding box.
inline void expect_inside_bounding_box(const std::string& report)
{
    const std::string log = report + ".bbox";
    const std::string cmd = "gs -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + report + "' >'" +
                            log + "' 2>&1 </dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string out = read_file(log);
    std::remove(log.c_str());
    const size_t at = out.find("%%HiResBoundingBox: ");
    ASSERT_NE(at, std::string::npos) << out;
    std::istringstream box(out.substr(at + 20));
    double llx = 0, lly = 0, urx = 0, ury = 0;
    ASSERT_TRUE(box >> llx >> lly >> urx >> ury) << out;
    EXPECT_GE(llx, 60) << out;
    EXPECT_GE(lly, 60) << out;
    EXPECT_LE(urx, 550) << out;
    EXPECT_LE(ury, 715) << out;
}
