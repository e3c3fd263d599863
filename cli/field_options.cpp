#include "cli/field_options.h"

#include <CLI/CLI.hpp>

#include "cli/value_options.h"

const char* const field_options_help =
    "  --input K    read FILE as K: nec2, openems, grasp or grid (default: told by\n"
    "               its content); cuts for EFILE HFILE\n"
    "  --time-sign plus|minus\n"
    "               the time factor, e^{+jwt} or e^{-jwt}, of a GRASP or grid FILE's\n"
    "               phases (default: minus for GRASP cuts, plus for grids)\n"
    "  --write-cut FILE\n"
    "               also write the field read as a GRASP cut file\n";

void add_field_options(CLI::App& app, field_option_text& text)
{
    add_value_option(app, "--input", text.input);
    add_value_option(app, "--time-sign", text.time_sign);
    add_value_option(app, "--write-cut", text.write_cut);
}

bool read_field_options(const CLI::App& app, const field_option_text& text, field_choice& choice,
                        std::string& error)
{
    if (!value_present(app, "--input", text.input, "nec2, openems, grasp, grid or cuts", error) ||
        !value_present(app, "--time-sign", text.time_sign, "plus or minus", error) ||
        !value_present(app, "--write-cut", text.write_cut, "a file name", error))
        return false;
    if (option_given(app, "--input") &&
        (!input_kind_named(text.input, choice.input) || choice.input == input_kind::guess)) {
        error = "--input takes nec2, openems, grasp, grid or cuts, not '" + text.input + "'";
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
    choice.write_cut_path = text.write_cut;
    return true;
}
