/*
 * Prints the message to stderr and flushes it; null texts become empty before reaching %s.
 */
#include <cstdio>

#include "os/message_box.h"

namespace orv::os {

void ShowMessageBox(void* /*parent*/, const char* text, const char* title) noexcept {
    std::fprintf(stderr, "%s: %s\n", title != nullptr ? title : "", text != nullptr ? text : "");
    std::fflush(stderr);
}

}  // namespace orv::os
