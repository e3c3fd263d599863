// Arbitrary bytes as a pattern file, read as both planes and analysed.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "harness.h"
#include "model/feedphase.h"

// Prints the first bad entry and its index before aborting; n must not exceed the table's length.
static void check_table(const double* t, int n, const char* name)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(t[i])) {
            std::fprintf(stderr, "%s[%d] is not finite\n", name, i);
            std::abort();
        }
}

// Takes one file through both planes and the phase-centre search, then an eleven-step focus sweep,
// and checks the printed text and the result tables.
static void analyse(feedphase& g, const std::string& path, double feed_dia, double half_angle)
{
    g.refl_dia = 10.0;
    g.feed_dia = feed_dia;
    g.fpdata_in(path.c_str());
    g.amp_interpolate();
    g.phi_interpolate();
    // The raw input tables hold only the file read last, so the first plane must be interpolated
    // before this second read.
    g.fpdata_in(path.c_str());
    g.amp_interpolate();
    g.phi_interpolate();

    std::ostringstream analysis;
    // If a stop throws before the matching restore below, the caller's own restore puts std::cout
    // back.
    std::streambuf* echo = std::cout.rdbuf(analysis.rdbuf());
    g.find_phase_center();
    g.move_focus(g.phase_center);
    g.average_power_to_voltage();
    g.integrate_pattern();
    for (int i = 0; i <= 10; ++i) {
        // Runs from -2 to 2 in steps of 0.4: i = 0 gives -2, i = 3 gives -0.8 and i = 10 gives 2.
        double shift = 2 * (2.0 * i / 10 - 1.0);
        g.move_focus(shift);
        g.average_power_to_voltage();
        g.integrate_one(half_angle, i, shift);
    }
    std::cout.rdbuf(echo);
    check_finite_text(analysis.str(), "the analysis output");
    check_table(g.f_over_D.data(), 91, "f_over_D");
    check_table(g.efficiency.data(), 91, "efficiency");
    check_table(g.illum_eff.data(), 91, "illum_eff");
    check_table(g.spill_eff.data(), 91, "spill_eff");
    check_table(g.blockage_eff.data(), 91, "blockage_eff");
    check_table(g.phase_eff.data(), 91, "phase_eff");
    check_table(g.Ephi.data(), 181, "Ephi");
    check_table(g.Hphi.data(), 181, "Hphi");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so one process makes one folder and each input overwrites the same file.
    static const std::string dir = make_fuzz_dir("pattern");
    static const std::string path = dir + "/pattern.txt";
    catch_stops();
    write_bytes(path, reinterpret_cast<const char*>(data), size);

    std::ostringstream sink;
    std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
    std::streambuf* err = std::cerr.rdbuf(sink.rdbuf());
    reset_console();
    feedphase g;
    // The input's size picks the settings: 100 bytes give NEC_mode 1, a feed diameter of 1.5 and a
    // half-angle of 45 degrees.
    g.NEC_mode = size % 2 ? -1.0f : 1.0f;
    try {
        analyse(g, path, size % 3 * 1.5, 30.0 + size % 7 * 7.5);
    } catch (const program_stopped&) {
    }
    // Reached after a caught stop too; both streams must leave sink before it is destroyed.
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    return 0;
}
