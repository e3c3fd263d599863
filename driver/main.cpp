/*
 * Answers a help or version request itself and otherwise hands over to the dialog, whose result
 * becomes the exit status.
 */
#include <iostream>
#include <string>

#include "driver/run.h"
#include "driver/self_description.h"

int main(int argc, char** argv)
{
    const std::string reply = self_description(argc, argv);
    if (reply.empty())
        return talveros_run(argc, argv);
    std::cout << reply << std::flush;
    if (!std::cout) {
        std::cerr << "talveros: cannot write to standard output\n";
        return 1;
    }
    return 0;
}
