/*
 * Runs the console dialog from the two pattern files to the finished reports. talveros_run reads
 * the E-plane and then the H-plane pattern into one feedphase object, finds the phase center, and
 * loops over the menu until Q. Each report opens its file with a header and pattern plot, and the
 * chosen letter adds the efficiency or the displacement part. Names are taken from the command
 * line while they last and asked for after that.
 */
#include "driver/run.h"

#include <cctype>
#include <iostream>
#include <string>

#include "model/console.h"
#include "model/feedphase.h"
#include "model/file_identity.h"
#include "model/stop.h"
#include "report/report_file.h"

constexpr int namesize = 50;  // console file names: 49 characters
constexpr int max_feed_shift = 1000;  // wavelengths; keeps the sweep plot's ticks countable

// A name from the console, into buf (namesize characters).
static const char* ask_name(const char* prompt, char* buf)
{
    // The name returned is buf itself, so the next question into the same buffer overwrites it.
    clear_input(std::cin);
    std::cout << prompt;
    read_word(std::cin, buf, namesize);
    return buf;
}

// The data must be read before the amplitude and phase are interpolated.
static void read_pattern(feedphase& g, const char* fname)
{
    g.getfname(fname);
    g.fpdata_in(fname);
    g.amp_interpolate();
    g.phi_interpolate();
}

// Asks until the answer is a number in range. A wrong answer gets one line
// saying what is allowed, and the rest of its input line is dropped; the
// end of input ends the run.
template <typename T, typename Ok>
static T ask_until(const char* prompt, const char* allowed, const char* what, Ok ok)
{
    for (;;) {
        T value{};
        clear_input(std::cin);
        std::cout << prompt;
        // Letters make the read fail without end of input and fall through to the message below;
        // only a true end of input stops the run, which would otherwise ask forever.
        if (std::cin >> value) {
            if (ok(value))
                return value;
        } else if (std::cin.eof()) {
            std::cerr << "talveros: input ended before the " << what << " was given" << nl;
            stop_program(1);
        }
        std::cout << allowed << nl;
        // A failed stream reads nothing, so its state is cleared before the rest of the line is
        // dropped.
        clear_input(std::cin);
        discard_line(std::cin);
    }
}

// A report may not be written over a pattern file: one line on the
// error stream and exit status 1, before the file is touched.
static void refuse_pattern_as_report(const char* ofname, const std::string& e_name,
                                     const std::string& h_name)
{
    // The E-plane is tested first, so a file used for both planes is named as the E-plane one.
    const char* plane = same_existing_file(ofname, e_name.c_str())   ? "E-plane"
                        : same_existing_file(ofname, h_name.c_str()) ? "H-plane"
                                                                     : nullptr;
    if (!plane)
        return;
    std::cerr << std::string("talveros: the report ") + ofname + " is the " + plane +
                     " pattern file; give the report another name\n";
    stop_program(1);
}

// The focus is moved before the phase plot and the integration, so both belong to the shift
// entered. PSfile_end comes last because the plots before it go into the same file.
static void run_efficiency_report(feedphase& g, const char* ofname, char plottype)
{
    double shift = 0.0;
    std::cout << "\n" << "Plot dish efficiency for specified phase center" << "\n\n";
    clear_input(std::cin);
    std::cout << "Enter desired phase center shift in wavelengths: ";
    read_number(std::cin, shift);

    g.move_focus(shift);
    g.phiplot(ofname);
    g.print_phase_center(ofname, shift, plottype);
    g.average_power_to_voltage();
    g.integrate_pattern();
    g.eplot(ofname);
    g.PSfile_end(ofname);
    std::cout << "\n\n" << " Use Ghostscript to view or print output file." << "\n";
}

// Takes the same steps as the efficiency report, but at the phase center already found. The
// sweep's questions come after the phase plot, so the report is partly written by the time they
// are asked.
static void run_displacement_report(feedphase& g, const char* ofname, char plottype)
{
    g.move_focus(g.phase_center);
    g.phiplot(ofname);
    g.print_phase_center(ofname, g.phase_center, plottype);
    g.average_power_to_voltage();
    g.integrate_pattern();

    std::cout << "\n" << "Plot axial feed displacement error to find phase center" << "\n";
    double ang = ask_until<double>(
        "Enter illumination full angle in degrees: ",
        " The illumination full angle must be greater than 0 and less than 360 degrees.",
        "illumination angle", [](double a) { return a > 0.0 && a < 360.0; });
    int maxshift = ask_until<int>(
        "Enter maximum feed shift in whole wavelengths: ",
        " The maximum feed shift must be a whole number of wavelengths from 1 to 1000.",
        "maximum feed shift", [](int m) { return m >= 1 && m <= max_feed_shift; });
    // The question is for the full angle and the sweep takes the half-angle: 120 degrees becomes
    // 60.
    ang = 0.5 * ang;

    g.sweep_displacement(ang, maxshift);
    g.aplot(ofname, maxshift);
    g.PSfile_end(ofname);
    std::cout << "\n\n" << " Use Ghostscript to view or print output file." << "\n";
}

int talveros_run(int argc, char** argv)
{
    std::cerr << std::to_string(argc - 1) + " files specified \n";  // one write, not three

    feedphase g;
    g.banner(std::cout);
    g.indata();

    // Names from the command line are used as they stand, however long.
    char console_name[namesize];
    // Names left on the command line. It falls by one with each name used, and at 0 the console is
    // asked.
    int args = argc - 1;
    const char* fname;
    if (args > 0) {
        fname = argv[1];
        --args;
    } else {
        fname = ask_name("Input file for E-plane pattern: ", console_name);
    }
    read_pattern(g, fname);
    // A copy is needed: fname may point into console_name, which the H-plane and report names
    // reuse, and the name is compared with each report's later.
    const std::string e_name = fname;

    if (args > 0) {
        fname = argv[2];
        --args;
    } else {
        std::cout << "\n\n";
        fname = ask_name("Input file for H-plane pattern: ", console_name);
    }
    read_pattern(g, fname);
    const std::string h_name = fname;

    // Needs both patterns; the displacement report reads the result from g.phase_center.
    g.find_phase_center();

    char plottype = 'S';
    while (plottype != 'Q') {
        discard_line(std::cin);
        std::cout << "\n" << "Enter desired plot type:" << "\n\n"
                  << "    E for dish Efficiency with specified phase center " << "\n"
                  << "    P to find Phase center by plotting axial displacement error" << "\n"
                  << " or Q to quit >> " << std::flush;
        read_char(std::cin, plottype);
        plottype = static_cast<char>(std::toupper(static_cast<unsigned char>(plottype)));
        // Leaves before an output name is asked for, so quitting creates no report.
        if (plottype == 'Q')
            break;

        const char* ofname;
        if (args > 0) {
            // Serves the first report only. With three names given, args is 0 after this and a
            // second report asks for its name.
            ofname = argv[3];
            --args;
        } else {
            std::cout << "\n";
            ofname = ask_name("Output file (should be .EPS ): ", console_name);
        }
        // Must stay ahead of PSfileheader, the first call that is given the report's name to
        // write.
        refuse_pattern_as_report(ofname, e_name, h_name);
        g.PSfileheader(ofname);
        g.dplot(ofname);

        if (plottype == 'E')
            run_efficiency_report(g, ofname, plottype);
        else if (plottype == 'P')
            run_displacement_report(g, ofname, plottype);
        finish_report_file();  // another letter's report ends with its pattern plot
    }
    return 0;
}
