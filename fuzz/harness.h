#pragma once

#include <string>

// A fatal stop of the program, turned into an exception so that one
// process can run many inputs.
struct program_stopped {
    int status;
};

// Makes every stop_program throw program_stopped.
void catch_stops();

// A fresh empty folder for the run to write in.
std::string make_fuzz_dir(const char* tag);

void write_bytes(const std::string& path, const char* data, size_t size);

#include <vector>

// The names of the files in dir.
std::vector<std::string> files_in(const std::string& dir);

// Deletes every file of dir but those named in keep (a nullptr-ended list).
void clean_dir(const std::string& dir, const char* const* keep);

// Gives std::cout the number format of a fresh process.
void reset_console();

// Aborts, so libFuzzer reports the input, when text holds "nan" or "inf".
void check_finite_text(const std::string& text, const char* where);
