/*
 * Passes the whole 2 MiB blocks inside a buffer to madvise, and does nothing for a buffer that
 * holds none.
 */
#include "farfield/huge_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void prefer_huge_pages(void* p, std::size_t n)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t huge = std::uintptr_t{1} << 21;
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(p);
    if (n < huge || begin > UINTPTR_MAX - n)
        return;
    // Rounds inward, so no memory outside the buffer is advised: 3 to 7 MiB becomes 4 to 6 MiB.
    const std::uintptr_t first = (begin + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = (begin + n) & ~(huge - 1);
    if (first < last)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)p;
    (void)n;
#endif
}
