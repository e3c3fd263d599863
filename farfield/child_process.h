#pragma once

#include <functional>
#include <stdexcept>
#include <string>

// What a child may take before it is stopped.
struct child_limits {
    double seconds = 60;
    // Address space the child may add to what it starts with; 0 for no
    // limit.
    unsigned long long extra_bytes = 0;
};

// The child's failure, in words that follow the file's name: "HDF5 ended
// with signal 11 (Segmentation fault) while reading it".
struct child_failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs work in a forked child and returns the bytes it returned. A
// std::exception the child throws comes back as child_failure with its
// what(); a crash, an exit without an answer, a run past the time or an
// allocation past the limit as child_failure saying so. The child's
// standard streams are closed to it; the parent's state is untouched.
std::string run_in_child(const std::function<std::string()>& work, const child_limits& limits);
