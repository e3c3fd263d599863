#pragma once

#include <istream>
#include <string>

#include "farfield/plane_cut.h"

// Reads a pattern file's data lines into a cut by talveros' line rules.
// With nec2_sign the phases are NEC2's and are turned. feed_error,
// naming source, when the lines do not make a cut.
plane_cut read_cut(std::istream& in, const std::string& source, bool nec2_sign);

// The same from the named file; feed_error too when it cannot be read.
plane_cut read_cut_file(const std::string& path, bool nec2_sign);
