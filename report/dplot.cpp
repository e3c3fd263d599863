#include "model/feedphase.h"

void feedphase::dplot(const char*) {}
