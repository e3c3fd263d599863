// The child process the HDF5 reading runs in: its answer, and each way it
// can fail, as one sentence while the parent goes on unharmed.

#include <gtest/gtest.h>

#ifdef TALVEROS_HDF5

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "farfield/child_process.h"

namespace {

// The test's child: the input's first line names what it does, the rest
// is its data.
std::string test_job(const std::string& input)
{
    const std::size_t end = input.find('\n');
    const std::string what = input.substr(0, end);
    const std::string data = end == std::string::npos ? "" : input.substr(end + 1);
    if (what == "echo")
        return data;
    if (what == "throw")
        throw std::runtime_error("the dataset is odd");
    if (what == "segv")
        raise(SIGSEGV);
    if (what == "abort")
        abort();
    if (what == "exit")
        _exit(4);
    if (what == "bad_alloc")
        throw std::bad_alloc();
    if (what == "term")
        raise(SIGTERM);
    if (what == "hang")
        for (;;)
            pause();
    if (what == "allocate")
        return std::string(std::stoul(data), 'x');
    if (what == "files") {
        std::string names;
        DIR* d = opendir("/proc/self/fd");
        while (dirent* e = readdir(d))
            if (std::to_string(dirfd(d)) != e->d_name && e->d_name[0] != '.')
                names += std::string(e->d_name) + " ";
        closedir(d);
        return names;
    }
    return "unknown";
}

constexpr char test_job_name[] = "child-test";
const bool serving = serve_child_job(test_job_name, test_job);

std::string run(const std::string& input, child_limits limits = {})
{
    return run_in_child(test_job_name, input, limits);
}

std::string failure(const std::string& input, child_limits limits = {})
{
    try {
        run(input, limits);
    } catch (const child_failure& e) {
        return e.what();
    }
    return "no failure";
}

}  // namespace

// A signal the parent ignores and blocks is the child's to end by.
TEST(ChildProcess, ChildStartsWithDefaultSignals)
{
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTERM, &ignore, &old);
    sigset_t term, old_mask;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &term, &old_mask);
    const std::string got = failure("term");
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    sigaction(SIGTERM, &old, nullptr);
    EXPECT_EQ(got, "ended with signal 15 (Terminated)");
}

TEST(ChildProcess, AnswerComesBackWhole)
{
    // Larger than a pipe holds, with every byte value, both ways.
    std::string big(5 << 20, '\0');
    for (std::size_t k = 0; k < big.size(); ++k)
        big[k] = static_cast<char>(k * 7 % 251);
    EXPECT_EQ(run("echo\n" + big), big);
    EXPECT_EQ(run("echo\n"), "");
    EXPECT_EQ(run(""), "unknown");
}

// Started from several threads at once, each child answers its own.
TEST(ChildProcess, ThreadsStartChildrenAtOnce)
{
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &wrong] {
            for (int k = 0; k < 8; ++k) {
                const std::string data(1000 + 100 * t + k, static_cast<char>('a' + t));
                std::vector<std::string> churn(100, data);
                if (run("echo\n" + data) != data)
                    ++wrong[static_cast<std::size_t>(t)];
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

// The child holds no file of the parent's but its standard streams.
TEST(ChildProcess, ChildHoldsNoOtherFile)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string got = run("files");
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(got, "0 1 2 ");
}

TEST(ChildProcess, EveryFailureIsOneSentence)
{
    child_limits short_time;
    short_time.seconds = 0.3;
    const auto start = std::chrono::steady_clock::now();
    const struct {
        const char* input;
        child_limits limits;
        std::string message;
    } cases[] = {
        {"throw", {}, "the dataset is odd"},
        {"segv", {}, "ended with signal 11 (Segmentation fault)"},
        {"abort", {}, "ended with signal 6 (Aborted)"},
        {"exit", {}, "ended with status 4 without an answer"},
        {"bad_alloc", {}, "needs more memory than it may take"},
        {"hang", short_time, "took longer than 0.3 s and was stopped"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(c.input, c.limits), c.message) << c.input;
    // The hung child was stopped at its limit, not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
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
    EXPECT_EQ(failure("allocate\n" + std::to_string(256 << 20), small), refused);
    EXPECT_EQ(run("allocate\n" + std::to_string(16 << 20), small).size(), 16u << 20);
}

#endif
