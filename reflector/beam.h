#pragma once

#include <complex>
#include <optional>
#include <vector>

#include "reflector/dish_aperture.h"

// The dish's secondary pattern: the far field of its aperture field with
// the obliquity factor (1 + cos theta) / 2, in the planes phi = 0, 45 and
// 90 degrees, co- and cross-polar, against the angle off the parent axis
// (negative angles lie at phi + 180).
constexpr int beam_planes = 3;
extern const double beam_plane_phi[beam_planes];

struct beam_cuts {
    std::vector<double> angle;  // degrees, rising, evenly spaced in sin(angle)
    std::vector<std::complex<double>> co[beam_planes], cross[beam_planes];
    double diameter = 0;
};

// How far the cuts go: 10 beamwidths (taken as 12 lambda / D) or 30
// degrees, whichever is smaller; the sampling, in sin(angle).
double beam_reach(double diameter);
double beam_step(double diameter);


struct plane_figures {
    std::optional<double> hpbw;        // degrees
    std::optional<double> first_null;  // degrees off the peak, the mean of both sides
    std::optional<double> side_lobe;   // dB below the peak, the higher of both sides
};

struct beam_figures {
    plane_figures e_plane;  // phi = 0
    plane_figures h_plane;  // phi = 90
    double peak_angle_h = 0;  // degrees: the co-polar peak in phi = 90 (the squint)
    std::optional<double> cross_peak_db;  // against the co-polar peak, all planes
    double cross_peak_angle = 0;
    double cross_peak_phi = 0;
    std::optional<double> cross_h_db;  // the same in phi = 90 alone
    std::optional<double> beam_efficiency;
};

struct dish_beam {
    beam_cuts cuts;
    beam_figures figures;
};

// The beam by direct two-dimensional integration over the points. The
// beam efficiency is the fraction of the aperture's power whose
// plane-wave spectrum lies within the first null (the mean of the E- and
// H-plane nulls) about the axis; the co-polar peak across the symmetry is
// refined by parabolas through evaluations close to it.
dish_beam point_beam(const aperture_points& a);

// The same by the Hankel transforms (J0, J2) of the rings.
dish_beam ring_beam(const aperture_rings& a);

// 20 log10 of the field against the peak, level_floor where it is zero or
// 200 dB down.
double beam_db(std::complex<double> v, double peak);

// The largest |co| of the cuts.
double co_peak(const beam_cuts& c);
