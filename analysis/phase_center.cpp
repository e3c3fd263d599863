#include "model/feedphase.h"

void feedphase::find_phase_center() {}
void feedphase::move_focus(double) {}
