#pragma once

#include <cstddef>
#include <vector>

// The legs that hold the feed: count round legs of diameter width, equally
// spaced in azimuth, the first at phi_deg from the feed's E-plane, each
// from a hub point in the focal plane at hub_radius from the axis to the
// dish surface at foot_radius. Lengths in wavelengths, like the dish's.
struct strut_setup {
    int count = 0;
    double width = 0;
    double foot_radius = 0;
    double hub_radius = 0;
    double phi_deg = 0;
};

// True when the dish point in the direction theta (radians from the axis,
// seen from the focus) and psi (radians from one leg's plane) lies in
// that leg's shadow: its ray from the focus to the dish (the
// spherical wave) or its reflected ray, parallel to the axis from the
// dish to infinity (the plane wave), meets the leg. The vertex is at the
// origin, the focus at focal on the axis.
bool in_leg_shadow(const strut_setup& s, double focal, double theta, double psi);

// The half-width in azimuth (radians) of one leg's shadow on the ring of
// the dish at theta: the largest psi with the point in the shadow, each
// wave's shadow taken as one arc about the leg's plane; 0 when the leg's
// plane itself is not shadowed there.
double leg_shadow_half_width(const strut_setup& s, double focal, double theta);

// What the legs' shadows take of each ring theta[i]: the shadowed azimuth
// (radians, the union of every leg's arc, 2 pi at most) in flat, and the
// integral of cos 2 phi over it, phi from the E-plane, in cos2, so that a
// co-polar field A cos^2 phi + B sin^2 phi loses
// (A + B) / 2 flat + (A - B) / 2 cos2 on that ring.
void strut_ring_shadow(const strut_setup& s, double focal, const double* theta, std::size_t m,
                       std::vector<double>& flat, std::vector<double>& cos2);
