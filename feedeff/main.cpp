#include <iostream>
#include <string>
#include <vector>

#include "feedeff/analysis.h"
#include "feedeff/formats.h"
#include "feedeff/options.h"
#include "feedeff/plot.h"
#include "feedeff/run.h"
#include "model/version.h"
#include "nec2cuts/pattern_file.h"

static int fail(const std::string& message)
{
    std::cerr << "feedeff: " << message << '\n';
    return 1;
}

static bool same_file(const std::string& a, const std::string& b)
{
    std::string ra = resolved_path(a);
    return !b.empty() && !ra.empty() && ra == resolved_path(b);
}

static std::string default_title(const feedeff_options& opts)
{
    return opts.nec_path.empty() ? opts.e_path : opts.nec_path;
}

static int run(const feedeff_options& opts)
{
    for (const std::string& input : {opts.e_path, opts.h_path, opts.nec_path})
        if (!opts.plot_path.empty() && same_file(opts.plot_path, input))
            return fail("the plot would overwrite the input " + input);

    feed_analysis a = feedeff_analysis(opts);
    bool plot = !opts.plot_path.empty();
    std::string text = output_text(opts, a);
    if (plot) {
        std::string error;
        std::string title = opts.title_given ? opts.title : default_title(opts);
        if (!write_files({{opts.plot_path, plot_text(a, title)}}, error))
            return fail(error);
    }
    std::cout << text;
    std::cout.flush();
    return std::cout ? 0 : fail("cannot write the output");
}

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    feedeff_options opts;
    std::string error;
    try {
        switch (parse_feedeff_options(args, opts, error)) {
        case feedeff_parse::help:
            std::cout << feedeff_help;
            return 0;
        case feedeff_parse::version:
            std::cout << "feedeff " << talveros_version << '\n';
            return 0;
        case feedeff_parse::fail:
            return fail(error + " (feedeff --help tells the options)");
        case feedeff_parse::run:
            break;
        }
        return run(opts);
    } catch (const feed_error& e) {
        return fail(e.what());
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
