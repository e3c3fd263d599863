// Arbitrary bytes as the NEC-2 output feedeff --nec2 reads, analysed at one
// frequency and across the band of all its frequencies.
#include <cstdint>
#include <sstream>
#include <string>

#include "farfield/far_field.h"
#include "feedeff_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    cut_request request;
    request.pol = size % 2 ? polarisation::y : polarisation::x;
    nec_output nec;
    std::string error;
    if (!read_nec_output(in, nec, error))
        return 0;
    try {
        run_feedeff_outputs(nec_output_cut_pair(nec, "model.out", request), size / 2);
    } catch (const feed_error&) {
    }
    // The band reads the output's whole grid at each frequency, which a
    // reader may refuse, as feedeff then says.
    try {
        run_feedeff_band_outputs(nec, size / 2);
    } catch (const feed_error&) {
    } catch (const field_error&) {
    }
    return 0;
}
