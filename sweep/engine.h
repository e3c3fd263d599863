#pragma once

#include <string>
#include <vector>

// The solver a sweep runs at each point.
enum class engine_kind { nec2, openems };

// The environment variable that tells an openEMS script its thread count.
constexpr const char* threads_variable = "FEEDSWEEP_THREADS";

struct engine_setup {
    engine_kind kind = engine_kind::nec2;
    std::string program;  // nec2c's, or the Python's, absolute path
    int threads = 0;      // the openEMS threads of a point; 0: not set
};

// The model a point's folder holds, and the output its engine leaves there.
std::string model_file_name(engine_kind kind);
std::string output_file_name(engine_kind kind);

// The engine's command line, run in the point's folder.
std::vector<std::string> engine_command(const engine_setup& engine);

// The engine's absolute path: of a name with a / as it stands, else as
// found on PATH. "" when there is no such executable file.
std::string find_engine(const std::string& name);

// The status of an engine whose process group was ended at its time limit.
constexpr int engine_timed_out = -1;

// Runs args (args[0] a path) in folder dir with no shell, the standard
// input from /dev/null, standard output and error into log, with the
// settings NAME=VALUE added to the environment, and waits for it. status:
// its exit status, 128 + the signal that ended it, or engine_timed_out
// once end_overdue_engines found it past timeout seconds. False, with a
// message in error, when it cannot start, or when the runs are stopped
// (then error is empty).
bool run_program(const std::vector<std::string>& args, const std::vector<std::string>& settings,
                 const std::string& dir, const std::string& log, double timeout, int& status,
                 std::string& error);

// The same for a command that must run after a stop too (a cancel), with
// no time limit.
bool run_command(const std::vector<std::string>& args, const std::string& dir,
                 const std::string& log, int& status, std::string& error);

// The engine on the point's model in dir.
bool run_engine(const engine_setup& engine, const std::string& dir, const std::string& log,
                double timeout, int& status, std::string& error);

// Ends the process group of every engine running longer than its
// timeout; the thread that shows the progress calls it.
void end_overdue_engines();

// The seconds each running engine has run.
std::vector<double> running_engine_seconds();

// Each engine runs in a process group of its own: this kills every
// running engine's group, and later runs do not start.
void stop_engines();
bool engines_stopped();
