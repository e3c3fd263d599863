/*
 * Reads a field file of any supported format into a checked far_field. read_field_file loads the
 * bytes and hands them to read_field_bytes, where read_kind settles the format, by guessing from
 * the content if asked, and passes them to that format's reader. The options are turned into the
 * form each reader takes, and the time sign follows the user's choice before any default. Failures
 * are thrown as field_error with the source in front.
 */
#include "farfield/field_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include "farfield/cst_farfield.h"
#include "farfield/feko_farfield.h"
#include "farfield/field_limits.h"
#include "farfield/file_system.h"
#include "farfield/grasp_cut.h"
#include "farfield/grasp_grid.h"
#include "farfield/hfss_ffd.h"
#include "farfield/nec_output.h"
#include "farfield/nec2_field.h"
#include "farfield/openems_field.h"
#include "farfield/plain_grid.h"
#include "farfield/solver_numbers.h"
#include "farfield/text_lines.h"

namespace {

struct kind_name {
    input_kind kind;
    const char* name;
};

// Serves both directions, name to kind and kind to name. A kind without an entry here could not be
// named by the user and would be shown as "guess".
const kind_name kind_names[] = {
    {input_kind::guess, "guess"}, {input_kind::nec2, "nec2"}, {input_kind::openems, "openems"},
    {input_kind::grasp, "grasp"}, {input_kind::grd, "grd"},   {input_kind::grid, "grid"},
    {input_kind::cuts, "cuts"},
    {input_kind::cst, "cst"},     {input_kind::feko, "feko"}, {input_kind::hfss, "hfss"},
};

// A GRASP cut's second line: seven numbers, the last three 1 or 3, 1 and 2
// in the formats read, but any small whole numbers here.
bool grasp_head(const std::string& line)
{
    std::vector<double> v;
    if (!solver_numbers(line, v) || v.size() != 7)
        return false;
    // Index 3, the cut's fixed angle, is left out because it may be negative or fractional. "-180
    // 1 361 0 3 1 2" passes; a fraction in the point count at index 2 does not.
    for (int i : {2, 4, 5, 6})
        if (v[i] != std::floor(v[i]) || v[i] < 0)
            return false;
    return true;
}

// A wish for all frequencies wins over a single one; with neither, the default of freq_choice
// stands.
freq_choice choice_of(const field_options& options)
{
    freq_choice c;
    if (options.all_frequencies) {
        c.which = freq_choice::all;
    } else if (options.freq_mhz) {
        c.which = freq_choice::given;
        c.mhz = *options.freq_mhz;
    }
    return c;
}

// For formats whose reader is given one frequency from outside; NaN says that the user named none.
double text_frequency(const field_options& options)
{
    return options.freq_mhz ? *options.freq_mhz : std::nan("");
}

// The list wins over the single frequency, and an empty result means that none was given.
std::vector<double> set_frequencies(const field_options& options)
{
    if (!options.set_freq_mhz.empty())
        return options.set_freq_mhz;
    return options.freq_mhz ? std::vector<double>{*options.freq_mhz} : std::vector<double>{};
}

}  // namespace

const char* input_kind_name(input_kind kind)
{
    for (const kind_name& k : kind_names)
        if (k.kind == kind)
            return k.name;
    return "guess";
}

// The match is exact, case included, and kind is left unchanged when the name is unknown.
bool input_kind_named(const std::string& name, input_kind& kind)
{
    for (const kind_name& k : kind_names)
        if (name == k.name) {
            kind = k.kind;
            return true;
        }
    return false;
}

time_sign text_default_sign(input_kind) { return time_sign::plus_jwt; }

