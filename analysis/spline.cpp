#include "analysis/spline.h"

void Spline(const double*, const double*, int, double*) {}

void Splint(const double*, const double*, const double*, int, double, double& y) { y = 0.0; }
