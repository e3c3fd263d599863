/*
 * Lets one process run many inputs by turning fatal stops into exceptions, and gives the fuzz
 * targets a scratch folder, console reset and output check. catch_stops must run before code that
 * may stop, or the process exits.
 */
#include "harness.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "model/stop.h"

// Throwing leaves stop_program before it reaches std::exit.
static void throw_stop(int status) { throw program_stopped{status}; }

void catch_stops() { set_stop_handler(throw_stop); }

std::string make_fuzz_dir(const char* tag)
{
    std::string templ = std::string("/tmp/talveros-") + tag + "-XXXXXX";
    // mkdtemp fills in the X's in place, so it needs a writable buffer. The fixed parts and the
    // final zero take 22 characters, which leaves 234 for tag.
    char buf[256];
    templ.copy(buf, templ.size());
    buf[templ.size()] = '\0';
    if (!mkdtemp(buf))
        std::abort();
    return buf;
}

void write_bytes(const std::string& path, const char* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

std::vector<std::string> files_in(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

void clean_dir(const std::string& dir, const char* const* keep)
{
    DIR* d = opendir(dir.c_str());
    if (!d)
        return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        bool kept = false;
        for (const char* const* k = keep; *k; ++k)
            kept = kept || name == *k;
        if (!kept)
            unlink((dir + "/" + name).c_str());
    }
    closedir(d);
}

void reset_console()
{
    std::cout.clear();
    // Replacing all flags also drops a fixed or scientific setting left by an earlier input.
    std::cout.flags(std::ios::dec | std::ios::skipws);
    std::cout.precision(6);
    std::cin.clear();
}

void check_finite_text(const std::string& text, const char* where)
{
    // Matches lower-case substrings, so a word such as "info" in the text would abort too.
    if (text.find("nan") != std::string::npos || text.find("inf") != std::string::npos) {
        std::fprintf(stderr, "non-finite number in %s:\n%s\n", where, text.c_str());
        std::abort();
    }
}
