/*
 * Reads a FEKO far-field text into a far_field. blocks_of walks the lines once and splits them
 * into blocks of header and rows; read_feko_farfield then keeps the blocks of one request, sorts
 * them by frequency, checks each against its header and puts its points on a grid. The first
 * accepted block sets the grid, and later ones must match it exactly to be added as further
 * samples. Malformed input ends in a field_error, mostly naming the line.
 */
#include "farfield/feko_farfield.h"

#include <algorithm>
#include <cmath>

#include "farfield/field_grid.h"
#include "farfield/solver_numbers.h"
#include "model/fixed_text.h"

// FEKO writes angles with nine digits.
constexpr double feko_angle_tolerance = 1e-6;
// Frequencies of one request closer than this, relatively, are one.
constexpr double feko_freq_relative = 1e-9;

namespace {

using cplx = std::complex<double>;

// The defaults mark what the header left out: a NaN frequency is refused later if the block is
// wanted, and a zero sample count switches off the check of the row count.
struct feko_block {
    std::string request;
    double freq_hz = std::nan("");
    std::size_t line = 0;  // of its first header line, from 0
    double theta_samples = 0, phi_samples = 0;  // as the header says; 0: not said
    field_values points;
};

// The value of a header line "#Key: value", or false when it is not one.
bool header_value(std::string_view line, const char* key, std::string& value)
{
    // The key must follow the "#" directly and end in a colon. "#Frequency:   1.296e9" gives
    // "1.296e9"; on false, value keeps its old content.
    const std::string_view t = trimmed(line);
    const std::string k = std::string("#") + key + ":";
    if (t.compare(0, k.size(), k) != 0)
        return false;
    value = std::string(trimmed(t.substr(k.size())));
    return true;
}

// The quoted headings of a line "#  "Theta"  "Phi" ...".
std::vector<std::string> quoted(std::string_view line)
{
    // An unclosed quote discards the headings already found, so columns_of refuses the line
    // instead of working with a partial list.
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = line.find('"', from);
        if (open == std::string_view::npos)
            return out;
        const std::size_t close = line.find('"', open + 1);
        if (close == std::string_view::npos)
            return {};
        out.emplace_back(line.substr(open + 1, close - open - 1));
        from = close + 1;
    }
}

// A count of 0 means that no heading line has been read yet, which blocks_of uses to refuse early
// rows.
struct columns {
    std::size_t count = 0;
    int at[6] = {-1, -1, -1, -1, -1, -1};  // theta, phi, Re, Im of E_theta, Re, Im of E_phi
};

// Columns may stand in any order and others may lie between them. count includes those extra
// columns, because each row must hold one number for every heading.
columns columns_of(const std::vector<std::string>& names, const std::string& source,
                   std::size_t line)
{
    static const char* const wanted[6] = {"Theta",    "Phi",     "Re(Etheta)",
                                          "Im(Etheta)", "Re(Ephi)", "Im(Ephi)"};
    columns c;
    c.count = names.size();
    for (int k = 0; k < 6; ++k) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == wanted[k])
                c.at[k] = static_cast<int>(i);
        if (c.at[k] < 0)
            refuse_line(source, line,
                        std::string("no column \"") + wanted[k] + "\" among the headings");
    }
    return c;
}

// k is the position in the order of columns::at. The index is valid because columns_of refuses a
// missing heading and blocks_of compares the row's length with count first.
double at(const std::vector<double>& v, const columns& c, int k)
{
    return v[static_cast<std::size_t>(c.at[k])];
}

// Returned as a double so the two counts can be multiplied and compared without integer overflow.
// "181" passes; "0", "1.5" and a NaN are refused.
double sample_count(const std::string& value, const std::string& source, std::size_t line)
{
    double n = 0;
    if (!solver_number(value, n) || n != std::floor(n) || n < 1 ||
        n > static_cast<double>(max_theta_values))
        refuse_line(source, line,
                    "the sample count '" + value + "' is not a count from 1 to " +
                        std::to_string(max_theta_values));
    return n;
}

