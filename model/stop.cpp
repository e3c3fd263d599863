#include "model/stop.h"

#include <cstdlib>
#include <iostream>

static stop_handler current_handler = nullptr;

void set_stop_handler(stop_handler handler) { current_handler = handler; }

void stop_program(int status)
{
    std::cout.flush();
    std::cerr.flush();
    if (current_handler)
        current_handler(status);
    std::exit(status);
}
