#pragma once

#include <ostream>

// Pieces that several plots draw alike.

// The frame, width by height mm and 2 points wide, inside a gsave that the
// caller closes, then the axis font.
void plot_frame(std::ostream& out, float width, float height);

// The efficiency grid every 10 % with its labels, and the dB ticks on the
// right edge, of both efficiency graphs.
void efficiency_scales(std::ostream& out, float ewidth, float eheight);

// One point of a curve that is drawn from its first drawable point through
// every drawable point, the first one included; others are left out.
void curve_through(std::ostream& out, double x, double y, bool& started);
