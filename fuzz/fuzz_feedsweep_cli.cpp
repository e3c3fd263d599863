// Arbitrary bytes as feedsweep's command line, split at NUL bytes and
// newlines into arguments, read as feedsweep reads them and the feedeff
// options after the model as feedeff does.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "cli/feed_options.h"
#include "feedsweep/options.h"
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == '\0' || c == '\n')
            args.emplace_back();
        else
            args.back() += c;
    }
    sweep_options opts;
    std::string error;
    try {
        if (parse_sweep_options(args, opts, error) != sweep_parse::run)
            return 0;
        std::vector<std::string> fe_args = opts.feedeff_args;
        fe_args.push_back("--nec2");
        fe_args.push_back("engine-output");
        feedeff_options fe;
        parse_feedeff_options(fe_args, fe, error);
    } catch (const program_stopped&) {
    } catch (const std::exception&) {
    }
    return 0;
}
