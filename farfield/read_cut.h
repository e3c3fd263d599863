#pragma once

#include <istream>
#include <string>
#include <string_view>

#include "farfield/plane_cut.h"
#include "pattern/grammar.h"

// A pattern file's lines taken one at a time into a cut, as read_cut
// takes them: descriptions skipped, data lines read by talveros' rules.
class cut_reader {
public:
    cut_reader(const std::string& source, bool nec2_sign);
    // The line, without its end.
    void take(std::string_view line);
    // A data line given by the values its fields read as.
    void take_values(double angle, double dB, double phase);
    // The cut of the lines taken; feed_error when it has fewer than 2 points.
    plane_cut cut() const;

private:
    void make_room() const;
    void add(double angle);

    plane_cut cut_;
    data_lines fields_;
    bool nec2_sign_;
};

// Reads a pattern file's data lines into a cut by talveros' line rules.
// With nec2_sign the phases are NEC2's and are turned. feed_error,
// naming source, when the lines do not make a cut.
plane_cut read_cut_text(std::string_view text, const std::string& source, bool nec2_sign);

// The same from a stream.
plane_cut read_cut(std::istream& in, const std::string& source, bool nec2_sign);

// The same from the named file; feed_error too when it cannot be read.
plane_cut read_cut_file(const std::string& path, bool nec2_sign);

// How the dB values of a pattern file are taken: positive below the
// maximum, negative below it, or negative when every value is 0 or below
// and one is below 0.
enum class db_sign { automatic, positive, negative };

// Turns the cut's dB values into positive below the maximum when the sign
// says they are negative; true when it turned them.
bool apply_db_sign(plane_cut& cut, db_sign sign);
