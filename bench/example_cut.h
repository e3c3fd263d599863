#pragma once

#include <cmath>
#include <string>

#include "farfield/plane_cut.h"

// Power cos^q(theta) with a -40 dB floor, phase centre d wavelengths
// toward the dish.
inline plane_cut example_cut(const std::string& name, double q, double d)
{
    plane_cut cut;
    cut.source = name;
    for (int deg = 0; deg <= 180; ++deg) {
        double t = deg * 3.14159265358979323846 / 180;
        double c = std::cos(t);
        double power = c > 0 ? std::pow(c, q) : 0.0;
        cut.angle.push_back(deg);
        cut.db.push_back(std::fmin(-10 * std::log10(std::fmax(power, 1e-300)), 40.0));
        cut.phase.push_back(360 * d * (1 - c));
    }
    return cut;
}