// The request name and the columns carry over from block to block, so a later header may leave
// them out. The frequency does not: each block starts again with NaN.
std::vector<feko_block> blocks_of(const std::vector<std::string_view>& lines,
                                  const std::string& source)
{
    std::vector<feko_block> blocks;
    std::string request;
    columns cols;
    bool fresh = true;  // a header since the last row
    std::vector<double> v;
    std::string value;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::string_view t = trimmed(line);
        // "##" has to be skipped before the test for a single "#", or such a line would count as a
        // header and could open a new block.
        if (t.empty() || t.compare(0, 2, "**") == 0 || t.compare(0, 2, "##") == 0)
            continue;
        if (t[0] == '#') {
            // The first header line after a row opens a block, and the header lines that follow
            // join it. fresh starts true, so the file's very first block is made by the empty test
            // below instead.
            if (fresh == false) {
                fresh = true;
                blocks.emplace_back();
                blocks.back().request = request;
                blocks.back().line = i;
            }
            if (blocks.empty()) {
                blocks.emplace_back();
                blocks.back().line = i;
            }
            feko_block& b = blocks.back();
            if (header_value(line, "Request Name", value)) {
                request = value;
                b.request = value;
            } else if (header_value(line, "Frequency", value)) {
                if (!solver_number(value, b.freq_hz) || !(b.freq_hz > 0))
                    refuse_line(source, i,
                                "the frequency '" + value + "' is not one in Hz above 0");
            } else if (header_value(line, "Coordinate System", value)) {
                if (value != "Spherical")
                    refuse_line(
                        source, i,
                        "the coordinate system " + value + "; only a spherical far field is read");
            } else if (header_value(line, "No. of Theta Samples", value)) {
                b.theta_samples = sample_count(value, source, i);
            } else if (header_value(line, "No. of Phi Samples", value)) {
                b.phi_samples = sample_count(value, source, i);
            } else if (line.find('"') != std::string_view::npos) {
                // Replaces the columns for the rows that follow, in this block and in later ones
                // without headings of their own.
                cols = columns_of(quoted(line), source, i);
            }
            continue;
        }
        if (blocks.empty() || cols.count == 0)
            refuse_line(source, i, "a row before the headings of its columns");
        fresh = false;
        if (!solver_numbers(line, v) || v.size() != cols.count)
            refuse_line(source, i, "not " + std::to_string(cols.count) + " numbers, one a heading");
        // The row's line is passed counted from 1, whereas i, as given to refuse_line, counts from
        // 0.
        blocks.back().points.push_back(at(v, cols, 0), at(v, cols, 1),
                                       {at(v, cols, 2), at(v, cols, 3)},
                                       {at(v, cols, 4), at(v, cols, 5)}, i + 1);
    }
    // Blocks without rows, such as a header at the end of the file, are dropped so that they are
    // not held to the frequency and grid checks.
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                                [](const feko_block& b) { return b.points.size() == 0; }),
                 blocks.end());
    return blocks;
}

std::string mhz_text(double hz) { return short_text(hz / 1e6) + " MHz"; }

}  // namespace

// Looks only at the first 4096 characters, which keeps the test cheap on large files. Either the
// file type line or both header keys together are enough.
bool feko_text(const std::string& text)
{
    const std::string head = text.substr(0, 4096);
    return head.find("##File Type: Far field") != std::string::npos ||
           (head.find("#Request Name:") != std::string::npos &&
            head.find("#No. of Theta Samples:") != std::string::npos);
}

