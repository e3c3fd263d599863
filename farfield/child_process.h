#pragma once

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

// A job a child runs: its answer to the input. A std::exception it throws
// is its failure.
using child_job = std::string (*)(const std::string& input);

// Runs the job named in a new process of this program and returns its
// answer. The child is the program started again (never a fork of this
// one, whose other threads may hold locks it would wait on); the job's
// file serves it before main. A std::exception the job throws comes back
// as child_failure with its what(); a crash, an exit without an answer, a
// run past the time or an allocation past the limit as child_failure
// saying so. The child's standard error goes to /dev/null, and it starts
// with every signal at its default and none blocked.
std::string run_in_child(const char* job, const std::string& input, const child_limits& limits);

// Called by a namespace-scope initialiser beside the job, so that every
// program that links the job serves it: in a child started for this job,
// runs it on the input and ends the process with its answer; elsewhere
// returns false at once.
bool serve_child_job(const char* name, child_job job);
