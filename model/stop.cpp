/*
 * Ends the run through one shared handler, or std::exit without one. The unfinished file is
 * removed before the handler runs, because a handler may throw and not come back.
 */
#include "model/stop.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

static stop_handler current_handler = nullptr;
static std::string unfinished_file;

void set_stop_handler(stop_handler handler) { current_handler = handler; }

void set_unfinished_file(const std::string& name) { unfinished_file = name; }

void stop_program(int status)
{
    std::cout.flush();
    std::cerr.flush();
    if (status != 0 && !unfinished_file.empty()) {
        std::remove(unfinished_file.c_str());
        unfinished_file.clear();
    }
    if (current_handler)
        current_handler(status);
    std::exit(status);
}
