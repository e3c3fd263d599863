#include "pattern/pieces.h"

#include <istream>
#include <streambuf>

#include "model/constants.h"

// Moves at most limit characters of a line from in to store(ch, index).
// ended tells whether a newline ended them; CR LF reads as LF. Returns
// the characters stored.
template <typename Store>
static std::size_t read_chars(std::istream& in, std::size_t limit, bool& ended, Store store)
{
    using traits = std::char_traits<char>;
    // Straight from the buffer, with the states get() and peek() would set.
    std::streambuf& text = *in.rdbuf();
    std::size_t n = 0;
    ended = false;
    try {
        while (n < limit) {
            int ch = text.sbumpc();
            if (ch == traits::eof()) {
                in.setstate(std::ios::eofbit | std::ios::failbit);
                break;
            }
            if (ch == '\n') {
                ended = true;
                break;
            }
            if (ch == '\r') {
                const int next = text.sgetc();
                if (next == '\n') {
                    text.sbumpc();
                    ended = true;
                    break;
                }
                if (next == traits::eof())
                    in.setstate(std::ios::eofbit);
            }
            store(static_cast<char>(ch), n++);
        }
    } catch (...) {
        in.setstate(std::ios::badbit);  // a file that cannot be read, such as a directory
    }
    return n;
}

int read_piece(std::istream& in, char* buf)
{
    buf[0] = '\0';
    if (!in.good())
        return -1;
    bool ended = false;
    const std::size_t n =
        read_chars(in, LINESIZE - 1, ended, [buf](char ch, std::size_t i) { buf[i] = ch; });
    buf[n] = '\0';
    if (n == 0 && !ended)
        return -1;
    return static_cast<int>(n);
}

long read_line(std::istream& in, std::string& line, std::size_t max_length)
{
    line.clear();
    if (!in.good())
        return -1;
    bool ended = false;
    const std::size_t n =
        read_chars(in, max_length + 1, ended, [&line](char ch, std::size_t) { line += ch; });
    if (n > max_length)
        return -2;
    if (n == 0 && !ended)
        return -1;
    return static_cast<long>(n);
}
