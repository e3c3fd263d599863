#include "model/feedphase.h"

void feedphase::aplot(const char*, int) {}
