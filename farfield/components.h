#pragma once

#include <complex>
#include <vector>

#include "farfield/far_field.h"

// The pairs of field components solvers write.
enum class component_basis {
    spherical,           // E_theta, E_phi
    ludwig3,             // E_x = E_theta cos phi - E_phi sin phi, E_y = E_theta sin phi + E_phi cos phi
    circular_spherical,  // right, left of E_theta, E_phi
    circular_ludwig3,    // right, left of E_x, E_y
};

// E_theta and E_phi at phi (degrees) of the pair a, b in the basis. The
// circular pair is right, left in the IEEE sense as radiated under the
// time factor sign: under e^{+jwt} right = (u + j v) / sqrt 2 and left =
// (u - j v) / sqrt 2 of the linear pair u, v; under e^{-jwt} j is -j.
void spherical_of(component_basis basis, time_sign sign, double phi, std::complex<double> a,
                  std::complex<double> b, std::complex<double>& e_theta,
                  std::complex<double>& e_phi);

// A circular pair on the axis at phi (degrees).
struct pole_pair {
    double phi;
    std::complex<double> right, left;
};

// Which basis circular pairs written on the axis at several phi are in:
// the one in which they make one vector there. Spherical when the axis is
// not written, or written at one phi only, or both serve.
component_basis circular_basis(const std::vector<pole_pair>& axis, time_sign sign);
