#include "driver/run.h"

int main(int argc, char** argv) { return talveros_run(argc, argv); }
