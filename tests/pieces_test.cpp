/*
 * Feeds short texts to read_piece until it returns a negative length, and checks how lines are cut
 * into pieces of at most 80 characters and how line ends are removed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/constants.h"
#include "pattern/pieces.h"

static std::vector<std::string> pieces_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    char buf[LINESIZE];
    int len;
    // A length of 0 is a valid empty piece, so only a negative value ends the loop. Building the
    // string from the length keeps an embedded nul byte.
    while ((len = read_piece(in, buf)) >= 0)
        out.push_back(std::string(buf, len));
    return out;
}

TEST(Pieces, LinesAndTheirLimits)
{
    const std::string a80(80, 'a');
    const std::string b100 = std::string(80, 'b') + std::string(20, 'c');
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    // A line of exactly 80 characters fills its piece before the newline is read, so the newline
    // yields an empty piece next. Without a newline no such piece follows.
    const Case cases[] = {
        {"", {}},
        {"one\ntwo\n", {"one", "two"}},
        {"no newline at end", {"no newline at end"}},
        {"\n\n", {"", ""}},
        {a80 + "\nnext\n", {a80, "", "next"}},
        {a80, {a80}},
        {b100 + "\n", {std::string(80, 'b'), std::string(20, 'c')}},
        {std::string(160, 'd') + "\n", {std::string(80, 'd'), std::string(80, 'd'), ""}},
        {"crlf\r\nline\r\n", {"crlf", "line"}},
        {a80 + "\r\n", {a80, ""}},
        {"lone\rcr\n", {"lone\rcr"}},
        {std::string("nul\0byte\n", 9), {std::string("nul\0byte", 8)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pieces_of(c.text), c.pieces) << c.text;
}

TEST(Pieces, CarriageReturnsAtTheEndOfTheFile)
{
    const std::string a80(80, 'a');
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    // A carriage return is dropped only directly before a newline, and only one of them. At the
    // end of the file it stays as data.
    const Case cases[] = {
        {"end\r", {"end\r"}},
        {"\r", {"\r"}},
        {"a\r\r\n", {"a\r"}},
        {"a\r\r", {"a\r\r"}},
        {a80 + "\r", {a80, "\r"}},
        {a80 + "\r\n", {a80, ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pieces_of(c.text), c.pieces) << c.text;
}

TEST(Pieces, UnreadableFileEndsAtOnce)
{
    std::ifstream in(".");  // opens on Linux, fails on the first read
    char buf[LINESIZE];
    EXPECT_EQ(read_piece(in, buf), -1);
    EXPECT_STREQ(buf, "");
    // A second call must give the same answer, so the failure is lasting.
    EXPECT_EQ(read_piece(in, buf), -1);
}
