#pragma once

// Every report file is opened by name only after this check. It allows
// every name unless a test harness installs a stricter check.
using output_name_check = bool (*)(const char* name);
void set_output_name_check(output_name_check check);
bool output_name_allowed(const char* name);
