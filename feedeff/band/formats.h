#pragma once

#include <string>

#include "cli/feed_options.h"
#include "dish/band.h"

// The band's rows as aligned columns under a line naming the dish (and
// one naming a slant linear polarisation, pol_auto: taken by --pol auto),
// then a line with the feed position and the band's aperture efficiency
// and gain.
std::string band_table_text(const band_analysis& b, bool pol_auto);

// The band columns' keys, then a line a frequency.
std::string band_csv_text(const band_analysis& b);

// The inputs (the dish and focal length in metres and in wavelengths at
// each frequency), the rows and the summary.
std::string band_json_text(const feedeff_options& opts, const band_analysis& b);

// The text of the chosen format.
std::string band_output_text(const feedeff_options& opts, const band_analysis& b);
