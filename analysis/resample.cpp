#include "model/feedphase.h"

void feedphase::amp_interpolate() {}
void feedphase::phi_interpolate() {}
void feedphase::average_power_to_voltage() {}
