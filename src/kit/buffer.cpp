#include "kit/buffer.h"

#include <limits>

namespace orv::kit {

void* AllocateBytes(std::size_t count, std::size_t elementSize) {
    if (hooks::AllocationFailsNow()) throw std::bad_alloc();
    if (elementSize != 0 && count > std::numeric_limits<std::size_t>::max() / elementSize) throw std::bad_alloc();
    // Ask for at least one byte so that a zero-sized buffer is still a distinct block.
    void* p = std::calloc(count == 0 ? 1 : count, elementSize == 0 ? 1 : elementSize);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace orv::kit
