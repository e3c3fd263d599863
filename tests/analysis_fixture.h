#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "model/feedphase.h"
#include "model/stop.h"

// A fatal stop of the program, thrown by the handler the fixture installs.
struct stopped {
    int status;
};

// One analysis object with the console streams captured, the console's
// number format put back afterwards, and the fatal exit taken over.
class analysis_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_out_ = std::cout.rdbuf(out_.rdbuf());
        old_err_ = std::cerr.rdbuf(err_.rdbuf());
        old_flags_ = std::cout.flags();
        old_precision_ = std::cout.precision();
        set_stop_handler(throw_stop);
    }
    void TearDown() override
    {
        set_stop_handler(nullptr);
        std::cout.flags(old_flags_);
        std::cout.precision(old_precision_);
        std::cout.rdbuf(old_out_);
        std::cerr.rdbuf(old_err_);
    }

    // Runs op and returns the exit status it stopped with, or -1.
    template <typename Op>
    int status_of(Op op)
    {
        try {
            op();
        } catch (const stopped& s) {
            return s.status;
        }
        return -1;
    }

    feedphase g;
    std::ostringstream out_;
    std::ostringstream err_;

private:
    [[noreturn]] static void throw_stop(int status) { throw stopped{status}; }

    std::streambuf* old_out_ = nullptr;
    std::streambuf* old_err_ = nullptr;
    std::ios::fmtflags old_flags_{};
    std::streamsize old_precision_ = 0;
};
