#include "farfield/components.h"

#include <cmath>

#include "farfield/degree_trig.h"

namespace {

using cplx = std::complex<double>;

const double root_half = std::sqrt(0.5);

// u, v from right, left: u = (r + l) / sqrt 2, v = -j s (r - l) / sqrt 2,
// s = 1 under e^{+jwt}, -1 under e^{-jwt}.
void linear_of(time_sign sign, cplx right, cplx left, cplx& u, cplx& v)
{
    const cplx js(0.0, sign == time_sign::plus_jwt ? 1.0 : -1.0);
    u = (right + left) * root_half;
    v = (right - left) * root_half / js;
}

// E_x, E_y on the axis at phi of E_theta, E_phi there.
void axis_vector(double phi, cplx e_theta, cplx e_phi, cplx& ex, cplx& ey)
{
    double c, s;
    cos_sin_degrees(phi, c, s);
    ex = e_theta * c - e_phi * s;
    ey = e_theta * s + e_phi * c;
}

// How far the axis vectors of the pairs, read in the basis, are from one.
double axis_spread(const std::vector<pole_pair>& axis, component_basis basis, time_sign sign)
{
    cplx x0, y0;
    double spread = 0.0;
    for (std::size_t i = 0; i < axis.size(); ++i) {
        cplx et, ep, ex, ey;
        spherical_of(basis, sign, axis[i].phi, axis[i].right, axis[i].left, et, ep);
        axis_vector(axis[i].phi, et, ep, ex, ey);
        if (i == 0) {
            x0 = ex;
            y0 = ey;
        }
        spread = std::fmax(spread, std::abs(ex - x0) + std::abs(ey - y0));
    }
    return spread;
}

}  // namespace

void spherical_of(component_basis basis, time_sign sign, double phi, cplx a, cplx b,
                  cplx& e_theta, cplx& e_phi)
{
    cplx u = a, v = b;
    if (basis == component_basis::circular_spherical || basis == component_basis::circular_ludwig3)
        linear_of(sign, a, b, u, v);
    if (basis == component_basis::spherical || basis == component_basis::circular_spherical) {
        e_theta = u;
        e_phi = v;
        return;
    }
    double c, s;
    cos_sin_degrees(phi, c, s);
    e_theta = u * c + v * s;
    e_phi = -u * s + v * c;
}

component_basis circular_basis(const std::vector<pole_pair>& axis, time_sign sign)
{
    if (axis.size() < 2)
        return component_basis::circular_spherical;
    const double spherical = axis_spread(axis, component_basis::circular_spherical, sign);
    const double ludwig = axis_spread(axis, component_basis::circular_ludwig3, sign);
    return ludwig < spherical ? component_basis::circular_ludwig3
                              : component_basis::circular_spherical;
}
