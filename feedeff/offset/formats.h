#pragma once

#include <string>

#include "cli/feed_options.h"
#include "dish/noise_analysis.h"
#include "dish/offset_analysis.h"

// The geometry block, the row under its headings and, with the beam, its
// summary: the table; the row under its CSV heading; or all as JSON.
// With --noise, the block of the noise against elevation after the row.
std::string offset_output_text(const feedeff_options& opts, const offset_analysis& a,
                               const std::vector<elevation_noise>* noise = nullptr);

// The CSV heading of the offset row, with the columns of the dish as
// built where the analysis holds them.
std::string offset_csv_heading(const offset_analysis& a);

// The geometry block's lines, as the table shows them.
std::string geometry_block_text(const offset_analysis& a);

// The note of a field file of two cuts that the offset dish took as a
// BOR1 feed, source naming it.
std::string two_cut_offset_note(const std::string& source);
