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
