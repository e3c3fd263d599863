#pragma once

#include <string>

// The engine's absolute path: of a name with a / as it stands, else as
// found on PATH. "" when there is no such executable file.
std::string find_engine(const std::string& name);

// Runs engine -i deck -o out in folder dir with no shell, the standard
// input from /dev/null, standard output and error into log, and waits for
// it. status: its exit status, or 128 + the signal that ended it. False,
// with a message in error, when it cannot start, or when the runs are
// stopped (then error is empty).
bool run_engine(const std::string& engine, const std::string& dir, const std::string& deck,
                const std::string& out, const std::string& log, int& status, std::string& error);

// Each engine runs in a process group of its own: this kills every
// running engine's group, and later runs do not start.
void stop_engines();
bool engines_stopped();
