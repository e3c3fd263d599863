/*
 * Lays out the text at the top of a page and fits a panel in below it. heading breaks each part
 * with wrapped_lines, which measures by text_width and shortens overlong words with cut_to, and
 * then writes the lines to the page. The y it returns can serve as the top that under takes.
 */
#include "chart/heading.h"

#include <algorithm>

#include "chart/font_metrics.h"

namespace {

constexpr double line_step = heading_size + 2;
// A part's lines at most; the last of them ends in "..." where there are
// more.
constexpr std::size_t max_part_lines = 3;

std::vector<std::string> words_of(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// The longest start of the text that fits the width with "..." after it,
// and the "...".
std::string cut_to(const std::string& word, double size, double width)
{
    std::string cut;
    const double room = width - text_width("...", size);
    for (char c : word) {
        if (text_width(cut + c, size) > room)
            break;
        cut += c;
    }
    return cut + "...";
}

}  // namespace

std::vector<std::string> wrapped_lines(const std::string& text, double size, double width)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::string word : words_of(text)) {
        if (text_width(word, size) > width)
            word = cut_to(word, size, width);
        const std::string longer = line.empty() ? word : line + " " + word;
        // The first word of a line is taken without a second test, so no empty line is pushed
        // ahead of it.
        if (line.empty() || text_width(longer, size) <= width) {
            line = longer;
            continue;
        }
        lines.push_back(line);
        line = word;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

double heading(page& p, const std::vector<std::string>& parts, double y)
{
    p.line("0 setgray");
    for (const std::string& part : parts) {
        std::vector<std::string> lines = wrapped_lines(part, heading_size, page_text_width);
        if (lines.size() > max_part_lines) {
            lines.resize(max_part_lines);
            // The third line gets its dots even where it fits as it is; it loses characters only
            // if line and dots together pass the width.
            lines.back() = cut_to(lines.back(), heading_size, page_text_width);
        }
        for (const std::string& l : lines) {
            p.line(num(heading_size) + " F 297.5 " + num(y) + " m " + ps_literal(l) + " ct");
            y -= line_step;
        }
    }
    // y is by now one step below the last baseline: two lines from 790 stand at 790 and 779, and
    // the result is 768 + 11 - 4 = 775.
    return y + line_step - 4;
}

frame under(frame f, double top)
{
    // Keeps 10 points free below top: y0 100 and top 775 leave a height of 665. A frame that has
    // to shrink is not made lower than 40.
    const double room = top - 10 - f.y0;
    if (f.y0 + f.h > top - 10)
        f.h = std::max(room, 40.0);
    return f;
}