// The order matters: distinctive signatures come first and the loose tests on plain numbers last,
// since a file of another format could pass those by chance. The result is never guess, so
// read_kind needs no second round.
input_kind guess_kind(const std::string& bytes)
{
    if (hdf5_signature(bytes))
        return input_kind::openems;
    // Searched through the whole text, as the table may come after long listings of the model.
    if (bytes.find("RADIATION PATTERNS") != std::string::npos)
        return input_kind::nec2;
    if (feko_text(bytes))
        return input_kind::feko;
    if (hfss_text(bytes))
        return input_kind::hfss;
    if (grasp_grid_text(bytes))
        return input_kind::grd;
    // The first 65536 bytes are enough for the tests below, which look at the opening lines, and
    // spare splitting a large file.
    const std::vector<std::string> lines = text_lines(bytes.substr(0, 1 << 16));
    if (!lines.empty() && cst_heading(lines[0]))
        return input_kind::cst;
    // Three lines are the least a cut can have: a title, the line of seven numbers and a row of
    // data.
    if (lines.size() >= 3 && grasp_head(lines[1]))
        return input_kind::grasp;
    std::vector<double> v;
    for (const std::string& line : lines) {
        if (grid_comment(line))
            continue;
        // The first line that is not a comment decides: exactly six numbers make it a grid,
        // anything else a pattern file.
        return line_numbers(line, v) && v.size() == 6 ? input_kind::grid : input_kind::cuts;
    }
    return input_kind::cuts;
}

namespace {

far_field read_kind(std::string bytes, const std::string& source, input_kind kind,
                    const field_options& options)
{
    // Settled first, because both the default sign and the switch need the actual kind.
    if (kind == input_kind::guess)
        kind = guess_kind(bytes);
    const time_sign sign = options.sign ? *options.sign : text_default_sign(kind);
    switch (kind) {
    // This reader and the openEMS one take no sign, so options.sign has no effect on these two
    // formats.
    case input_kind::nec2:
        return read_nec2_field(bytes, source, choice_of(options));
    case input_kind::openems:
        return read_openems_field(bytes, source, choice_of(options));
    case input_kind::grasp: {
        // A cut that states its convention, as feedeff's own cuts of every
        // version do, is read by it.
        const std::optional<time_sign> stated = stated_time_sign(bytes);
        // The user's sign comes first, then the one stated in the file, then the default.
        return read_grasp_cut(bytes, source, set_frequencies(options),
                              options.sign ? *options.sign : stated ? *stated : sign);
    }
    case input_kind::grd:
        return read_grasp_grid(bytes, source, set_frequencies(options), sign);
    case input_kind::cst:
        return read_cst_farfield(bytes, source, text_frequency(options), sign);
    case input_kind::feko:
        return read_feko_farfield(bytes, source, options.request, choice_of(options), sign);
    case input_kind::hfss:
        return read_hfss_ffd(bytes, source, choice_of(options), sign);
    case input_kind::grid:
        return read_plain_grid(std::move(bytes), source, text_frequency(options), sign);
    case input_kind::guess:
    case input_kind::cuts:
        break;
    }
    // Pattern files end up here and are refused. The text is tried as NEC-2 once more only to give
    // an input deck its own, more helpful message.
    nec_output nec;
    std::string unread;
    std::istringstream in(bytes);
    if (read_nec_output(in, nec, unread) && nec.deck)
        throw field_error(source + ": " + nec2_deck_message);
    throw field_error(source + ": not a field file feedeff knows (NEC-2 output, openEMS, GRASP "
                               "cut or .grd, CST, FEKO or HFSS export, grid); a pattern file "
                               "needs its partner: EFILE HFILE");
}

}  // namespace

far_field read_field_bytes(std::string bytes, const std::string& source, input_kind kind,
                           const field_options& options)
{
    far_field f = read_kind(std::move(bytes), source, kind, options);
    // Done here rather than in the readers, so every format passes the same check before the field
    // is handed out.
    check_field_values(f);
    return f;
}

std::string file_bytes(const std::string& path)
{
    // Tested first because opening a folder can succeed and fail only on reading. A failing stat
    // is passed over, as the read below then reports the cause.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw field_error(path + ": is a folder, not a field file");
    std::string bytes;
    bool opened = false;
    // errno is used once the file was opened or when it holds a code; otherwise strerror would
    // describe no error, so a fixed text is given.
    if (!read_whole_file(path, bytes, opened))
        throw field_error(path + ": cannot read: " +
                          (opened || errno ? std::strerror(errno) : "cannot be opened"));
    return bytes;
}

far_field read_field_file(const std::string& path, input_kind kind, const field_options& options)
{
    // The path doubles as the source name that messages carry.
    return read_field_bytes(file_bytes(path), path, kind, options);
}
