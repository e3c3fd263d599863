/*
 * Ends a failed analysis with a message on the error stream, and words the plane names.
 */
#include "analysis/fail.h"

#include <iostream>

#include "model/constants.h"
#include "model/stop.h"

void analysis_fail(const std::string& why)
{
    std::cerr << "talveros: " << why << nl;
    stop_program(1);
}

const char* plane_name(int npatt) { return npatt == 1 ? "E-plane" : "H-plane"; }
