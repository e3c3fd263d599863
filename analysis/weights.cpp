/*
 * Computes the trigonometric tables on first use and keeps them in function-local statics, the
 * tangents and sines together in one object, so later calls only return a reference.
 */
#include "analysis/weights.h"

#include <cmath>

namespace {

struct midpoint_weights {
    angle_table tangents{};
    angle_table sines{};

    midpoint_weights()
    {
        for (int i = 1; i < max_ang; ++i) {
            double theta = (i - 0.5) / crad;
            tangents[i] = std::tan(0.5 * theta);
            sines[i] = std::sin(theta);
        }
    }
};

const midpoint_weights& midpoints()
{
    static const midpoint_weights w;
    return w;
}

angle_table cosines()
{
    angle_table c{};
    for (int i = 0; i < max_ang; ++i)
        c[i] = std::cos(i / crad);
    return c;
}

}  // namespace

const angle_table& half_angle_tangents() { return midpoints().tangents; }

const angle_table& midpoint_sines() { return midpoints().sines; }

const angle_table& degree_cosines()
{
    static const angle_table c = cosines();
    return c;
}
