// Arbitrary bytes as a solver's far-field text, read as feedeff reads
// them: the first byte picks the kind (GRASP cut, CST, FEKO, HFSS, or told
// by content, as a GRASP grid is), the frequency choice and the time sign;
// what reads is analysed, and must print finite numbers.
#include <cstdint>
#include <string>

#include "dish/analysis.h"
#include "farfield/bor1.h"
#include "farfield/field_file.h"
#include "feedeff/formats.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const input_kind kinds[5] = {input_kind::grasp, input_kind::cst, input_kind::feko,
                                 input_kind::hfss, input_kind::guess};
    const input_kind kind = kinds[data[0] % 5];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    field_options o;
    o.all_frequencies = data[0] / 5 % 2 == 1;
    if (data[0] / 10 % 2 == 1)
        o.set_freq_mhz = {1000, 1100};
    else
        o.freq_mhz = 1000;
    if (data[0] / 20 % 2 == 1)
        o.sign = time_sign::minus_jwt;
    try {
        const far_field f = read_field_bytes(text, "f", kind, o);
        if (f.samples.empty() || f.theta.size() < 2)
            __builtin_trap();
        for (const field_sample& s : f.samples)
            if (s.e_theta.size() != f.theta.size() * f.phi.size() ||
                s.other_e_theta.size() != f.other_phi.size() * f.theta.size())
                __builtin_trap();
        const polarisation pols[3] = {polarisation::x, polarisation::automatic, polarisation::rhcp};
        const feed_analysis a = analyse_field(f, f.samples.size() - 1, pols[data[0] / 40 % 3],
                                              std::nullopt, dish_setup(), {}, false);
        check_finite_text(table_text(a), "the table");
        check_finite_text(input_summary(a), "the first line");
    } catch (const field_error&) {
    } catch (const feed_error&) {
    }
    return 0;
}
