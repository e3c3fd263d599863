/*
 * Builds the text of a pattern file and puts finished texts on disk. pattern_file_text writes the
 * description lines through describe and the points through append_data_line, which scales them
 * with db_below. write_files then works in two passes, temporaries first and renames second, so
 * that a full disk is noticed before an existing file is replaced. resolved_path shares the path
 * helpers and lets callers compare names beforehand.
 */
#include "nec2cuts/pattern_file.h"

#include "nec2cuts/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

// The reader cuts longer lines into pieces and echoes at most 78
// characters of a description line.
constexpr std::string::size_type description_width = 78;

double db_below(double mag, double max_mag)
{
    // Written as a negation so that NaN takes this branch as well as zero; the logarithm below
    // needs a positive value.
    if (!(mag > 0.0))
        return db_floor;
    // Half of max_mag gives -20 * log10(0.5), about 6.02. A larger result means a weaker field.
    double db = -20.0 * std::log10(mag / max_mag);
    if (db > db_floor)
        return db_floor;
    // At the maximum itself the product is -0.0, which would be written with a minus sign.
    return db == 0.0 ? 0.0 : db;
}

static std::string::size_type last_separator(const std::string& path)
{
    // Counts down with i one above the index looked at, because the unsigned type cannot go below
    // zero.
    for (std::string::size_type i = path.size(); i > 0; --i)
        if (is_path_separator(path[i - 1]))
            return i - 1;
    return std::string::npos;
}

static std::string base_name(const std::string& path)
{
    std::string::size_type slash = last_separator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "a/b" gives "a", a bare "b" gives ".", and "/b" gives "/", since an empty folder name would not
// mean the root.
static std::string folder_of(const std::string& path)
{
    std::string::size_type slash = last_separator(path);
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

// A description line must not begin with a digit, or the reader takes it
// for data.
static void describe(std::ostringstream& out, const std::string& line)
{
    // The two spaces put before a digit count toward the width, so such a line keeps 76 of its own
    // characters.
    std::string text = line.substr(0, description_width);
    if (!text.empty() && text[0] >= '0' && text[0] <= '9')
        text = "  " + text.substr(0, description_width - 2);
    out << text << '\n';
}

// The value with that many decimals, as printf's %.Nf writes it.
static void append_fixed(std::string& text, double value, int decimals)
{
    // Roomy enough for any finite double: at most 309 digits before the point, plus a sign, the
    // point and the few decimals asked for here. to_chars ignores the locale, so the point stays a
    // point.
    char buf[400];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    text.append(buf, r.ptr);
}

std::string pattern_file_text(const feed_cuts& cuts, bool e_plane, const cut_source& source)
{
    const pattern_cut& cut = e_plane ? cuts.e_plane : cuts.h_plane;
    std::ostringstream out;
    std::ostringstream phi;
    // Stream output gives "90", where std::to_string would give "90.000000".
    phi << cut.phi;
    describe(out, std::string(e_plane ? "E-plane" : "H-plane") + " of the feed: phi = " +
                      phi.str() + " cut, co-polar field " + cut.field + " (Ludwig 3)");
    describe(out, std::string("Feed polarised along ") +
                      polarisation_name(source.pol) + "; cut by nec2cuts from " +
                      base_name(source.nec_name));
    // NaN in freq_mhz stands for a frequency that is not known.
    describe(out, (std::isnan(cuts.freq_mhz) ? std::string("Frequency unknown")
                                             : "Frequency " + frequency_text(cuts.freq_mhz)) +
                      "; dB below the largest field of both planes");
    for (const std::string& comment : source.comments)
        describe(out, "NEC2 comment: " + comment);
    describe(out, "Phases in NEC2's sign convention: answer N at the NEC2 question");
    describe(out, "angle(deg)   dB below max   phase(deg)");

    std::string text = out.str();
    // Both files are scaled by the same max_mag, which keeps the level difference between the two
    // planes.
    for (const cut_point& p : cut.points)
        append_data_line(text, p, cuts.max_mag);
    return text;
}

void append_data_line(std::string& text, const cut_point& p, double max_mag)
{
    // Adding 0.0 turns a -0.00 angle, which would read as a description,
    // into 0.00.
    append_fixed(text, p.theta + 0.0, 2);
    text += '\t';
    append_fixed(text, db_below(p.mag, max_mag), 4);
    text += '\t';
    append_fixed(text, p.phase + 0.0, 2);
    text += '\n';
}

// Resolves the folder alone, because an output file need not exist yet. "out.txt" and "./out.txt"
// come out equal.
std::string resolved_path(const std::string& path)
{
    std::string folder = absolute_folder(folder_of(path));
    if (folder.empty())
        return "";
    return comparable_path(folder + "/" + base_name(path));
}

static bool write_all(int fd, const std::string& text)
{
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Entries before from have already been renamed to their final names, so they are left out.
static void remove_temporaries(std::vector<std::string>& temps, std::size_t from)
{
    for (std::size_t i = from; i < temps.size(); ++i)
        unlink(temps[i].c_str());
}

bool write_files(const std::vector<output_file>& files, std::string& error)
{
    std::vector<std::string> temps;
    for (const output_file& f : files) {
        struct stat st;
        // Caught here because a rename onto a folder would fail only in the second pass, perhaps
        // after another file was replaced.
        if (stat(f.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            error = f.path + ": is a folder";
            remove_temporaries(temps, 0);
            return false;
        }
        // A rename cannot cross file systems, so the temporary is made beside its target.
        std::string templ = folder_of(f.path) + "/." + base_name(f.path) + ".XXXXXX";
        // mkstemp writes the chosen name over the X's, so it needs a writable, zero-terminated
        // buffer.
        std::vector<char> name(templ.begin(), templ.end());
        name.push_back('\0');
        int fd = mkstemp(name.data());
        if (fd < 0) {
            error = f.path + ": cannot write: " + std::strerror(errno);
            remove_temporaries(temps, 0);
            return false;
        }
        temps.push_back(name.data());
        bool ok = write_all(fd, f.text) && give_new_file_mode(fd);
        // Kept now because close may change errno. A failing close counts as a failed write too,
        // since some errors show up only there, but it does not hide an earlier one.
        int saved = errno;
        if (close(fd) != 0 && ok) {
            ok = false;
            saved = errno;
        }
        if (!ok) {
            error = f.path + ": cannot write: " + std::strerror(saved);
            remove_temporaries(temps, 0);
            return false;
        }
    }
    // temps[i] belongs to files[i]. If rename i fails, the files before it stay replaced and the
    // temporaries from i on are removed.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!replace_file(temps[i], files[i].path)) {
            error = files[i].path + ": cannot write: " + std::strerror(errno);
            remove_temporaries(temps, i);
            return false;
        }
    }
    return true;
}
