#pragma once

#include <string>

#include "farfield/read_cut.h"

namespace CLI {
class App;
}

// --db-sign positive|negative: how the pattern files' dB values are
// taken; without it, a file's sign is found from its values.
void add_db_sign_option(CLI::App& app, std::string& text);

// False, with a message in error, when the value does not read or the
// option comes with --nec2.
bool read_db_sign_option(const CLI::App& app, const std::string& text, db_sign& sign,
                         std::string& error);

// The table's heading line that tells which files were read as negative
// below the maximum; "" when none was.
std::string db_sign_note(const std::string& e_path, bool e_negative, const std::string& h_path,
                         bool h_negative, db_sign sign);

extern const char* const db_sign_help;
