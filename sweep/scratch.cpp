/*
 * Makes, fills, reads and removes the folders and small files a sweep works in. The functions
 * share no state and report failure by their return value; make_scratch_root also gives a reason.
 * Nothing here removes a scratch root unasked: its caller passes it to remove_tree.
 */
#include "sweep/scratch.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

std::string make_scratch_root(std::string& error, const std::string& in)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string base = !in.empty() ? in : tmp && *tmp ? tmp : "/tmp";
    std::string name = base + "/feedsweep-XXXXXX";
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable, null-ended copy.
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        error = "cannot make a scratch folder in " + base + ": " + std::strerror(errno);
        return "";
    }
    return buf.data();
}

bool remove_tree(const std::string& path)
{
    struct stat st;
    // lstat does not follow a symbolic link: the link is unlinked below and its target stays. A
    // path already gone counts as removed.
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return unlink(path.c_str()) == 0;
    bool all = true;
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            // The call stands before && so that the other entries are still removed after one
            // fails.
            if (n != "." && n != "..")
                all = remove_tree(path + "/" + n) && all;
        }
        closedir(d);
    }
    return rmdir(path.c_str()) == 0 && all;
}

bool write_text_file(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing flushes, so a full disk shows in the stream's state tested next.
    out.close();
    return static_cast<bool>(out);
}

bool read_text_file(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

bool empty_folder(const std::string& path)
{
    DIR* d = opendir(path.c_str());
    if (!d)
        return false;
    bool empty = true;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..")
            empty = false;
    }
    closedir(d);
    return empty;
}
