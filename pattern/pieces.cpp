#include "pattern/pieces.h"

#include <istream>
#include <streambuf>

#include "model/constants.h"

int read_piece(std::istream& in, char* buf)
{
    using traits = std::char_traits<char>;
    buf[0] = '\0';
    if (!in.good())
        return -1;
    // Straight from the buffer, with the states get() and peek() would set.
    std::streambuf& text = *in.rdbuf();
    int n = 0;
    bool ended = false;  // a newline or the end of the file was met
    try {
        while (n < LINESIZE - 1) {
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
            buf[n++] = static_cast<char>(ch);
        }
    } catch (...) {
        in.setstate(std::ios::badbit);  // a file that cannot be read, such as a directory
    }
    buf[n] = '\0';
    if (n == 0 && !ended)
        return -1;
    return n;
}
