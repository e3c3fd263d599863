#include "model/feedphase.h"

void feedphase::PSfileheader(const char*) {}
void feedphase::PSfile_end(const char*) {}
