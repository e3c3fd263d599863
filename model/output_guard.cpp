/*
 * Keeps one process-wide name check; while none is set, every name passes.
 */
#include "model/output_guard.h"

static output_name_check current_check = nullptr;

void set_output_name_check(output_name_check check) { current_check = check; }

bool output_name_allowed(const char* name) { return !current_check || current_check(name); }
