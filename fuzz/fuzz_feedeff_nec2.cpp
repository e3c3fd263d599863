// Arbitrary bytes as the NEC-2 output feedeff --nec2 reads, analysed.
#include <cstdint>
#include <sstream>
#include <string>

#include "feedeff_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    cut_request request;
    request.pol = size % 2 ? polarisation::y : polarisation::x;
    try {
        run_feedeff_outputs(nec_cut_pair(in, "model.out", request), size / 2);
    } catch (const feed_error&) {
    }
    return 0;
}
