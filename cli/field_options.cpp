/*
 * Registers and reads the options that say how a field file is to be taken: its kind, the sign of
 * its time factor, the request within it, and a cut file to write. read_field_options first checks
 * that no given option lacks its value, then fills a field_choice. read_freq_list stands apart and
 * splits a --freq list before the single frequency is read.
 */
#include "cli/field_options.h"

#include <CLI/CLI.hpp>

#include "cli/value_options.h"

const char* const field_options_help =
    "  --input K    read FILE as K: nec2, openems, grasp, grd, cst, feko, hfss or\n"
    "               grid (default: told by its content); cuts for EFILE HFILE\n"
    "  --time-sign plus|minus\n"
    "               the time factor, e^{+jwt} or e^{-jwt}, of a text FILE's phases\n"
    "               (GRASP cut or grid, CST, FEKO, HFSS, grid; default plus)\n"
    "  --request NAME\n"
    "               the request of a FEKO file to take (default: the file's first)\n"
    "  --write-cut FILE\n"
    "               also write the field read as a GRASP cut file\n";

void add_field_options(CLI::App& app, field_option_text& text)
{
    add_value_option(app, "--input", text.input);
    add_value_option(app, "--time-sign", text.time_sign);
    add_value_option(app, "--write-cut", text.write_cut);
    add_value_option(app, "--request", text.request);
}

// A text without a comma is left as it is, with sets untouched, for the reader of a single
// frequency. For "1296,2320" sets gains 1296 and 2320 and freq is cut to "1296". On failure freq
// keeps its full text, but sets may already hold the values before the bad one.
bool read_freq_list(std::string& freq, std::vector<double>& sets, std::string& error)
{
    if (freq.find(',') == std::string::npos)
        return true;
    std::string::size_type from = 0;
    for (;;) {
        const std::string::size_type comma = freq.find(',', from);
        const std::string item = freq.substr(from, comma == std::string::npos ? comma : comma - from);
        double mhz = 0.0;
        if (!read_number(item, mhz) || mhz <= 0.0) {
            error = "--freq takes frequencies in MHz above 0, F1,F2,..., not '" + item + "' in '" +
                    freq + "'";
            return false;
        }
        sets.push_back(mhz);
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    // Shortened only after the loop, because the loop and its message still need the whole list.
    freq = freq.substr(0, freq.find(','));
    return true;
}

bool read_field_options(const CLI::App& app, const field_option_text& text, field_choice& choice,
                        std::string& error)
{
    if (!value_present(app, "--input", text.input,
                       "nec2, openems, grasp, grd, cst, feko, hfss, grid or cuts", error) ||
        !value_present(app, "--time-sign", text.time_sign, "plus or minus", error) ||
        !value_present(app, "--write-cut", text.write_cut, "a file name", error) ||
        !value_present(app, "--request", text.request, "a FEKO request's name", error))
        return false;
    // The guess kind is what holds without --input, so it is refused even if a typed name leads to
    // it.
    if (option_given(app, "--input") &&
        (!input_kind_named(text.input, choice.input) || choice.input == input_kind::guess)) {
        error = "--input takes nec2, openems, grasp, grd, cst, feko, hfss, grid or cuts, not '" +
                text.input + "'";
        return false;
    }
    if (option_given(app, "--time-sign")) {
        if (text.time_sign == "plus") {
            choice.sign = time_sign::plus_jwt;
        } else if (text.time_sign == "minus") {
            choice.sign = time_sign::minus_jwt;
        } else {
            error = "--time-sign takes plus or minus, not '" + text.time_sign + "'";
            return false;
        }
    }
    // Copied without asking whether the option was given: an unused --write-cut leaves this text
    // empty.
    choice.write_cut_path = text.write_cut;
    // Assigned only when typed, so that otherwise choice.request keeps its earlier state.
    if (option_given(app, "--request"))
        choice.request = text.request;
    return true;
}
