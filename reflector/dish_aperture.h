#pragma once

#include <complex>
#include <vector>

// The aperture field of a dish as sums over points: the integral of a
// field part over the aperture is the sum of its values times dA.
// Lengths in wavelengths, x in the plane of symmetry, y across it.
struct aperture_points {
    std::vector<double> x, y;
    std::vector<std::complex<double>> co, cross;  // E_co dA, E_cross dA
    double power = 0;     // integral of |E|^2 dA
    double diameter = 0;  // of the projected aperture
};

// A body-of-revolution aperture (a BOR1 feed in a prime-focus dish) as
// rings: E_co = C0(r) + C2(r) cos 2 phi, E_cross = C2(r) sin 2 phi, each
// ring's C0 and C2 times its r dr.
struct aperture_rings {
    std::vector<double> r;
    std::vector<std::complex<double>> c0, c2;
    double power = 0;
    double diameter = 0;
};