far_field read_feko_farfield(const std::string& text, const std::string& source,
                             const std::optional<std::string>& request, const freq_choice& choice,
                             time_sign sign)
{
    std::vector<feko_block> blocks = blocks_of(line_views(text), source);
    if (blocks.empty())
        throw field_error(source + ": no far-field rows");
    const std::string name = request ? *request : blocks.front().request;
    // These point into blocks, which must not grow or be reordered from here on; only the pointers
    // are sorted.
    std::vector<feko_block*> mine;
    std::string names;
    for (feko_block& b : blocks) {
        if (b.request == name)
            mine.push_back(&b);
        // The search includes the quotes, so 'F1' is not taken as already listed when only 'F10'
        // is.
        if (names.find("'" + b.request + "'") == std::string::npos)
            names += (names.empty() ? "'" : ", '") + b.request + "'";
    }
    if (mine.empty())
        throw field_error(source + ": no request '" + name + "'; the file holds " + names);
    // Must come before the sort: a NaN frequency compares false with everything and would break
    // the ordering std::stable_sort relies on.
    for (const feko_block* b : mine)
        if (!std::isfinite(b->freq_hz))
            refuse_line(source, b->line, "a block without its \"#Frequency:\" line");
    // Gives the rising frequencies far_field promises and puts equal ones side by side, so the
    // check for repeats needs to look only at the neighbour.
    std::stable_sort(mine.begin(), mine.end(), [](const feko_block* a, const feko_block* b) {
        return a->freq_hz < b->freq_hz;
    });
    far_field f;
    for (std::size_t k = 0; k < mine.size(); ++k) {
        feko_block& b = *mine[k];
        // The product is 0 when either count is absent, and the check is then skipped. A header of
        // 181 x 73 samples asks for 13213 rows.
        const double said = b.theta_samples * b.phi_samples;
        if (said > 0 && static_cast<double>(b.points.size()) != said)
            refuse_line(source, b.line,
                        "the block holds " + std::to_string(b.points.size()) + " rows, not the " +
                            short_text(b.theta_samples) + " x " + short_text(b.phi_samples) +
                            " its header gives");
        if (k > 0 && same_frequency(b.freq_hz, mine[k - 1]->freq_hz, feko_freq_relative))
            refuse_line(source, b.line,
                        "request '" + name + "' at " + mhz_text(b.freq_hz) + " again");
        const double mhz = b.freq_hz / 1e6;
        // Skipped only after the two checks above, so those also cover blocks of other frequencies
        // that come before the wanted one.
        if (choice.which == freq_choice::given && !same_frequency(mhz, choice.mhz, 1e-6))
            continue;
        field_values& p = b.points;
        // A direction past the pole is renamed: theta -30 at phi 0 is theta 30 at phi 180. Both
        // unit vectors point the opposite way there, so both components change sign to leave the
        // field itself the same.
        for (std::size_t k = 0; k < p.size(); ++k)
            if (fold_beyond_pole(p.theta[k], p.phi[k], feko_angle_tolerance)) {
                p.e_theta[k] = -p.e_theta[k];
                p.e_phi[k] = -p.e_phi[k];
            }
        // The points are moved out, so b keeps only its header values for later use, such as the
        // frequency compared in the next round.
        far_field one = grid_of(std::move(b.points), source + " at " + mhz_text(b.freq_hz),
                                {feko_angle_tolerance, true, false, false}, mhz);
        if (f.samples.empty()) {
            f = std::move(one);
        } else if (one.theta != f.theta || one.phi != f.phi) {
            refuse_line(source, b.line,
                        "the block at " + mhz_text(b.freq_hz) + " is not on the grid of the first");
        } else {
            f.samples.push_back(std::move(one.samples.front()));
        }
        // Unless all frequencies are wanted, one block is enough; without a given frequency that
        // is the lowest, thanks to the sort.
        if (choice.which != freq_choice::all)
            break;
    }
    // Reached only with a given frequency, since otherwise the first block either fills f or
    // throws; choice.mhz therefore holds the user's value.
    if (f.samples.empty()) {
        std::string list;
        for (const feko_block* b : mine)
            list += (list.empty() ? "" : ", ") + mhz_text(b->freq_hz);
        throw field_error(source + ": request '" + name + "' has no frequency " +
                          short_text(choice.mhz) + " MHz; it has " + list);
    }
    // Set after the loop because f was moved from a grid whose source text had the frequency
    // appended.
    f.source = source;
    f.kind = field_kind::feko;
    f.convention = sign;
    f.detail = "request " + name;
    f.origin = "the origin of FEKO's far-field request";
    return f;
}
