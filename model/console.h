#pragma once

#include <iosfwd>

// The five ways the dialog reads its answers. A failed read sets the
// stream's error state and leaves its target unchanged; while that state
// is set every read fails at once.

// The next character, whitespace included. At the end of input it stores
// a character that is no answer letter.
void read_char(std::istream& in, char& c);

// Skips whitespace, then takes at most size - 1 characters of the next
// word; the rest of a longer word stays unread. A failed read leaves the
// buffer empty.
void read_word(std::istream& in, char* buf, int size);

// Skips whitespace and reads a number; the target changes only on success.
void read_number(std::istream& in, double& value);
void read_number(std::istream& in, int& value);

// Discards up to and including the next newline, at most LINESIZE characters.
void discard_line(std::istream& in);

void clear_input(std::istream& in);
