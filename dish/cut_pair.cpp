/*
 * Makes the E-plane and H-plane cuts of a feed, either from NEC-2 output or from two pattern
 * files. The NEC-2 functions differ only in where the text comes from and meet in
 * nec_output_cut_pair, which passes the computed points through the pattern reader so that both
 * origins follow the same reading rules. file_cut_pair also reconciles what the two headers say
 * about phase sign and frequency.
 */
#include "dish/cut_pair.h"

#include <cmath>

#include "farfield/nec_output.h"
#include "farfield/pattern_header.h"
#include "farfield/pattern_text.h"
#include "farfield/read_cut.h"

namespace {

// The cut as read back from its pattern file: the values the file's data
// lines read as through the file's reader, or where they are not worked
// out, the lines' text; its descriptions (which the reader skips) left
// out.
plane_cut pattern_cut_of(const pattern_cut& cut, double max_mag, const std::string& source)
{
    cut_reader reader(source, true);
    std::string line;
    for (const cut_point& p : cut.points) {
        bool written;
        double angle, db, phase;
        // A point for which no data line would be written is left out of the cut.
        if (!data_line_values(p, max_mag, written, angle, db, phase))
            continue;
        if (written) {
            reader.take_values(angle, db, phase);
            continue;
        }
        // The buffer is reused between points and append_data_line adds to it, so it must be
        // emptied first.
        line.clear();
        append_data_line(line, p, max_mag);
        line.pop_back();
        reader.take(line);
    }
    return reader.cut();
}

}  // namespace

cut_pair nec_output_cut_pair(const nec_output& nec, const std::string& nec_name,
                             const cut_request& request)
{
    feed_cuts cuts;
    std::string error;
    if (!make_cuts(nec, request, cuts, error))
        throw feed_error(nec_name + ": " + error);
    cut_pair pair{pattern_cut_of(cuts.e_plane, cuts.max_mag, nec_name + ", E-plane cut"),
                  pattern_cut_of(cuts.h_plane, cuts.max_mag, nec_name + ", H-plane cut"),
                  std::nullopt};
    // A NaN frequency becomes an empty optional, so later code sees that none is named instead of
    // computing with NaN.
    if (!std::isnan(cuts.freq_mhz))
        pair.freq_mhz = cuts.freq_mhz;
    return pair;
}

cut_pair nec_cut_pair(std::istream& nec_text, const std::string& nec_name,
                      const cut_request& request)
{
    nec_output nec;
    std::string error;
    if (!read_nec_output(nec_text, nec, error))
        throw feed_error(nec_name + ": " + error);
    return nec_output_cut_pair(nec, nec_name, request);
}

cut_pair nec_file_cut_pair(const std::string& path, const cut_request& request)
{
    nec_output nec;
    std::string error;
    if (!read_nec_file(path, nec, error))
        throw feed_error(path + ": " + error);
    return nec_output_cut_pair(nec, path, request);
}

cut_pair file_cut_pair(const std::string& e_path, const std::string& h_path, bool nec2_phase,
                       db_sign sign)
{
    // The headers come first because each one's phase sign decides how its own data is read. One
    // file may need NEC2's sign while the other does not.
    const pattern_header e = file_header(e_path);
    const pattern_header h = file_header(h_path);
    cut_pair cuts{read_cut_file(e_path, nec2_phase || e.nec2_sign),
                  read_cut_file(h_path, nec2_phase || h.nec2_sign), std::nullopt};
    cuts.nec2_phase = nec2_phase || e.nec2_sign || h.nec2_sign;
    // Compared only when both headers name a frequency; if just one does, it serves for both
    // planes.
    if (e.freq_mhz && h.freq_mhz && *e.freq_mhz != *h.freq_mhz)
        throw feed_error(e_path + " says Frequency " + frequency_text(*e.freq_mhz) + " and " +
                         h_path + " Frequency " + frequency_text(*h.freq_mhz) +
                         ": the two planes of one feed are at one frequency");
    cuts.freq_mhz = e.freq_mhz ? e.freq_mhz : h.freq_mhz;
    // The sign is applied to each plane separately, as one file may hold negative dB and the other
    // not.
    cuts.e_db_negative = apply_db_sign(cuts.e_plane, sign);
    cuts.h_db_negative = apply_db_sign(cuts.h_plane, sign);
    return cuts;
}
