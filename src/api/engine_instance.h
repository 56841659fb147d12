// The one EngineState the exported functions work on, and the barrier that keeps every
// exception inside the library.
#pragma once

#include <utility>

#include "engine/engine_state.h"
#include "engine/error.h"

namespace orv::api {

// Never fails, so exports that only store a setting need no barrier of their own.
EngineState& Engine() noexcept;

// Replaces the engine's state with a fresh one, as at load. For tests only.
void ResetEngineForTests();

// Runs f; a failure that escapes it records `failureText` and gives `nothing`.
template <class R, class F>
R Guarded(const char* failureText, R nothing, F&& f) noexcept {
    try {
        return std::forward<F>(f)();
    } catch (...) {
        try {
            SetLastError(Engine(), failureText);
        } catch (...) {}
        return nothing;
    }
}

template <class F>
void Guarded(const char* failureText, F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (...) {
        try {
            SetLastError(Engine(), failureText);
        } catch (...) {}
    }
}

}  // namespace orv::api
