#include "nec2cuts/options.h"

#include <cmath>
#include <cstdlib>

const char* const usage_line = "Usage: nec2cuts [options] NEC_OUTPUT EFILE HFILE\n";

const char* const help_text =
    "Usage: nec2cuts [options] NEC_OUTPUT EFILE HFILE\n"
    "\n"
    "Cuts the E-plane and the H-plane pattern file for talveros out of the\n"
    "RADIATION PATTERNS table of a NEC-2 output file (nec2c -i model.nec -o model.out).\n"
    "Each file holds the co-polar field (Ludwig's third definition) of its cut:\n"
    "dB below the largest field of both cuts, and the phase in NEC2's own sign\n"
    "convention, so answer N at talveros' NEC2 question.\n"
    "\n"
    "The model needs RP cards for phi = 0 and phi = 90 with theta rising within\n"
    "0..180 degrees, at most 181 angles per cut (0 to 180 in 1-degree steps).\n"
    "\n"
    "Options:\n"
    "  --pol x|y    polarisation of the feed (default x). x: the E-plane is the\n"
    "               phi = 0 cut of E(THETA), the H-plane the phi = 90 cut of -E(PHI).\n"
    "               y: the E-plane is the phi = 90 cut of E(THETA), the H-plane the\n"
    "               phi = 0 cut of E(PHI).\n"
    "  --freq MHZ   cut the pattern at this frequency (default: the first one)\n"
    "  -h, --help   print this help and exit\n"
    "\n"
    "Then: talveros EFILE HFILE report.eps\n";

static bool read_frequency(const std::string& text, double& mhz)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || !std::isfinite(value) || value <= 0.0)
        return false;
    mhz = value;
    return true;
}

// "--pol y" or "--pol=y": the value of a long option, taken from the
// argument itself or from the next one.
static bool option_value(const std::vector<std::string>& args, std::size_t& i,
                         const std::string& name, std::string& value, bool& matched)
{
    const std::string& a = args[i];
    matched = false;
    if (a == name) {
        matched = true;
        if (i + 1 >= args.size())
            return false;
        value = args[++i];
        return true;
    }
    if (a.compare(0, name.size() + 1, name + "=") == 0) {
        matched = true;
        value = a.substr(name.size() + 1);
        return true;
    }
    return true;
}

parse_result parse_options(const std::vector<std::string>& args, options& opts, std::string& error)
{
    opts = options();
    std::vector<std::string> names;
    bool only_names = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (only_names || a.empty() || a[0] != '-' || a == "-") {
            names.push_back(a);
            continue;
        }
        if (a == "--") {
            only_names = true;
            continue;
        }
        if (a == "-h" || a == "--help")
            return parse_result::help;

        std::string value;
        bool matched = false;
        if (!option_value(args, i, "--pol", value, matched)) {
            error = "--pol needs a value, x or y";
            return parse_result::fail;
        }
        if (matched) {
            if (value == "x" || value == "X")
                opts.request.pol = polarisation::x;
            else if (value == "y" || value == "Y")
                opts.request.pol = polarisation::y;
            else {
                error = "--pol takes x or y, not '" + value + "'";
                return parse_result::fail;
            }
            continue;
        }
        if (!option_value(args, i, "--freq", value, matched)) {
            error = "--freq needs a frequency in MHz";
            return parse_result::fail;
        }
        if (matched) {
            if (!read_frequency(value, opts.request.freq_mhz)) {
                error = "--freq takes a frequency in MHz above 0, not '" + value + "'";
                return parse_result::fail;
            }
            opts.request.freq_given = true;
            continue;
        }
        error = "unknown option " + a;
        return parse_result::fail;
    }
    if (names.size() != 3) {
        error = names.size() < 3 ? "three file names needed: NEC_OUTPUT EFILE HFILE"
                                 : "too many file names; three are needed: NEC_OUTPUT EFILE HFILE";
        return parse_result::fail;
    }
    for (const std::string& n : names) {
        if (n.empty()) {
            error = "an empty file name";
            return parse_result::fail;
        }
    }
    opts.nec_path = names[0];
    opts.e_path = names[1];
    opts.h_path = names[2];
    return parse_result::run;
}
