#pragma once

#include <optional>

// An offset dish: the part of a parent paraboloid whose projection on the
// plane normal to the parent's axis is a circle. Lengths in one unit.
struct offset_dish {
    double focal;      // of the parent paraboloid
    double dish;       // diameter of the projected aperture, the rim's minor axis
    double clearance;  // from the parent axis to the projected aperture's near edge
};

// What a builder needs of it. Angles in degrees, from the focus, measured
// from the parent axis toward the vertex; lengths in the dish's unit.
struct offset_geometry {
    double theta_lower;  // to the near edge of the rim
    double theta_upper;  // to the far edge
    double half_angle;   // of the circular cone the rim lies on
    double cone_axis;    // the cone's axis
    double centre;       // to the aperture's centre: twice alpha
    double alpha;        // tilt of the rim plane
    double parent_f_over_d;      // f over 2 (H + D), the parent that holds the dish
    double equivalent_f_over_d;  // of the cone, 1 / (4 tan(half_angle / 2))
    double near_distance;        // focus to the near edge
    double far_distance;         // focus to the far edge
    double major_axis;           // of the rim
    double feed_tilt;            // the feed axis used
};

// The dish of a ruler's measurement of the rim: its minor and major axes
// and the largest depth perpendicular to the rim plane. feed_error unless
// 0 < width <= length and depth > 0.
offset_dish measured_dish(double width, double length, double depth);

// The geometry, the feed along the cone's axis unless tilt (degrees) is
// given. feed_error for a focal length or diameter that is not positive, a
// clearance below -D/2 (the mirror image of clearance -H-D) or a tilt
// outside 0..180 degrees.
offset_geometry geometry_of(const offset_dish& d, std::optional<double> tilt);
