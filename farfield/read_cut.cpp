/*
 * Builds a plane_cut from the text of a pattern file. The file and stream readers gather the whole
 * text and pass it to read_cut_text, which feeds a cut_reader line by line. Both ways into the
 * reader end in add, which checks a point before appending to angle, dB and phase, so the three
 * stay equally long. apply_db_sign is a separate step on the finished cut.
 */
#include "farfield/read_cut.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <istream>

#include "farfield/file_system.h"
#include "farfield/number_reader.h"
#include "model/fixed_text.h"
#include "model/constants.h"
#include "pattern/grammar.h"

// Phases beyond this many degrees carry no usable turn count.
constexpr double phase_limit = 1e9;

// The longest line read, description or data.
constexpr std::size_t max_line_length = 1 << 20;

static void refuse(const std::string& source, const std::string& why)
{
    throw feed_error(source + ": " + why);
}

static std::string line_angle(double angle)
{
    return "the data line with angle " + short_text(angle);
}

cut_reader::cut_reader(const std::string& source, bool nec2_sign) : nec2_sign_(nec2_sign)
{
    cut_.source = source;
}

void cut_reader::make_room() const
{
    if (fields_.count == feedeff_max_points)
        refuse(cut_.source, "more than " + std::to_string(feedeff_max_points) +
                                " data points; the limit is " + std::to_string(feedeff_max_points));
}

void cut_reader::take(std::string_view line)
{
    const char* piece = line.data();
    // The empty test must come first, as an empty line has no character for is_data_line to look
    // at.
    if (line.empty() || !is_data_line(piece))
        return;
    // Room is checked before the fields are read, so a full cut refuses the next data line even if
    // that line would not parse.
    make_room();
    double angle = 0.0;
    if (!fields_.read(piece, static_cast<int>(line.size()), angle))
        refuse(cut_.source, "the data line \"" + std::string(line.substr(0, 40)) +
                                "\" has no angle that reads as a number");
    add(angle);
}

void cut_reader::take_values(double angle, double dB, double phase)
{
    make_room();
    fields_.take(dB, phase);
    add(angle);
}

void cut_reader::add(double angle)
{
    const std::string& source = cut_.source;
    // Written as a negation so that a NaN after the first point is refused too, as is a repeated
    // angle.
    if (!cut_.angle.empty() && !(angle > cut_.angle.back()))
        refuse(source, "angles must increase from one data line to the next; " +
                           line_angle(angle) + " does not");
    // The dB value counts as a loss, so large negative ones overflow: -7000 would give 10^350 and
    // is refused, while 7000 gives 0 and passes.
    if (!std::isfinite(std::pow(10.0, -fields_.dB / 20.0)))
        refuse(source, line_angle(angle) + " has a dB value out of range");
    if (!(std::fabs(fields_.unwrapped) <= phase_limit))
        refuse(source, line_angle(angle) + " has a phase out of range");
    cut_.angle.push_back(angle);
    cut_.db.push_back(fields_.dB);
    // The sign is turned only in the stored copy; fields_ keeps the phase in the file's own sense.
    cut_.phase.push_back(nec2_sign_ ? -fields_.unwrapped : fields_.unwrapped);
}

plane_cut cut_reader::cut() const
{
    if (cut_.angle.size() < 2)
        refuse(cut_.source,
               "needs at least 2 data points, has " + std::to_string(cut_.angle.size()));
    return cut_;
}

plane_cut read_cut_text(std::string_view text, const std::string& source, bool nec2_sign)
{
    cut_reader reader(source, nec2_sign);
    line_scanner lines(text, line_ends::lf);
    std::string_view line;
    while (lines.next(line)) {
        if (line.size() > max_line_length)
            refuse(source, line_text(lines.number()) + " is longer than " +
                               std::to_string(max_line_length) + " characters, the limit");
        reader.take(line);
    }
    return reader.cut();
}

plane_cut read_cut(std::istream& in, const std::string& source, bool nec2_sign)
{
    std::string text;
    char buf[1 << 16];
    // The last, short read fails but still leaves characters in gcount, which must be appended;
    // the read after it yields none and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
        text.append(buf, static_cast<std::size_t>(in.gcount()));
    return read_cut_text(text, source, nec2_sign);
}

plane_cut read_cut_file(const std::string& path, bool nec2_sign)
{
    struct stat st;
    // A folder can be opened on some systems and fails only on reading, so it is told apart first.
    // A failing stat is left for the read below to report.
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        refuse(path, "is a folder, not a pattern file");
    std::string text;
    bool opened = false;
    if (!read_whole_file(path, text, opened))
        refuse(path, std::string("cannot read: ") +
                         (opened || errno ? std::strerror(errno) : "cannot be opened"));
    return read_cut_text(text, path, nec2_sign);
}

bool apply_db_sign(plane_cut& cut, db_sign sign)
{
    bool negative = sign == db_sign::negative;
    // Values 0, -3, -10 count as negative and become 0, 3, 10; a mix of signs, or zeros alone,
    // stays as it is.
    if (sign == db_sign::automatic) {
        bool below = false, above = false;
        for (double db : cut.db) {
            below = below || db < 0.0;
            above = above || db > 0.0;
        }
        negative = below && !above;
    }
    // Subtracting from 0.0 keeps a zero positive, where a plain minus would make it -0.0.
    if (negative)
        for (double& db : cut.db)
            db = 0.0 - db;
    return negative;
}
