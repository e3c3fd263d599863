/*
 * Reads the dialog's answers from a stream whose error state carries a failure from one read to
 * the next, until clear_input resets it.
 */
#include "model/console.h"

#include <istream>
#include <locale>

#include "model/constants.h"

void read_char(std::istream& in, char& c)
{
    if (!in.good()) {
        in.setstate(std::ios::failbit);
        return;
    }
    int ch = in.get();
    c = ch == std::char_traits<char>::eof() ? '\0' : static_cast<char>(ch);
}

void read_word(std::istream& in, char* buf, int size)
{
    buf[0] = '\0';
    std::istream::sentry ok(in);  // skips whitespace
    if (!ok)
        return;
    int n = 0;
    // With size 5, the word "abcdefg" stores "abcd" and the zero, and leaves "efg" for the next
    // read.
    while (n < size - 1) {
        int ch = in.peek();
        if (ch == std::char_traits<char>::eof() || std::isspace(static_cast<char>(ch), in.getloc()))
            break;
        buf[n++] = static_cast<char>(in.get());
    }
    buf[n] = '\0';
    if (n == 0)
        in.setstate(std::ios::failbit);
}

template <typename T>
static void read_into(std::istream& in, T& value)
{
    // A failed extraction can write zero to its target, so it goes into a temporary and the
    // caller's value survives.
    T tmp{};
    if (in >> tmp)
        value = tmp;
}

void read_number(std::istream& in, double& value) { read_into(in, value); }
void read_number(std::istream& in, int& value) { read_into(in, value); }

void discard_line(std::istream& in) { in.ignore(LINESIZE, '\n'); }

void clear_input(std::istream& in) { in.clear(); }
