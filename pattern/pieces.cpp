#include "pattern/pieces.h"

#include <istream>

#include "model/constants.h"

int read_piece(std::istream& in, char* buf)
{
    using traits = std::char_traits<char>;
    buf[0] = '\0';
    if (!in.good())
        return -1;
    int n = 0;
    bool ended = false;  // a newline or the end of the file was met
    while (n < LINESIZE - 1) {
        int ch = in.get();
        if (ch == traits::eof())
            break;
        if (ch == '\n') {
            ended = true;
            break;
        }
        if (ch == '\r' && in.peek() == '\n') {
            in.get();
            ended = true;
            break;
        }
        buf[n++] = static_cast<char>(ch);
    }
    buf[n] = '\0';
    if (n == 0 && !ended)
        return -1;
    return n;
}
