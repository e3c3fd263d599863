#pragma once

#include <istream>
#include <optional>
#include <string>

#include "farfield/cuts.h"
#include "farfield/nec_output.h"
#include "farfield/plane_cut.h"
#include "farfield/read_cut.h"

struct cut_pair {
    plane_cut e_plane;
    plane_cut h_plane;
    std::optional<double> freq_mhz;  // where the input names it
    bool e_db_negative = false;  // the file's dB were negative below the maximum
    bool h_db_negative = false;
    bool nec2_phase = false;  // the phases taken in NEC2's sign
};

// The two cuts nec2cuts would write from a NEC-2 output, read back as
// its pattern files would be with --nec2-phase. feed_error, naming
// nec_name, when the output gives no two sound cuts.
cut_pair nec_cut_pair(std::istream& nec_text, const std::string& nec_name,
                      const cut_request& request);

// The same from the output read.
cut_pair nec_output_cut_pair(const nec_output& nec, const std::string& nec_name,
                             const cut_request& request);

// The same from the named file.
cut_pair nec_file_cut_pair(const std::string& path, const cut_request& request);

// The two pattern files, their dB taken by sign, their phases in NEC2's
// sign with nec2_phase or where a file's header says so, their frequency
// that of their headers. feed_error where the headers name two.
cut_pair file_cut_pair(const std::string& e_path, const std::string& h_path, bool nec2_phase,
                       db_sign sign);
