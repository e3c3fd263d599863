/*
 * Registers --db-sign, turns its text into a db_sign, and words the note that names the files read
 * as negative. Reading must follow the parsing of the command line, because it asks the app which
 * options were given.
 */
#include "cli/db_sign_option.h"

#include <CLI/CLI.hpp>

#include "cli/value_options.h"

const char* const db_sign_help =
    "  --db-sign S  positive or negative: the files' dB below the maximum are\n"
    "               positive, or negative numbers (default: negative for a file\n"
    "               whose values are all 0 or below, not all 0)\n";

void add_db_sign_option(CLI::App& app, std::string& text)
{
    add_value_option(app, "--db-sign", text);
}

bool read_db_sign_option(const CLI::App& app, const std::string& text, db_sign& sign,
                         std::string& error)
{
    // Without the option, sign keeps the value the caller set.
    if (!option_given(app, "--db-sign"))
        return true;
    if (!value_present(app, "--db-sign", text, "positive or negative", error))
        return false;
    // This is tested before the word itself, so with --nec2 even a valid value is refused.
    if (option_given(app, "--nec2")) {
        error = "--db-sign is for pattern files; --nec2 knows its dB";
        return false;
    }
    if (text == "positive") {
        sign = db_sign::positive;
    } else if (text == "negative") {
        sign = db_sign::negative;
    } else {
        error = "--db-sign takes positive or negative, not '" + text + "'";
        return false;
    }
    return true;
}

std::string db_sign_note(const std::string& e_path, bool e_negative, const std::string& h_path,
                         bool h_negative, db_sign sign)
{
    if (!e_negative && !h_negative)
        return "";
    std::string files = e_negative && h_negative ? e_path + ", " + h_path
                                                 : (e_negative ? e_path : h_path);
    // Any sign other than negative means the files' values decided, so the note gives that reason
    // and tells how to override it.
    std::string why = sign == db_sign::negative
                          ? "as --db-sign negative says"
                          : "every value 0 or below; --db-sign positive reads them as positive";
    return files + ": dB read as negative below the maximum (" + why + ")\n";
}
