#pragma once

// True when both names lead to one existing file, however they are
// spelt: "./a", a link to a, and on Windows "A" for "a".
bool same_existing_file(const char* a, const char* b);
