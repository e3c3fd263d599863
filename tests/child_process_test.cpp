// The child process the HDF5 reading runs in: its answer, and each way it
// can fail, as one sentence while the parent goes on unharmed.

#include <gtest/gtest.h>

#ifdef TALVEROS_HDF5

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "farfield/child_process.h"

namespace {

std::string failure(const std::function<std::string()>& work, child_limits limits = {})
{
    try {
        run_in_child(work, limits);
    } catch (const child_failure& e) {
        return e.what();
    }
    return "no failure";
}

int parent_state = 1;

}  // namespace

static void count_signal(int) { ++parent_state; }

// The parent's handler of a stopping signal does not run in the child.
TEST(ChildProcess, ParentHandlersStayTheParents)
{
    struct sigaction action = {}, old = {};
    action.sa_handler = count_signal;
    sigaction(SIGTERM, &action, &old);
    const std::string got = failure([]() -> std::string {
        raise(SIGTERM);
        return "";
    });
    sigaction(SIGTERM, &old, nullptr);
    EXPECT_EQ(got, "ended with signal 15 (Terminated)");
    EXPECT_EQ(parent_state, 1);
}

TEST(ChildProcess, AnswerComesBackWholeAndParentIsUntouched)
{
    // Larger than a pipe holds, with every byte value.
    std::string big(5 << 20, '\0');
    for (std::size_t k = 0; k < big.size(); ++k)
        big[k] = static_cast<char>(k * 7 % 251);
    const std::string got = run_in_child(
        [&] {
            parent_state = 2;
            return big;
        },
        {});
    EXPECT_EQ(got, big);
    EXPECT_EQ(parent_state, 1);
    EXPECT_EQ(run_in_child([] { return std::string(); }, {}), "");
}

TEST(ChildProcess, EveryFailureIsOneSentence)
{
    child_limits short_time;
    short_time.seconds = 0.3;
    const auto start = std::chrono::steady_clock::now();
    const struct {
        std::function<std::string()> work;
        child_limits limits;
        std::string message;
    } cases[] = {
        {[]() -> std::string { throw std::runtime_error("the dataset is odd"); }, {},
         "the dataset is odd"},
        {[]() -> std::string { raise(SIGSEGV); return ""; }, {},
         "ended with signal 11 (Segmentation fault)"},
        {[]() -> std::string { abort(); }, {}, "ended with signal 6 (Aborted)"},
        {[]() -> std::string { _exit(4); }, {}, "ended with status 4 without an answer"},
        {[]() -> std::string { throw std::bad_alloc(); }, {}, "needs more memory than it may take"},
        {[]() -> std::string { for (;;) pause(); }, short_time,
         "took longer than 0.3 s and was stopped"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(c.work, c.limits), c.message);
    // The hung child was stopped at its limit, not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(ChildProcess, AllocationPastTheLimitFails)
{
    child_limits small;
    small.extra_bytes = 64 << 20;
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's allocator reports the failure and ends the child.
    const std::string refused = "ended with status 1 without an answer";
#else
    const std::string refused = "needs more memory than it may take";
#endif
    EXPECT_EQ(failure([] { return std::string(256 << 20, 'x'); }, small), refused);
    EXPECT_EQ(run_in_child([] { return std::string(16 << 20, 'x'); }, small).size(), 16u << 20);
}

#endif
