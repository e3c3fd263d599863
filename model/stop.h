#pragma once

// Ends the run with the given exit status. Every fatal condition goes
// through here, so a test harness can take the exit over.
[[noreturn]] void stop_program(int status);

// A handler must not return (it may throw); if it does, the process exits.
using stop_handler = void (*)(int status);
void set_stop_handler(stop_handler handler);
