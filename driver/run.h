#pragma once

// The whole console run: file names from the command line or the console,
// both patterns read and analysed, then one report per menu answer until
// "Q". Returns the exit status.
int talveros_run(int argc, char** argv);
