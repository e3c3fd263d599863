// Arbitrary bytes as feedeff's pattern files: split at the first form
// feed into the E and the H file, or read as both, and analysed.
#include <cstdint>
#include <sstream>
#include <string>

#include "farfield/read_cut.h"
#include "feedeff_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string::size_type split = bytes.find('\f');
    std::string e = split == std::string::npos ? bytes : bytes.substr(0, split);
    std::string h = split == std::string::npos ? bytes : bytes.substr(split + 1);
    try {
        std::istringstream e_in(e), h_in(h);
        bool nec2_sign = size % 2 == 1;
        cut_pair cuts;
        cuts.e_plane = read_cut(e_in, "E.txt", nec2_sign);
        cuts.h_plane = read_cut(h_in, "H.txt", nec2_sign);
        run_feedeff_outputs(cuts, size);
    } catch (const feed_error&) {
    }
    return 0;
}
