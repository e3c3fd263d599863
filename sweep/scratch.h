#pragma once

#include <string>

// A new folder feedsweep-XXXXXX in base, or when base is "" under TMPDIR
// (or /tmp); "" when it cannot be made, with the reason in error.
std::string make_scratch_root(std::string& error, const std::string& base = "");

// Removes the folder and everything in it; false when some of it stays.
bool remove_tree(const std::string& path);

bool write_text_file(const std::string& path, const std::string& text);
bool read_text_file(const std::string& path, std::string& text);

// True when the path is a folder with nothing in it.
bool empty_folder(const std::string& path);
