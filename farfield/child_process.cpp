#include "farfield/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "model/fixed_text.h"

extern char** environ;

namespace {

// The child's environment names its job and the address space it may
// add: TALVEROS_CHILD_JOB=name:bytes.
constexpr char job_variable[] = "TALVEROS_CHILD_JOB";

// The answer's first byte says whether the work's result or its failure
// follows; then the length of what follows, so that the parent takes it
// in one piece of memory.
constexpr char answer_done = 'D';
constexpr char answer_failed = 'F';
constexpr std::size_t answer_head = 1 + sizeof(std::uint64_t);

std::string error_text(const char* what, int e)
{
    return std::string(what) + ": " + std::strerror(e);
}

// Writes all of n bytes; false on an error.
bool write_all(int fd, const char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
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

// The input's file, whose size is known: read in one piece of memory.
std::string read_all(int fd)
{
    struct stat st = {};
    std::string bytes;
    if (fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

bool write_answer(char kind, const std::string& body)
{
    char head[answer_head];
    head[0] = kind;
    const std::uint64_t length = body.size();
    std::memcpy(head + 1, &length, sizeof length);
    return write_all(1, head, sizeof head) && write_all(1, body.data(), body.size());
}

[[noreturn]] void serve(child_job job, unsigned long long extra_bytes)
{
    // A crash ends the child by its signal, not by a sanitizer's handler.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        signal(sig, SIG_DFL);
    if (extra_bytes > 0) {
        const rlim_t cap = address_space_now() + extra_bytes;
        const rlimit r{cap, cap};
        setrlimit(RLIMIT_AS, &r);
    }
    char kind = answer_failed;
    std::string answer;
    try {
        const std::string input = read_all(0);
        // The input's file goes, so that its memory is not held twice.
        const int null = open("/dev/null", O_RDONLY);
        if (null >= 0) {
            dup2(null, 0);
            close(null);
        }
        answer = job(input);
        kind = answer_done;
    } catch (const std::bad_alloc&) {
        answer = "needs more memory than it may take";
    } catch (const std::exception& e) {
        answer = e.what();
    } catch (...) {
        answer = "failed";
    }
    _exit(write_answer(kind, answer) ? 0 : 3);
}

std::string signal_text(int sig)
{
    const char* name = strsignal(sig);
    return "signal " + std::to_string(sig) + (name ? std::string(" (") + name + ")" : "");
}

// fd moved to 3 or above, close on exec, so that the child's standard
// streams can be set from it.
int high_fd(int fd)
{
    if (fd < 0 || fd > 2)
        return fd;
    const int high = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return high;
}

// The input in a file of memory, read from its start.
int input_file(const std::string& input)
{
    const int fd = high_fd(memfd_create("talveros-child-input", MFD_CLOEXEC));
    if (fd < 0)
        throw child_failure(error_text("cannot hold its input", errno));
    if (!write_all(fd, input.data(), input.size()) || lseek(fd, 0, SEEK_SET) != 0) {
        const int e = errno;
        close(fd);
        throw child_failure(error_text("cannot hold its input", e));
    }
    return fd;
}

// This process's environment with the job's variable in place of any
// it had.
std::vector<char*> child_environment(std::string& job_entry)
{
    std::vector<char*> env;
    const std::size_t name_length = sizeof job_variable - 1;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, job_variable, name_length) != 0 || (*e)[name_length] != '=')
            env.push_back(*e);
    env.push_back(&job_entry[0]);
    env.push_back(nullptr);
    return env;
}

// This program's file: its path where the path still names the file this
// process runs (a tool that runs the program, valgrind say, then starts
// the child as it started this one), /proc/self/exe where it no longer
// does.
std::string program_path()
{
    const char self[] = "/proc/self/exe";
    char path[4096];
    const ssize_t n = readlink(self, path, sizeof path - 1);
    if (n <= 0)
        return self;
    path[n] = '\0';
    struct stat running = {}, named = {};
    const int fd = open(self, O_RDONLY | O_CLOEXEC);
    const bool same = fd >= 0 && fstat(fd, &running) == 0 && stat(path, &named) == 0 &&
                      running.st_dev == named.st_dev && running.st_ino == named.st_ino;
    if (fd >= 0)
        close(fd);
    return same ? path : self;
}

// Starts the program again as the child: input on its standard input, its
// answer to answer_fd, its standard error on /dev/null, no other file.
pid_t start_child(const char* job, int input_fd, int answer_fd, unsigned long long extra_bytes)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, input_fd, 0);
    posix_spawn_file_actions_adddup2(&files, answer_fd, 1);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string job_entry = std::string(job_variable) + "=" + job + ":" + std::to_string(extra_bytes);
    std::vector<char*> env = child_environment(job_entry);
    char name[] = "talveros-child";
    char* argv[] = {name, nullptr};
    pid_t pid = -1;
    const std::string program = program_path();
    const int e = posix_spawn(&pid, program.c_str(), &files, &attributes, argv, env.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (e != 0)
        throw child_failure(error_text("cannot start a process", e));
    return pid;
}

// Reads from fd into [p, p + n) as far as it comes; the bytes read, or -1
// at the end of the file or an error. Waits at most until the deadline,
// and sets late when it passes.
long read_until(int fd, char* p, std::size_t n, std::chrono::steady_clock::time_point deadline,
                bool& late)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            late = true;
            return -1;
        }
        pollfd poll_fd{fd, POLLIN, 0};
        const int ready = poll(&poll_fd, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            continue;
        const ssize_t got = read(fd, p, n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return -1;
        return static_cast<long>(got);
    }
}

