#pragma once

#include <istream>
#include <streambuf>

// The line rules of a pattern file, for every reader of one. Lines come
// as pieces (pattern/pieces.h): CR LF reads like LF, long lines are cut.

// A piece whose first character is a digit is a data line; any other
// piece is a description.
inline bool is_data_line(const char* piece) { return piece[0] >= '0' && piece[0] <= '9'; }

// A description as it is shown: at most 78 characters, zero-terminated,
// into out (79 characters or more).
void description_text(const char* piece, char* out);

// The data lines of one file, read in order: "angle dB phase", blanks or
// tabs between, anything after the third field a comment. A dB or phase
// that does not read keeps the value of the data line before (0 on the
// first); steps of more than 180 degrees between neighbouring phases are
// taken as wraps.
struct data_lines {
    double dB = 0.0;
    double phase = 0.0;      // as read, or carried
    double unwrapped = 0.0;  // phase plus the whole turns the wraps took off
    int count = 0;           // data lines read so far

    // Reads the fields of one data line, len characters at piece. False
    // when its angle does not read as a number; nothing changes then.
    bool read(char* piece, int len, double& angle);

    data_lines() : line(&text) {}
    data_lines(const data_lines&) = delete;
    data_lines& operator=(const data_lines&) = delete;

private:
    // The characters of the current piece, read in place.
    struct piece_buffer : std::streambuf {
        void show(char* piece, int len) { setg(piece, piece, piece + len); }
    };

    double last_phase = 0.0;
    double turns = 0.0;
    piece_buffer text;
    std::istream line;  // over text, made once: a stream costs more to build than a line to read
};
