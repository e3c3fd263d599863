#pragma once

#include <string>

// The few file operations that POSIX and Windows spell differently.

// '/' everywhere; '\\' too on Windows.
bool is_path_separator(char c);

// The folder's absolute path with its links resolved; "" when it does not
// resolve.
std::string absolute_folder(const std::string& folder);

// The path in the form in which two names of one file are equal: as it
// stands on POSIX, with '/' and in lower case on Windows, where case does
// not tell names apart.
std::string comparable_path(const std::string& path);

// Gives a file just written through fd the permissions that the umask
// allows a new file (nothing to do on Windows).
bool give_new_file_mode(int fd);

// Renames from to to, replacing a file that to names.
bool replace_file(const std::string& from, const std::string& to);

// The name after the path's last separator.
std::string base_name(const std::string& path);

// The folder of the path: "." when it names none.
std::string folder_of(const std::string& path);

// Reads the whole file into bytes. False when it cannot be opened (opened
// false) or read, errno telling why.
bool read_whole_file(const std::string& path, std::string& bytes, bool& opened);
