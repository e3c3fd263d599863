/*
 * Builds the polarisation line; it is empty for any polarisation but linear, so callers can append
 * it without a test.
 */
#include "feedeff/slant_line.h"

const char* const pol_auto_reason = " (--pol auto: the strongest co-polar field on the axis)";

std::string slant_line(polarisation pol, double deg, bool pol_auto, const std::string& more)
{
    if (pol != polarisation::linear)
        return "";
    return "Polarisation " + polarisation_words(pol, deg) + more +
           (pol_auto ? pol_auto_reason : "") + "\n";
}
