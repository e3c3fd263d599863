#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

// Reads the next piece of a text file: at most LINESIZE - 1 characters of
// a line. The newline that ends a line is consumed and not stored, and a
// CR just before it is dropped too. A line of exactly 80 characters is
// followed by one empty piece; a longer line comes as several pieces.
// Stores the piece, zero-terminated, in buf (LINESIZE characters) and
// returns its length, or -1 when the file ends with nothing read.
int read_piece(std::istream& in, char* buf);

// Reads the next whole line by the same rules into line. Returns its
// length; -1 when the file ends with nothing read; -2 when the line is
// longer than max_length characters (the rest of it is left unread).
long read_line(std::istream& in, std::string& line, std::size_t max_length);
