#include "model/feedphase.h"

void feedphase::phiplot(const char*) {}
void feedphase::print_phase_center(const char*, double, char) {}
