/*
 * Gives callers one behaviour for paths, permissions, renaming and reading on Windows and POSIX.
 * The two #ifdef halves define the same five functions, and one half is compiled; the path
 * splitting and the reader after them are shared. Failure comes back as false or an empty string,
 * and errno holds the reason for a failed rename.
 */
#include "farfield/file_system.h"

#include "farfield/huge_pages.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>

#include <cctype>
#endif

#ifdef _WIN32

bool is_path_separator(char c) { return c == '/' || c == '\\'; }

std::string absolute_folder(const std::string& folder)
{
    char buf[_MAX_PATH];
    if (!_fullpath(buf, folder.c_str(), sizeof buf))
        return "";
    // _fullpath works on the text alone and succeeds for a path that does not exist, so the
    // attributes are what prove that a folder is there.
    DWORD attributes = GetFileAttributesA(buf);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "";
    return buf;
}

std::string comparable_path(const std::string& path)
{
    std::string key = path;
    // tolower is undefined for a negative char, hence the cast through unsigned char.
    for (char& c : key)
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

bool give_new_file_mode(int) { return true; }

bool replace_file(const std::string& from, const std::string& to)
{
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    // Callers look at errno on either platform, so the Windows code is translated: a denied access
    // stays distinct, any other failure becomes EIO.
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

#else

bool is_path_separator(char c) { return c == '/'; }

std::string absolute_folder(const std::string& folder)
{
    char buf[PATH_MAX];
    if (!realpath(folder.c_str(), buf))
        return "";
    return buf;
}

std::string comparable_path(const std::string& path) { return path; }

bool give_new_file_mode(int fd)
{
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 leaves
    // 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    return fchmod(fd, 0666 & ~mask) == 0;
}

bool replace_file(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

#endif

static std::string::size_type last_separator(const std::string& path)
{
    // i is one more than the index looked at, so the unsigned count can stop at 0 without
    // wrapping.
    for (std::string::size_type i = path.size(); i > 0; --i)
        if (is_path_separator(path[i - 1]))
            return i - 1;
    return std::string::npos;
}

std::string base_name(const std::string& path)
{
    std::string::size_type slash = last_separator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::string& path)
{
    std::string::size_type slash = last_separator(path);
    if (slash == std::string::npos)
        return ".";
    // A separator in first place is the root and is kept: "/x" gives "/", while "a/x" gives "a".
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

bool read_whole_file(const std::string& path, std::string& bytes, bool& opened)
{
    bytes.clear();
    struct stat st;
    const bool known = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // Cleared after stat, whose own failure would otherwise be taken for the reason the open
    // failed.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    opened = static_cast<bool>(in);
    if (!opened)
        return false;
    // At once into a string of the file's size, then whatever it grew by.
    std::size_t got = 0;
    if (known && st.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        // Called between reserve and resize, so that the advice comes before resize first writes
        // to the buffer.
        prefer_huge_pages(&bytes[0], bytes.capacity());
        bytes.resize(static_cast<std::size_t>(st.st_size));
        in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
        got = static_cast<std::size_t>(in.gcount());
        // A file that shrank since stat delivers less; this cuts off the zeros that resize left
        // behind.
        bytes.resize(got);
    }
    // A short read has already set the stream's fail state; only a full one, or an unknown or zero
    // size, goes on here.
    if (in) {
        char buf[1 << 16];
        // The last, partial block makes read fail but still leaves a count, so both are tested.
        while (in.read(buf, sizeof buf) || in.gcount() > 0)
            bytes.append(buf, static_cast<std::size_t>(in.gcount()));
    }
    return !in.bad();
}
