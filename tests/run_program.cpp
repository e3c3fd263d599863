/*
 * Runs programs for the tests as child processes whose standard streams are files in the run's
 * folder, and supplies the file, path and text helpers the tests share. run_program wraps
 * run_only: when a feedeff or feedsweep call that asked for JSON exits 0, its output goes to
 * check_json_schema. That comes back through run_program with python3, a name that calls for no
 * further check, so the recursion ends there. Scratch folders are recorded in two static lists,
 * which a gtest listener empties after each test and at the end of the run.
 */
#include "run_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

// A file that cannot be opened gives "", the same as an empty one; file_exists tells the two
// apart.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& text)
{
    // Opening truncates what the file held, and the stream's destructor flushes it, so the text is
    // on file once the function returns; run_only counts on that before it forks.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool file_exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string data_path(const std::string& name) { return std::string(TESTDATA_DIR) + "/" + name; }

namespace {

// The scratch folders made since the running test began.
std::vector<std::string>& scratch_dirs()
{
    static std::vector<std::string> dirs;
    return dirs;
}

// The folders made once for every test of the run.
std::vector<std::string>& lasting_dirs()
{
    static std::vector<std::string> dirs;
    return dirs;
}

// The list is emptied in both cases, so a kept folder is named once and not again by the next
// test.
void remove_dirs(std::vector<std::string>& dirs, const std::string& owner)
{
    const char* keep = std::getenv("TALVEROS_KEEP_TEST_FILES");
    for (const std::string& dir : dirs) {
        // A variable set to an empty value counts as unset, and the folders are removed.
        if (keep && *keep) {
            std::cerr << owner << " kept " << dir << "\n";
        } else {
            // With ec, a folder that cannot be removed does not throw a filesystem_error out of
            // the gtest listener.
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    }
    dirs.clear();
}

std::string new_scratch_dir()
{
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/talveros-test-XXXXXX";
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer with its own
    // terminating zero.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        std::abort();
    return buf.data();
}

// Removes them when each test ends, pass or fail, and the lasting ones
// when the run ends, unless TALVEROS_KEEP_TEST_FILES is set, when it names
// them instead.
class scratch_remover : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        remove_dirs(scratch_dirs(), std::string(info.test_suite_name()) + "." + info.name());
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override
    {
        remove_dirs(lasting_dirs(), "the test run");
    }
};

// The initialiser runs before main, so the listener is in place without any test asking for it.
// gtest's listener list takes ownership of the pointer; the bool only gives the lambda something
// to initialise.
const bool remover_added = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new scratch_remover);
    return true;
}();

}  // namespace

// The folder is on the list before the caller sees it, so it goes even when an assertion ends the
// test early. A path stored for a later test would name a folder already removed.
std::string make_scratch_dir()
{
    scratch_dirs().push_back(new_scratch_dir());
    return scratch_dirs().back();
}

// Each call makes another folder, so tests that share one must keep the returned path themselves.
std::string make_lasting_scratch_dir()
{
    lasting_dirs().push_back(new_scratch_dir());
    return lasting_dirs().back();
}

namespace {

// The command whose JSON the run printed, "feedeff" or "feedsweep"; "" when
// it printed none.
std::string json_command(const std::string& program, const std::vector<std::string>& args)
{
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so "feedeff" and
    // "/usr/bin/feedeff" both give "feedeff".
    const std::string name = program.substr(program.find_last_of('/') + 1);
    if (name != "feedeff" && name != "feedsweep")
        return "";
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i] == "--format=json" || (args[i] == "--format" && i + 1 < args.size() &&
                                           args[i + 1] == "json"))
            return name;
    return "";
}

}  // namespace

run_result check_json_schema(const std::string& command, const std::string& json,
                             const std::string& dir)
{
    const std::string root = std::string(EXAMPLES_DIR) + "/..";
    return run_program(program_on_path("python3"),
                       {root + "/tests/json_schema_check.py",
                        root + "/docs/" + command + ".schema.json"},
                       json, dir);
}

run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& input, const std::string& dir)
{
    run_result r = run_only(program, args, input, dir);
    const std::string command = json_command(program, args);
    // A run that failed is not checked, so tests of refusals can ask for JSON and get none.
    if (r.status == 0 && !command.empty()) {
        // run_only has already read and unlinked its stream files, so the check can run in the
        // same folder.
        const run_result check = check_json_schema(command, r.out, dir);
        // EXPECT and not ASSERT, which would need a function returning void; the caller still gets
        // its result.
        EXPECT_EQ(check.status, 0) << command << "'s JSON against docs/" << command
                                   << ".schema.json:\n"
                                   << check.out << check.err;
    }
    return r;
}

// Files instead of pipes mean that the child cannot block on a full pipe, whatever it prints.
// Their names are fixed, so two runs must not share a folder at the same time.
run_result run_only(const std::string& program, const std::vector<std::string>& args,
                    const std::string& input, const std::string& dir)
{
    std::string in_path = dir + "/.stdin";
    std::string out_path = dir + "/.stdout";
    std::string err_path = dir + "/.stderr";
    write_file(in_path, input);

    pid_t pid = fork();
    if (pid == 0) {
        int in = open(in_path.c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The files are opened before chdir, so a relative dir still resolves from the parent's
        // folder. _exit leaves out the exit handlers and the buffered output copied from the test
        // process, which would otherwise appear twice.
        if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0)
            _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // A relative program path is looked up from dir, as chdir came first. execv returns only
        // on failure, which gives status 127.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run_result r;
    // An exit status of 1 stays 1; a child ended by SIGSEGV, signal 11, gives 139.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    r.out = read_file(out_path);
    r.err = read_file(err_path);
    // Removed so that names_in(dir) shows a test only what the program itself left.
    unlink(in_path.c_str());
    unlink(out_path.c_str());
    unlink(err_path.c_str());
    return r;
}

run_result run_talveros(const std::vector<std::string>& args, const std::string& input,
                        const std::string& dir)
{
    return run_program(TALVEROS_BIN, args, input, dir);
}

std::string program_on_path(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty PATH entry stands for the current folder, so ":/usr/bin" tries "./name" first.
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

// The names come in readdir's order, which is not sorted, and a folder that cannot be opened gives
// an empty list.
std::vector<std::string> names_in(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        closedir(d);
    }
    return names;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    // getline yields nothing after a final separator, so that field is added here: "a,b," gives
    // "a", "b" and "". An empty text gives no field at all.
    if (!text.empty() && text.back() == sep)
        parts.push_back("");
    return parts;
}

std::vector<std::vector<std::string>> csv_rows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    // The heading line, where there is one, stays as row 0; the empty part after the last newline
    // is dropped below.
    for (const std::string& line : split(text, '\n'))
        if (!line.empty())
            rows.push_back(split(line, ','));
    return rows;
}
