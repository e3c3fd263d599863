#pragma once

#include <string>
#include <vector>

// What a finished program left behind.
struct run_result {
    std::string out;
    std::string err;
    int status;  // exit status, or 128 + signal number
};

// Runs program with args in folder dir, with input on its standard input.
// The JSON that feedeff or feedsweep prints is checked against its schema
// in docs/ as well.
run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& input, const std::string& dir);

// The same without the check.
run_result run_only(const std::string& program, const std::vector<std::string>& args,
                    const std::string& input, const std::string& dir);

// python3-jsonschema's check of the JSON against docs/COMMAND.schema.json:
// status 0 when it holds, else 1 and each error on the output.
run_result check_json_schema(const std::string& command, const std::string& json,
                             const std::string& dir);

// Runs the talveros binary.
run_result run_talveros(const std::vector<std::string>& args, const std::string& input,
                        const std::string& dir);

// A fresh empty folder below the system's temporary folder, removed with
// everything in it when the test ends (kept when TALVEROS_KEEP_TEST_FILES
// is set).
std::string make_scratch_dir();

// The same for a folder made once and shared by every test of the run,
// removed when the run ends.
std::string make_lasting_scratch_dir();

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
bool file_exists(const std::string& path);

// The named file of tests/data.
std::string data_path(const std::string& name);

// The named program's path on PATH, or "".
std::string program_on_path(const std::string& name);

// The text's lines, without their line ends.
std::vector<std::string> lines_of(const std::string& text);

// The text's fields between each sep, an empty last one after a last sep
// kept (the cells of a CSV line).
std::vector<std::string> split(const std::string& text, char sep);

// A CSV's lines but the empty ones, each split at its commas (for
// outputs whose cells hold no comma).
std::vector<std::vector<std::string>> csv_rows(const std::string& text);

// The names in the folder but "." and "..".
std::vector<std::string> names_in(const std::string& dir);
