#pragma once

#include <cmath>
#include <complex>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

// One row of a RADIATION PATTERNS table of a NEC-2 output file.
struct pattern_row {
    double freq_mhz;  // NaN when no frequency line came before the table
    double theta;
    double phi;
    double eth_mag;
    double eth_phase;
    double eph_mag;
    double eph_phase;
    int line;  // line number in the output file, from 1
};

// One frequency's ANTENNA INPUT PARAMETERS and POWER BUDGET.
struct nec_feed_point {
    double freq_mhz;  // NaN when no frequency line came before it
    int sources = 0;  // rows of the input parameters table
    std::string tags;  // "tag 200 segment 11, ...": the sources
    std::complex<double> impedance;  // of the first source, ohms
    double input_power = std::nan("");  // watts; NaN until the power budget gives it
    double radiated_power = std::nan("");
    int line = 0;  // of the table's heading
};

struct nec_output {
    std::vector<std::string> comments;  // the model's CM/CE lines, trimmed
    int tables = 0;
    std::vector<pattern_row> rows;  // every table's rows, in file order
    std::vector<double> table_freqs;  // each table's frequency, NaN where none came before
    int rp_cards = 0;                 // RP cards among the echoed data cards
    std::vector<nec_feed_point> feed_points;  // in file order
    bool deck = false;  // no table, and the lines are the cards of an input deck
};

// What is said of an input deck given where an output is wanted.
extern const char* const nec2_deck_message;

// Reads what cutting needs from the standard print format of NEC-2 (as
// nec2c writes it). False, with a message in error, when a table cannot
// be read; an output without any table is not an error here.
bool read_nec_text(std::string_view text, nec_output& out, std::string& error);

// The same from a stream.
bool read_nec_output(std::istream& in, nec_output& out, std::string& error);

// The same, from the named file; also false when it cannot be read.
bool read_nec_file(const std::string& path, nec_output& out, std::string& error);
