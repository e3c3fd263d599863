#include "farfield/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

#include "model/fixed_text.h"

// A sanitizer's report of a fault in the child ends the child, and is not
// the parent's: the callback a fuzzer set to save its input goes.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// The answer's first byte: the work's result or its failure follows.
constexpr char answer_done = 'D';
constexpr char answer_failed = 'F';

void write_all(int fd, const char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            _exit(3);
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

unsigned long long address_space_now()
{
    unsigned long long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
}

[[noreturn]] void child(int fd, const std::function<std::string()>& work,
                        const child_limits& limits)
{
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
    }
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(nullptr);
    // A crash ends the child by its signal, whatever handler the parent set,
    // and so do the signals that stop a run: the parent's handlers, which may
    // clean up its work, are the parent's alone.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        signal(sig, SIG_DFL);
    if (limits.extra_bytes > 0) {
        const rlim_t cap = address_space_now() + limits.extra_bytes;
        const rlimit r{cap, cap};
        setrlimit(RLIMIT_AS, &r);
    }
    std::string answer;
    try {
        answer = answer_done + work();
    } catch (const std::bad_alloc&) {
        answer = std::string(1, answer_failed) + "needs more memory than it may take";
    } catch (const std::exception& e) {
        answer = answer_failed + std::string(e.what());
    } catch (...) {
        answer = std::string(1, answer_failed) + "failed";
    }
    write_all(fd, answer.data(), answer.size());
    _exit(0);
}

std::string signal_text(int sig)
{
    const char* name = strsignal(sig);
    return "signal " + std::to_string(sig) + (name ? std::string(" (") + name + ")" : "");
}

}  // namespace

std::string run_in_child(const std::function<std::string()>& work, const child_limits& limits)
{
    // Close on exec, so that an engine another thread starts meanwhile
    // does not hold the answer's pipe open until it ends.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw child_failure(std::string("cannot make a pipe: ") + std::strerror(errno));
    const pid_t pid = fork();
    if (pid < 0) {
        const int e = errno;
        close(fds[0]);
        close(fds[1]);
        throw child_failure(std::string("cannot start a process: ") + std::strerror(e));
    }
    if (pid == 0) {
        close(fds[0]);
        child(fds[1], work, limits);
    }
    close(fds[1]);

    using clock = std::chrono::steady_clock;
    const auto deadline =
        clock::now() + std::chrono::duration_cast<clock::duration>(
                           std::chrono::duration<double>(limits.seconds));
    std::string answer;
    bool late = false;
    char buffer[1 << 16];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        if (left.count() <= 0) {
            late = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            continue;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (late)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (late)
        throw child_failure("took longer than " + short_text(limits.seconds) + " s and was stopped");
    if (WIFSIGNALED(status))
        throw child_failure("ended with " + signal_text(WTERMSIG(status)));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty())
        throw child_failure("ended with status " + std::to_string(WEXITSTATUS(status)) +
                            " without an answer");
    if (answer[0] == answer_failed)
        throw child_failure(answer.substr(1));
    if (answer[0] != answer_done)
        throw child_failure("gave an answer that is not one");
    return answer.substr(1);
}
