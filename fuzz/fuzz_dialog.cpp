// Arbitrary bytes as the console answers to a whole run on two fixed
// pattern files. Every file it writes stays in a scratch folder.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "driver/run.h"
#include "harness.h"
#include "model/output_guard.h"

// Fixed, so that runs differ by their answers alone. Both patterns go from 0 to 180 in the first
// column but in different steps, so their rows don't pair up one to one.
static const char e_pattern[] =
    "E-plane\n0 0 0\n10 0.5 -2\n20 2 -8\n30 4.5 -18\n40 8 -31\n50 12.5 -47\n"
    "60 18 -65\n70 24 -85\n80 30 -105\n90 36 -125\n120 40 -160\n180 40 -170\n";
static const char h_pattern[] =
    "H-plane\n0 0 0\n15 1 -3\n30 3.5 -12\n45 7.5 -26\n60 13 -44\n75 20 -64\n"
    "90 28 -86\n120 38 -120\n150 40 -140\n180 40 -150\n";

// Only plain names inside the scratch folder.
static bool confined(const char* name)
{
    // The run works inside the scratch folder, so a name without a slash, other than the two dot
    // names, can't lead out of it.
    return name[0] != '\0' && std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0 &&
           std::strcmp(name, "..") != 0;
}

static void check_report_numbers(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Checks just the path coordinates of a plot. Lines with "show" or a parenthesis carry
        // text, where letters that look like a non-finite number would be no fault.
        bool numeric = line.find("moveto") != std::string::npos || line.find("lineto") != std::string::npos;
        if (numeric && line.find("show") == std::string::npos && line.find('(') == std::string::npos)
            check_finite_text(line, path.c_str());
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string dir = make_fuzz_dir("dialog");
    // Written afresh: an answer may name a pattern file as a report.
    write_bytes(dir + "/e.txt", e_pattern, sizeof e_pattern - 1);
    // The size less one leaves the string's terminating null out of the file.
    write_bytes(dir + "/h.txt", h_pattern, sizeof h_pattern - 1);
    static const char* const keep[] = {"e.txt", "h.txt", nullptr};
    // A stop inside the run arrives as program_stopped and is caught below, as an ordinary end of
    // the dialog.
    catch_stops();
    set_output_name_check(confined);
    // Held open so that fchdir can return to the starting folder after the run.
    const int home = open(".", O_RDONLY | O_DIRECTORY);
    if (home < 0 || chdir(dir.c_str()) != 0)
        std::abort();

    // Built with an explicit size, so null bytes in the input reach the program as answers too.
    std::istringstream answers(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream console;
    std::streambuf* in = std::cin.rdbuf(answers.rdbuf());
    std::streambuf* out = std::cout.rdbuf(console.rdbuf());
    std::streambuf* err = std::cerr.rdbuf(console.rdbuf());
    reset_console();
    // Writable arrays and a closing null pointer, the form in which main receives its arguments.
    char arg0[] = "talveros", arg1[] = "e.txt", arg2[] = "h.txt";
    char* argv[] = {arg0, arg1, arg2, nullptr};
    try {
        talveros_run(3, argv);
    } catch (const program_stopped&) {
    }
    // The old buffers must return before answers and console are destroyed, or the global streams
    // would point at dead objects.
    std::cin.rdbuf(in);
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    reset_console();

    const std::string text = console.str();
    // Checking starts at this heading; a run that ends before printing it has no console numbers
    // to check.
    const size_t analysis = text.find("E-plane 10 dB");
    if (analysis != std::string::npos)
        check_finite_text(text.substr(analysis), "the console");
    for (const std::string& name : files_in(dir))
        if (name != "e.txt" && name != "h.txt")
            check_report_numbers(dir + "/" + name);
    // One process runs many inputs, so reports are cleared and the working folder restored before
    // the next; the two pattern files stay.
    clean_dir(dir, keep);
    if (fchdir(home) != 0)
        std::abort();
    close(home);
    return 0;
}
