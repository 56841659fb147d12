#include "kit/buffer.h"

#include <limits>

#if defined(__linux__)
#  include <sys/mman.h>
#endif

namespace orv::kit {

namespace {

#if defined(__linux__)
// A large block comes straight from the system as untouched zero pages, and its first touch
// faults every page in. Asking for huge pages makes that one fault per 2 MiB instead of per
// 4 KiB, which for a whole-picture buffer is most of the cost of a fresh allocation. Only the
// 2 MiB-aligned middle of the block is advised, so nothing outside the block changes.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kAdviseFrom = std::size_t{4} << 20;

void AdviseHugePages(void* p, std::size_t bytes) {
    if (bytes < kAdviseFrom) return;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    // Advice only: a kernel without huge pages refuses it and nothing else changes.
    if (last > first) (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
#else
void AdviseHugePages(void*, std::size_t) {}
#endif
}  // namespace

void* AllocateBytes(std::size_t count, std::size_t elementSize) {
    if (hooks::AllocationFailsNow()) throw std::bad_alloc();
    if (elementSize != 0 && count > std::numeric_limits<std::size_t>::max() / elementSize) throw std::bad_alloc();
    // Ask for at least one byte so that a zero-sized buffer is still a distinct block.
    void* p = std::calloc(count == 0 ? 1 : count, elementSize == 0 ? 1 : elementSize);
    if (p == nullptr) throw std::bad_alloc();
    AdviseHugePages(p, count * elementSize);
    return p;
}

}  // namespace orv::kit
