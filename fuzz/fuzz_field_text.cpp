// Arbitrary bytes as a GRASP cut file (first byte even) or a plain grid
// (odd), read as feedeff reads them; what reads is written as a GRASP cut,
// read back and analysed.
#include <cstdint>
#include <string>

#include "dish/analysis.h"
#include "farfield/grasp_cut.h"
#include "farfield/grasp_writer.h"
#include "farfield/plain_grid.h"
#include "feedeff/formats.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool grasp = data[0] % 2 == 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        far_field f = grasp ? read_grasp_cut(text, "f.cut", 1296, time_sign::minus_jwt)
                            : read_plain_grid(text, "f.txt", 1296, time_sign::plus_jwt);
        const std::string cut = grasp_cut_text(f, 0);
        check_finite_text(cut, "the written cut");
        far_field back = read_grasp_cut(cut, "back.cut", 1296, time_sign::minus_jwt);
        if (back.theta.size() != f.theta.size() || back.phi.size() < f.phi.size())
            __builtin_trap();
        const polarisation pols[4] = {polarisation::x, polarisation::y, polarisation::automatic,
                                      polarisation::rhcp};
        feed_analysis a = analyse_field(back, 0, pols[data[0] / 2 % 4], std::nullopt, dish_setup(), {}, false);
        check_finite_text(table_text(a), "the table");
    } catch (const field_error&) {
    } catch (const feed_error&) {
    }
    return 0;
}
