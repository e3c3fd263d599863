#pragma once

#include <string>
#include <vector>

struct output_file {
    std::string path;
    std::string text;
};

// Writes every file to a temporary in its own folder and renames them
// into place only once all are written, so a failure leaves no file
// half-written. False, with a message in error, on failure.
bool write_files(const std::vector<output_file>& files, std::string& error);

// The file's path with its folder resolved, for telling whether two
// names mean the same file; "" when the folder does not resolve.
std::string resolved_path(const std::string& path);

// A file a command writes or reads, and how a message names it: the
// option that gives it ("--plot", "the noise page of --plot").
struct named_file {
    std::string what;
    std::string path;
};

// True when the two names mean one file: the same file where both exist,
// the same normalised path where one does not.
bool one_file(const std::string& a, const std::string& b);

// False, with a message naming both, when two outputs are one file or an
// output is one of the inputs; files with an empty path are left out.
bool check_outputs(const std::vector<named_file>& outputs, const std::vector<named_file>& inputs,
                   std::string& error);

// False, with a message, when the file could not be written: it is a
// folder, or its folder takes no new file. Writes nothing that stays.
bool check_writable(const named_file& file, std::string& error);
