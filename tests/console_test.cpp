/*
 * Feeds short string streams to the console readers and checks two things after each call: what
 * the target holds and what is left in the stream. Most checks of the leftover text use a second
 * read on the same stream, so the order of calls within a test matters. Each test builds its own
 * streams, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/console.h"

TEST(ConsoleWord, TakesAtMost49CharactersAndLeavesTheRest)
{
    // 49 letters a, then the 11 letters B to L. A buffer of 50 holds 49 characters and the
    // terminator, so the first read must stop exactly where the a's end.
    std::string longword(60, 'a');
    longword.replace(49, 11, "BCDEFGHIJKL");
    std::istringstream in("  " + longword + " next");
    char buf[50];
    read_word(in, buf, 50);
    EXPECT_EQ(std::string(buf), std::string(49, 'a'));
    read_word(in, buf, 50);
    EXPECT_EQ(std::string(buf), "BCDEFGHIJKL");
    read_word(in, buf, 50);
    EXPECT_EQ(std::string(buf), "next");
}

TEST(ConsoleWord, FailedReadLeavesBufferEmpty)
{
    // Only whitespace: the read finds no word and fails, and the old file name must not survive in
    // the buffer.
    std::istringstream in("   \n ");
    char buf[50] = "E-plane.txt";
    read_word(in, buf, 50);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(std::string(buf), "");

    std::istringstream bad("x");
    bad.setstate(std::ios::failbit);
    char buf2[50] = "old";
    read_word(bad, buf2, 50);
    EXPECT_EQ(std::string(buf2), "");
}

TEST(ConsoleNumber, FailureLeavesTargetUnchanged)
{
    struct Case {
        const char* input;
        bool ok;
        double value;
        const char* rest;  // what the next word read sees
    };
    // 7.0 is the value v starts with, so a failed row expects it back. In "-3e2x" the number ends
    // before the x and gives -300; "1e x" breaks off inside the exponent and fails as a whole.
    const Case cases[] = {
        {"12.5 x", true, 12.5, "x"},
        {"-3e2x", true, -300.0, "x"},
        {"abc", false, 7.0, ""},
        {"1e x", false, 7.0, ""},
        {"1.5e", false, 7.0, ""},
        {"", false, 7.0, ""},
        {".25", true, 0.25, ""},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        double v = 7.0;
        read_number(in, v);
        EXPECT_EQ(static_cast<bool>(in), c.ok) << c.input;
        EXPECT_EQ(v, c.value) << c.input;
        // The rest is compared only after a good read; after a failed one the next word would be
        // empty whatever was left.
        if (c.ok) {
            char buf[50];
            read_word(in, buf, 50);
            EXPECT_EQ(std::string(buf), c.rest) << c.input;
        }
    }
}

TEST(ConsoleNumber, IntegerStopsAtDecimalPoint)
{
    std::istringstream in("2.5\n");
    int m = 9;
    read_number(in, m);
    EXPECT_EQ(m, 2);
    // The point must still be in the stream, not swallowed with the 2.
    char c = 0;
    read_char(in, c);
    EXPECT_EQ(c, '.');

    std::istringstream bad("x");
    int k = 9;
    read_number(bad, k);
    EXPECT_EQ(k, 9);
}

TEST(ConsoleState, ErrorStateFailsEveryReadUntilClear)
{
    std::istringstream in("word 3.5 E");
    double v = 1.0;
    in.setstate(std::ios::failbit);
    read_number(in, v);
    char c = 'S';
    read_char(in, c);
    char buf[50] = "keep";
    read_word(in, buf, 50);
    EXPECT_EQ(v, 1.0);
    EXPECT_EQ(c, 'S');
    EXPECT_EQ(std::string(buf), "");

    // The failed reads took nothing, so after the clear the stream still starts at "word".
    clear_input(in);
    read_word(in, buf, 50);
    EXPECT_EQ(std::string(buf), "word");
    read_number(in, v);
    EXPECT_EQ(v, 3.5);
}

TEST(ConsoleChar, TakesWhitespaceAndMarksEndOfInput)
{
    std::istringstream in("\nE");
    char c = 'S';
    read_char(in, c);
    EXPECT_EQ(c, '\n');
    read_char(in, c);
    EXPECT_EQ(c, 'E');
    read_char(in, c);  // clear state, at the end: no answer letter
    EXPECT_NE(c, 'E');
    EXPECT_NE(c, 'P');
    EXPECT_NE(c, 'Q');
    EXPECT_TRUE(in.fail());
    c = 'P';
    read_char(in, c);  // error state: unchanged
    EXPECT_EQ(c, 'P');
}

TEST(ConsoleDiscard, StopsAfterNewlineOrAt81Characters)
{
    std::istringstream in("rest of line\nnext\n");
    discard_line(in);
    char buf[50];
    read_word(in, buf, 50);
    EXPECT_EQ(std::string(buf), "next");

    // 81 characters without a newline use up the limit, so the tail of the same line stays for the
    // next read.
    std::istringstream longer(std::string(81, 'x') + "tail\n");
    discard_line(longer);
    read_word(longer, buf, 50);
    EXPECT_EQ(std::string(buf), "tail");
}
