#pragma once

#include <iostream>
#include <sstream>
#include <string>

// Sends std::cout to a string for the life of the object and gives the
// console a fresh number format (general notation, precision 6).
class console_capture {
public:
    console_capture() : old_(std::cout.rdbuf(text_.rdbuf()))
    {
        std::cout.flags(std::ios::dec | std::ios::skipws);
        std::cout.precision(6);
    }
    ~console_capture()
    {
        std::cout.rdbuf(old_);
        std::cout.flags(std::ios::dec | std::ios::skipws);
        std::cout.precision(6);
    }
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};
