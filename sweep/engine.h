#pragma once

#include <string>
#include <vector>

// The engine's absolute path: of a name with a / as it stands, else as
// found on PATH. "" when there is no such executable file.
std::string find_engine(const std::string& name);

// The status of an engine whose process group was ended at its time limit.
constexpr int engine_timed_out = -1;

// Runs engine -i deck -o out in folder dir with no shell, the standard
// input from /dev/null, standard output and error into log, and waits for
// it. status: its exit status, 128 + the signal that ended it, or
// engine_timed_out once end_overdue_engines found it past timeout
// seconds. False, with a message in error, when it cannot start, or when
// the runs are stopped (then error is empty).
bool run_engine(const std::string& engine, const std::string& dir, const std::string& deck,
                const std::string& out, const std::string& log, double timeout, int& status,
                std::string& error);

// Ends the process group of every engine running longer than its
// timeout; the thread that shows the progress calls it.
void end_overdue_engines();

// The seconds each running engine has run.
std::vector<double> running_engine_seconds();

// Each engine runs in a process group of its own: this kills every
// running engine's group, and later runs do not start.
void stop_engines();
bool engines_stopped();
