// The I/O floor of a talveros session: reads what a run reads (both pattern
// files, the answers on standard input) and writes what a recorded run
// wrote (its console text, its error stream and its report files), a line
// at a time through the same kind of streams, and does nothing else.
//
//   io_floor E-FILE H-FILE CONSOLE ERRORS [RECORDED-REPORT REPORT]... < ANSWERS
//
// CONSOLE and ERRORS hold the run's standard output and error stream; each
// RECORDED-REPORT is copied to REPORT.
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Reads a text file line by line, as the program reads its inputs.
long read_lines(std::istream& in)
{
    long n = 0;
    std::string line;
    while (std::getline(in, line))
        n += static_cast<long>(line.size()) + 1;
    return n;
}

bool read_file(const char* name)
{
    std::ifstream in(name);
    if (!in)
        return false;
    read_lines(in);
    return true;
}

// Writes the lines of the recording, each with its own insertion and
// line end. A last line without a line end is written without one.
bool replay(const char* recording, std::ostream& out)
{
    std::ifstream in(recording);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        out << line;
        if (!in.eof())
            out << '\n';
    }
    return true;
}

int fail(const char* name)
{
    std::cerr << "io_floor: cannot read or write " << name << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || argc % 2 == 0) {
        std::cerr << "usage: io_floor E-FILE H-FILE CONSOLE ERRORS "
                     "[RECORDED-REPORT REPORT]... < ANSWERS\n";
        return 1;
    }
    read_lines(std::cin);
    for (int i = 1; i <= 2; ++i)
        if (!read_file(argv[i]))
            return fail(argv[i]);
    if (!replay(argv[4], std::cerr))
        return fail(argv[4]);
    if (!replay(argv[3], std::cout))
        return fail(argv[3]);
    for (int i = 5; i + 1 < argc; i += 2) {
        std::ofstream report(argv[i + 1], std::ios::out | std::ios::trunc);
        if (!report || !replay(argv[i], report))
            return fail(argv[i]);
    }
    return 0;
}
