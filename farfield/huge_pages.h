#pragma once

#include <cstddef>

// Asks that the whole 2 MiB pages within [p, p + n), memory not yet
// touched, come as huge pages where the system gives them on request: a
// large buffer then takes a few page faults, not one per 4 KiB. Advice
// only; nothing where the system has none.
void prefer_huge_pages(void* p, std::size_t n);
