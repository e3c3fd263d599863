#pragma once

#include <string>

// Ends the run with the given exit status. Every fatal condition goes
// through here, so a test harness can take the exit over.
[[noreturn]] void stop_program(int status);

// A handler must not return (it may throw); if it does, the process exits.
using stop_handler = void (*)(int status);
void set_stop_handler(stop_handler handler);

// The file being written: a stop with a status other than 0 removes it,
// so that no half-written file is left. An empty name: none.
void set_unfinished_file(const std::string& name);
