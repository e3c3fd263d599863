/*
 * Writes a command's output files as a set, and tells beforehand whether their names collide or
 * cannot be written. write_files works in two passes: each text goes to a temporary beside its
 * target, and only then are the temporaries moved into place. check_outputs rests on one_file,
 * which falls back on resolved_path for files that do not exist yet. check_writable tries the
 * first step of write_files and cleans up after itself.
 */
#include "cli/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "farfield/file_system.h"

std::string resolved_path(const std::string& path)
{
    // Only the folder has to resolve; the file itself may not exist yet.
    std::string folder = absolute_folder(folder_of(path));
    if (folder.empty())
        return "";
    return comparable_path(folder + "/" + base_name(path));
}

static bool write_all(int fd, const std::string& text)
{
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // One write may take only part of the text, so the loop moves on by what was taken. A call
        // interrupted by a signal is repeated, and empty text succeeds without any call.
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

static void remove_temporaries(std::vector<std::string>& temps, std::size_t from)
{
    for (std::size_t i = from; i < temps.size(); ++i)
        unlink(temps[i].c_str());
}

bool write_files(const std::vector<output_file>& files, std::string& error)
{
    std::vector<std::string> temps;
    for (const output_file& f : files) {
        struct stat st;
        // A failing stat is no error here, since the target may be a new file.
        if (stat(f.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            error = f.path + ": is a folder";
            remove_temporaries(temps, 0);
            return false;
        }
        // The temporary sits in the target's own folder because a rename cannot cross file
        // systems.
        std::string templ = folder_of(f.path) + "/." + base_name(f.path) + ".XXXXXX";
        // mkstemp overwrites the six X characters in place, so it needs a writable buffer that
        // ends in a null.
        std::vector<char> name(templ.begin(), templ.end());
        name.push_back('\0');
        int fd = mkstemp(name.data());
        if (fd < 0) {
            error = f.path + ": cannot write: " + std::strerror(errno);
            remove_temporaries(temps, 0);
            return false;
        }
        // Recorded before anything is written, so every failure below removes this temporary too.
        temps.push_back(name.data());
        // mkstemp creates a file that only its owner can read and write, so the mode is set while
        // the descriptor is open.
        bool ok = write_all(fd, f.text) && give_new_file_mode(fd);
        // Saved now because close may change errno. A failing close can report a late write error,
        // but it counts only if nothing failed earlier.
        int saved = errno;
        if (close(fd) != 0 && ok) {
            ok = false;
            saved = errno;
        }
        if (!ok) {
            error = f.path + ": cannot write: " + std::strerror(saved);
            remove_temporaries(temps, 0);
            return false;
        }
    }
    // temps and files run in step by index. If the move fails at i, the targets before i already
    // hold their new text, and only the temporaries from i on are removed.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!replace_file(temps[i], files[i].path)) {
            error = files[i].path + ": cannot write: " + std::strerror(errno);
            remove_temporaries(temps, i);
            return false;
        }
    }
    return true;
}

bool one_file(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    struct stat sa, sb;
    // Device and inode together identify a file, so two links to one file match although their
    // names differ. If either file does not exist, or the inode is 0, the paths decide.
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_ino != 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::string ra = resolved_path(a);
    return !ra.empty() && ra == resolved_path(b);
}

bool check_outputs(const std::vector<named_file>& outputs, const std::vector<named_file>& inputs,
                   std::string& error)
{
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const named_file& out = outputs[i];
        for (const named_file& in : inputs)
            if (one_file(out.path, in.path)) {
                error = out.what + " " + out.path + " would overwrite " + in.what + " " + in.path;
                return false;
            }
        // Looking only at earlier outputs compares each pair once: with three outputs, 1 with 0,
        // then 2 with 0 and 1.
        for (std::size_t j = 0; j < i; ++j)
            if (one_file(out.path, outputs[j].path)) {
                error = outputs[j].what + " " + outputs[j].path + " and " + out.what + " " +
                        out.path + " are one file; one would be lost";
                return false;
            }
    }
    return true;
}

bool check_writable(const named_file& file, std::string& error)
{
    struct stat st;
    if (stat(file.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = file.what + " " + file.path + ": is a folder";
        return false;
    }
    std::string templ = folder_of(file.path) + "/." + base_name(file.path) + ".XXXXXX";
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    // Creating a real temporary shows whether the folder takes a new file, which is what
    // write_files will need.
    int fd = mkstemp(name.data());
    if (fd < 0) {
        error = file.what + " " + file.path + ": cannot write: " + std::strerror(errno);
        return false;
    }
    close(fd);
    unlink(name.data());
    return true;
}
