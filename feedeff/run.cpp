/*
 * Analyses the NEC file's cuts where one is named, else the two pattern files'; nec_path wins when
 * both are given.
 */
#include "feedeff/run.h"

#include "feedeff/cut_pair.h"

feed_analysis feedeff_analysis(const feedeff_options& opts)
{
    cut_pair cuts = opts.nec_path.empty()
                        ? file_cut_pair(opts.e_path, opts.h_path, opts.nec2_phase, opts.db)
                        : nec_file_cut_pair(opts.nec_path, opts.request);
    return analyse_feed(cuts, opts.dish, opts.f_over_d, !opts.plot_path.empty());
}
