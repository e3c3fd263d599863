#include "feedeff/slant_line.h"

std::string slant_line(polarisation pol, double deg, bool pol_auto, const std::string& more)
{
    if (pol != polarisation::linear)
        return "";
    return "Polarisation " + polarisation_words(pol, deg) + more +
           (pol_auto ? " (--pol auto: the strongest co-polar field on the axis)" : "") + "\n";
}
