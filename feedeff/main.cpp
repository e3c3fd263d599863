#include <iostream>
#include <string>
#include <vector>

#include "feedeff/analysis.h"
#include "feedeff/feed_input.h"
#include "feedeff/formats.h"
#include "feedeff/options.h"
#include "feedeff/plot.h"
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
    if (!opts.field_path.empty())
        return opts.field_path;
    return opts.nec_path.empty() ? opts.e_path : opts.nec_path;
}

static int run(const feedeff_options& opts)
{
    const std::string& cut_path = opts.field.write_cut_path;
    for (const std::string& input : {opts.e_path, opts.h_path, opts.nec_path, opts.field_path}) {
        if (!opts.plot_path.empty() && same_file(opts.plot_path, input))
            return fail("the plot would overwrite the input " + input);
        if (!cut_path.empty() && same_file(cut_path, input))
            return fail("the cut file would overwrite the input " + input);
    }
    if (!cut_path.empty() && same_file(cut_path, opts.plot_path))
        return fail("the plot and the cut file are the same file " + cut_path);

    feed_input in = read_feed_input(opts);
    bool plot = !opts.plot_path.empty();
    feed_analysis a = analyse_input(in, opts, plot);
    std::string text = output_text(opts, a);
    std::vector<output_file> files;
    if (!cut_path.empty())
        files.push_back({cut_path, written_cut_text(in, a)});
    if (plot) {
        std::string title = opts.title_given ? opts.title : default_title(opts);
        files.push_back({opts.plot_path, plot_text(a, title)});
    }
    std::string error;
    if (!files.empty() && !write_files(files, error))
        return fail(error);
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
