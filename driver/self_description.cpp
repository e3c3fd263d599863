/*
 * Decides from the arguments alone whether there is anything to print: the usage text, a version
 * line, or an empty string that tells main to start the dialog. It does no output of its own; main
 * writes the reply and sets the exit status.
 */
#include "driver/self_description.h"

#include <cstring>

#include "model/version.h"

// Repeats limits that the dialog enforces, such as the ranges 0 to 360 degrees and 1 to 1000
// wavelengths in driver/run.cpp, so a change there needs one here. In the example the first P
// answers the NEC2 question, not the plot type: 10 and 1.5 are the diameters, E is the plot type,
// then come title, colour and the 0.3 shift. The output name is absent because the command line
// gives it.
const char* const talveros_usage =
    "Usage: talveros [E-PLANE-FILE [H-PLANE-FILE [OUTPUT-FILE]]]\n"
    "       talveros --help | -h | --version\n"
    "\n"
    "Judges a prime-focus parabolic-dish feed from its E-plane and H-plane\n"
    "pattern files (angle, dB below the maximum, phase in degrees): estimates\n"
    "its phase centre, prints the efficiencies of dishes with f/D 1.42 down to\n"
    "0.25 and writes a one-page Encapsulated PostScript report.\n"
    "\n"
    "Names are taken by position; whatever is missing is asked on the console.\n"
    "OUTPUT-FILE serves the first report only. A pattern file really named\n"
    "--help, -h or --version is reached as ./--help, ./-h or ./--version.\n"
    "\n"
    "The questions, in order:\n"
    "  NEC2 or Physical Optics  N for NEC2 phases (the opposite sign), anything\n"
    "                           else for physical optics\n"
    "  dish diameter            in wavelengths\n"
    "  feed diameter            in wavelengths (the feed support, if larger)\n"
    "  E-plane, H-plane file    unless named on the command line\n"
    "  plot type                E: efficiency against f/D with a phase centre\n"
    "                           you give; P: the phase centre from efficiency\n"
    "                           against axial feed displacement; Q: quit; any\n"
    "                           other letter: a report with the pattern only\n"
    "  every report             output file (should be .EPS), title line (up\n"
    "                           to 80 characters), colour: Y colour, N black\n"
    "                           and white, S colour for slides\n"
    "  E                        phase centre shift in wavelengths, positive\n"
    "                           toward the dish\n"
    "  P                        illumination full angle in degrees (more than\n"
    "                           0, less than 360), maximum feed shift in whole\n"
    "                           wavelengths (1 to 1000)\n"
    "\n"
    "Every answer is read from standard input, so a file of answers, one a\n"
    "line, runs it unattended:\n"
    "  talveros feed-E.txt feed-H.txt report.eps < answers.txt\n"
    "with answers.txt holding, for one E report: P, 10, 1.5, E, My feed, Y,\n"
    "0.3, Q (one a line).\n"
    "\n"
    "Exit status: 0 after Q; 1 after a fatal error (a file that cannot be\n"
    "opened, a pattern that cannot be read or analysed, input that ends at a\n"
    "P question), with a message saying why.\n"
    "\n"
    "nec2cuts cuts the E- and H-plane pattern files out of NEC-2 output (answer\n"
    "N to the NEC2 question); feedeff gives the factorised efficiency of the\n"
    "same feed. Each has its own --help.\n";

std::string self_description(int argc, const char* const* argv)
{
    // argc counts the program name, so 2 means exactly one word, and argv[1] is not read when
    // there is none. With --version feed.txt argc is 3, and both words go to the dialog as file
    // names.
    if (argc != 2)
        return "";
    const char* word = argv[1];
    if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0)
        return talveros_usage;
    if (std::strcmp(word, "--version") == 0)
        return std::string("talveros ") + talveros_version + "\n";
    return "";
}
