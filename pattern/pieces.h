#pragma once

#include <iosfwd>

// Reads the next piece of a text file: at most LINESIZE - 1 characters of
// a line. The newline that ends a line is consumed and not stored, and a
// CR just before it is dropped too. A line of exactly 80 characters is
// followed by one empty piece; a longer line comes as several pieces.
// Stores the piece, zero-terminated, in buf (LINESIZE characters) and
// returns its length, or -1 when the file ends with nothing read.
int read_piece(std::istream& in, char* buf);
