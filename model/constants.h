#pragma once

// Program-wide constants. crad and pi hold exactly these decimal values:
// every printed digit depends on them.
constexpr int max_ang = 181;     // samples of the 0..180 degree grid
constexpr int shiftsteps = 100;  // steps of the axial-displacement sweep
constexpr int LINESIZE = 81;     // a text line: 80 characters and the zero
constexpr char nl = '\n';
constexpr double crad = 57.29577951;  // degrees per radian
constexpr double pi = 3.1415927;
