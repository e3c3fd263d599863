#include "farfield/read_cut.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "model/fixed_text.h"
#include "model/constants.h"
#include "pattern/grammar.h"
#include "pattern/pieces.h"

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

plane_cut read_cut(std::istream& in, const std::string& source, bool nec2_sign)
{
    plane_cut cut;
    cut.source = source;
    data_lines fields;
    std::string line;
    long len;
    int line_number = 0;
    while ((len = read_line(in, line, max_line_length)) >= 0) {
        ++line_number;
        const char* piece = line.c_str();
        if (!is_data_line(piece))
            continue;
        if (fields.count == feedeff_max_points)
            refuse(source, "more than " + std::to_string(feedeff_max_points) +
                               " data points; the limit is " + std::to_string(feedeff_max_points));
        double angle = 0.0;
        if (!fields.read(piece, static_cast<int>(len), angle))
            refuse(source, "the data line \"" + line.substr(0, 40) +
                               "\" has no angle that reads as a number");
        if (!cut.angle.empty() && !(angle > cut.angle.back()))
            refuse(source, "angles must increase from one data line to the next; " +
                               line_angle(angle) + " does not");
        if (!std::isfinite(std::pow(10.0, -fields.dB / 20.0)))
            refuse(source, line_angle(angle) + " has a dB value out of range");
        if (!(std::fabs(fields.unwrapped) <= phase_limit))
            refuse(source, line_angle(angle) + " has a phase out of range");
        cut.angle.push_back(angle);
        cut.db.push_back(fields.dB);
        cut.phase.push_back(nec2_sign ? -fields.unwrapped : fields.unwrapped);
    }
    if (len == -2)
        refuse(source, "line " + std::to_string(line_number + 1) + " is longer than " +
                           std::to_string(max_line_length) + " characters, the limit");
    if (cut.angle.size() < 2)
        refuse(source, "needs at least 2 data points, has " + std::to_string(cut.angle.size()));
    return cut;
}

plane_cut read_cut_file(const std::string& path, bool nec2_sign)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        refuse(path, "is a folder, not a pattern file");
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        refuse(path, std::string("cannot read: ") +
                         (errno ? std::strerror(errno) : "cannot be opened"));
    plane_cut cut = read_cut(in, path, nec2_sign);
    if (in.bad())
        refuse(path, std::string("cannot read: ") + std::strerror(errno));
    return cut;
}

bool apply_db_sign(plane_cut& cut, db_sign sign)
{
    bool negative = sign == db_sign::negative;
    if (sign == db_sign::automatic) {
        bool below = false, above = false;
        for (double db : cut.db) {
            below = below || db < 0.0;
            above = above || db > 0.0;
        }
        negative = below && !above;
    }
    if (negative)
        for (double& db : cut.db)
            db = 0.0 - db;
    return negative;
}
