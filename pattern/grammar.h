#pragma once

// The line rules of a pattern file, for every reader of one. Lines come
// as pieces (pattern/pieces.h): CR LF reads like LF, long lines are cut.

// A piece whose first character is a digit is a data line; any other
// piece is a description.
inline bool is_data_line(const char* piece) { return piece[0] >= '0' && piece[0] <= '9'; }

// A description as it is shown: at most 78 characters, zero-terminated,
// into out (79 characters or more).
void description_text(const char* piece, char* out);

// Reads a number from the text at *at, before end, as "in >> x" reads a
// double in the classic locale: blanks skipped, then the longest text of
// the form [sign] digits [. digits] [e [sign] digits] (an exponent only
// after a digit), converted whole. A text that does not convert, or one
// out of the range of a double, fails. Advances *at past the text.
bool read_field(const char** at, const char* end, double& value);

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
    bool read(const char* piece, int len, double& angle);

    // The same for a data line whose dB and phase are known as read.
    void take(double line_dB, double line_phase);

private:
    // Takes the line's phase into the unwrapped phase and counts the line.
    void unwrap()
    {
        if (count == 0) {
            turns = 0.0;
        } else {
            double d = phase - last_phase;
            if (d > 180.0)
                turns -= 360.0;
            else if (d < -180.0)
                turns += 360.0;
        }
        last_phase = phase;
        unwrapped = phase + turns;
        ++count;
    }

    double last_phase = 0.0;
    double turns = 0.0;
};
