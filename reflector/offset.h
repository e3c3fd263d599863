#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <vector>

#include "farfield/far_field.h"
#include "reflector/dish_aperture.h"
#include "reflector/efficiency.h"
#include "reflector/offset_geometry.h"

// The feed's polarisation in its own frame: x in the dish's plane of
// symmetry, y across it, or circular of either sense about its axis.
enum class feed_sense { x, y, right, left };

// The sphere of a two-cut (BOR1) feed, E-plane in the plane of symmetry,
// every phi_step degrees, linear (x) or circular of that sense.
far_field two_cut_sphere(const feed_fields& f, feed_sense sense, double phi_step);

// A feed's field reflected by an offset dish (geometric optics at the
// paraboloid), at the points of an integration over the rim's cone. The
// feed's angles step as the feed grid's.
struct offset_aperture {
    std::vector<double> x, y;  // aperture plane, wavelengths
    std::vector<double> u;     // 1 - cos of the angle off the feed's axis
    std::vector<double> w;     // solid angle of the point
    std::vector<double> rho;   // focus to the reflection point, wavelengths
    // rho E_ap at the point: the reflected feed field's co- and cross-polar
    // parts (x and y, or the aperture's circular parts).
    std::vector<std::complex<double>> co, cross;
    double cone_power = 0;   // of the feed inside the cone
    double total_power = 0;  // of the whole feed
    double area = 0;         // pi D^2 / 4, square wavelengths
    double diameter = 0;
    double focal = 0;  // of the parent, wavelengths
    // co rho w gathered onto the feed grid's angles off its axis, for the
    // search of the feed position.
    std::vector<std::complex<double>> rings;
    std::vector<double> ring_u;
};

// The reflected field of the feed's sample (E_theta, E_phi on the grid
// of far_field, theta evenly spaced over 0..180 degrees, phi evenly over
// 0..360) in the dish (lengths in wavelengths) seen as geometry g, the
// cone open from shadow degrees off its axis (the feed's blockage).
// feed_error for a grid it cannot take or a field of no power.
offset_aperture reflect_feed(const far_field& feed, std::size_t sample, const offset_dish& dish,
                             const offset_geometry& g, feed_sense sense, double shadow = 0);

struct offset_row {
    double spillover, polarization, taper, phase, aperture;
    double phase_center;  // wavelengths along the feed axis, positive toward the dish
};

// The best position along the feed axis, the search reaching as far as
// search_reach of the parent's focal length.
double offset_best_position(const offset_aperture& a);

// The row's efficiencies with the phase taken about z, split point by
// point in the aperture. feed_error where the phase about z turns faster
// than the grid resolves or the aperture efficiency is zero.
offset_row offset_row_at(const offset_aperture& a, double z);

// Aperture efficiency at each position z, from the rings (exact where the
// feed points along the cone's axis).
std::vector<double> offset_aperture_against_position(const offset_aperture& a,
                                                     const std::vector<double>& z);

// The aperture as points with the phase about z.
aperture_points offset_points(const offset_aperture& a, double z);
