/*
 * Gets the feed's E-plane and H-plane cuts either from a NEC-2 output or from two pattern files.
 * The NEC-2 routes, from a stream or a path, differ only in how they read and meet in
 * nec_output_cut_pair. Failures reported through an error string are rethrown as feed_error with
 * the input's name in front.
 */
#include "feedeff/cut_pair.h"

#include <cmath>
#include <sstream>

#include "farfield/read_cut.h"
#include "farfield/nec_output.h"
#include "nec2cuts/pattern_file.h"

cut_pair nec_output_cut_pair(const nec_output& nec, const std::string& nec_name,
                             const cut_request& request)
{
    feed_cuts cuts;
    std::string error;
    if (!make_cuts(nec, request, cuts, error))
        throw feed_error(nec_name + ": " + error);
    cut_source source{nec_name, nec.comments, request.pol};
    // The cuts are written as pattern-file text in memory and read back, so the pair holds the
    // numbers of that text and not the ones in cuts.
    std::istringstream e(pattern_file_text(cuts, true, source));
    std::istringstream h(pattern_file_text(cuts, false, source));
    cut_pair pair{read_cut(e, nec_name + ", E-plane cut", true),
                  read_cut(h, nec_name + ", H-plane cut", true), std::nullopt};
    // NaN marks an unknown frequency in cuts; the pair shows it as an empty optional.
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
    // The pattern files supply no frequency here, so the pair's is left empty for the caller to
    // set.
    cut_pair cuts{read_cut_file(e_path, nec2_phase), read_cut_file(h_path, nec2_phase), std::nullopt};
    // The sign is applied to each cut on its own, so the two flags may differ.
    cuts.e_db_negative = apply_db_sign(cuts.e_plane, sign);
    cuts.h_db_negative = apply_db_sign(cuts.h_plane, sign);
    return cuts;
}
