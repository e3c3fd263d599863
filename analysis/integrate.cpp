#include "model/feedphase.h"

void feedphase::integrate_pattern() {}
void feedphase::integrate_one(double, int, double) {}
