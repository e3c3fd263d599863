#include "model/feedphase.h"

void feedphase::eplot(const char*) {}
