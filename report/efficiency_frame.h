#pragma once

#include <ostream>

// The two efficiency graphs share their frame and their efficiency scales.

// The frame, ewidth by eheight mm and 2 points wide, then the axis font.
void efficiency_frame(std::ostream& out, float ewidth, float eheight);

// The efficiency grid every 10 % with its labels, and the dB ticks on the
// right edge.
void efficiency_scales(std::ostream& out, float ewidth, float eheight);
