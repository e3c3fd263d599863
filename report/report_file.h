#pragma once

#include <fstream>

// Every opening of a report file goes through these two, after the output
// name check of model/output_guard.h. Each gives a fresh stream in the
// default number format.

// Creates the file, or empties it; the caller checks whether it opened.
// Until finish_report_file, a fatal stop removes the file.
std::ofstream create_report_file(const char* ofname);
void finish_report_file();

// Opens the file for appending, creating it if it is missing. A failed
// opening is not reported: the writes to the stream are then dropped.
std::ofstream append_report_file(const char* ofname);