// The child's answer, read until it closes the pipe or the deadline
// passes; late is set then. Its head, the kind and the length, comes
// first; kind stays 0 without one. The body's memory, up to 1 GiB, is
// taken at once when its first piece has come.
std::string answer_of(int fd, double seconds, bool& late, char& kind, std::uint64_t& length)
{
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(
                                             std::chrono::duration<double>(seconds));
    kind = 0;
    length = 0;
    char head[answer_head];
    std::size_t have = 0;
    while (have < sizeof head) {
        const long n = read_until(fd, head + have, sizeof head - have, deadline, late);
        if (n < 0)
            return {};
        have += static_cast<std::size_t>(n);
    }
    kind = head[0];
    std::memcpy(&length, head + 1, sizeof length);
    std::string answer;
    char buffer[1 << 16];
    for (;;) {
        const long n = read_until(fd, buffer, sizeof buffer, deadline, late);
        if (n < 0)
            return answer;
        if (answer.empty() && length > static_cast<std::uint64_t>(n))
            answer.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(length, 1u << 30)));
        answer.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

bool serve_child_job(const char* name, child_job job)
{
    const char* value = std::getenv(job_variable);
    if (!value)
        return false;
    const std::size_t n = std::strlen(name);
    if (std::strncmp(value, name, n) != 0 || value[n] != ':')
        return false;
    serve(job, std::strtoull(value + n + 1, nullptr, 10));
}

std::string run_in_child(const char* job, const std::string& input, const child_limits& limits)
{
    const int input_fd = input_file(input);
    // Close on exec, so that an engine another thread starts meanwhile
    // does not hold the answer's pipe open until it ends.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        const int e = errno;
        close(input_fd);
        throw child_failure(error_text("cannot make a pipe", e));
    }
    fds[0] = high_fd(fds[0]);
    fds[1] = high_fd(fds[1]);
    pid_t pid = -1;
    try {
        pid = start_child(job, input_fd, fds[1], limits.extra_bytes);
    } catch (const child_failure&) {
        close(input_fd);
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    close(input_fd);
    close(fds[1]);

    bool late = false;
    char kind = 0;
    std::uint64_t length = 0;
    std::string answer = answer_of(fds[0], limits.seconds, late, kind, length);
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
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || kind == 0)
        throw child_failure("ended with status " + std::to_string(WEXITSTATUS(status)) +
                            " without an answer");
    if (kind == answer_failed)
        throw child_failure(answer);
    if (kind != answer_done || answer.size() != length)
        throw child_failure("gave an answer that is not one");
    return answer;
}
