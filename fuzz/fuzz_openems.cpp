// Arbitrary bytes as an openEMS near-to-far-field file, read as feedeff
// reads it: libhdf5 in the child, the arrays back in this process. A
// crash or hang of libhdf5 must come back as one line naming the file;
// what reads is analysed.
#include <cstdint>
#include <string>

#include "dish/analysis.h"
#include "farfield/openems_hdf5.h"
#include "feedeff/formats.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    freq_choice all;
    all.which = freq_choice::all;
    try {
        // A hang of libhdf5 ends in a second, within libFuzzer's timeout.
        const far_field f = read_openems_hdf5(bytes, "f.h5", all, 1);
        if (f.samples.empty() || f.theta.empty() || f.phi.empty())
            __builtin_trap();
        feed_analysis a = analyse_field(f, 0, polarisation::automatic, std::nullopt, dish_setup(), {}, false);
        check_finite_text(table_text(a), "the table");
    } catch (const field_error& e) {
        const std::string message = e.what();
        if (message.compare(0, 6, "f.h5: ") != 0 || message.find('\n') != std::string::npos)
            __builtin_trap();
        check_finite_text(message, "the message");
    } catch (const feed_error&) {
    }
    return 0;
}
