// The README's talveros table of the dipole-disc files is what its
// command prints, row for row.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dipole_disc.h"
#include "run_program.h"

namespace {

// The README indents its tables by its own measure.
std::string trimmed(const std::string& line)
{
    std::string::size_type b = line.find_first_not_of(' ');
    return b == std::string::npos ? "" : line.substr(b);
}

// Finds the command in the README, takes the answers and the table rows from it, runs talveros
// with those answers and looks for each row in what it prints.
TEST(Readme, ClassicTableOfTheDipoleDiscIsWhatItsAnswersGive)
{
    const std::vector<std::string> readme =
        lines_of(read_file(std::string(EXAMPLES_DIR) + "/../README.md"));
    const std::string command_start = "    printf '";
    const std::string command_end = "' | talveros E.txt H.txt disc.eps";
    std::string answers;
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < readme.size(); ++i) {
        const std::string& line = readme[i];
        if (line.compare(0, command_start.size(), command_start) == 0 &&
            line.size() > command_end.size() &&
            line.compare(line.size() - command_end.size(), command_end.size(), command_end) == 0) {
            std::string quoted = line.substr(command_start.size(),
                                             line.size() - command_start.size() - command_end.size());
            // The README shows a line end as a backslash and an n; each pass turns one such pair
            // into a real newline until none is left.
            for (std::string::size_type at; (at = quoted.find("\\n")) != std::string::npos;)
                quoted.replace(at, 2, "\n");
            answers = quoted;
            // Starts two lines below the command, skipping the line between, and stops at the
            // first empty line. A line of dots stands for rows left out and is not compared.
            for (std::size_t j = i + 2; j < readme.size() && !readme[j].empty(); ++j)
                if (readme[j] != "    ...")
                    rows.push_back(trimmed(readme[j]));
            break;
        }
    }
    // Also fails when the command was not found, as the answers are then empty.
    ASSERT_EQ(answers, "N\n20\n1\nE\nDipole disc\nN\n-0.1\nQ\n");
    ASSERT_EQ(rows.size(), 6u);

    std::string dir = dipole_disc_dir();
    run_result r = run_talveros({"E.txt", "H.txt", "disc.eps"}, answers, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> console = lines_of(r.out);
    for (const std::string& row : rows) {
        bool found = false;
        // A row must equal a whole printed line apart from leading spaces; the order of the rows
        // is not checked.
        for (const std::string& line : console)
            found = found || trimmed(line) == row;
        EXPECT_TRUE(found) << row;
    }
}

}  // namespace
