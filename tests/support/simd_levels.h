// Every kernel test runs its body once per SIMD level this build has kernels for, lowest
// first, with the kernels held at that level: the scalar build and every vector build run on
// any machine, whatever its own level. A level this processor does not run is skipped, and
// the test says so.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "kit/simd/level.h"
#include "kit/test_hooks.h"

namespace orv::test {

// Holds the kernels at one level while it lives, then restores the level before it.
class ScopedSimdLevel {
  public:
    explicit ScopedSimdLevel(simd::Level level)
        : previous_(simd::ActiveLevel()), held_(kit::SetSimdLevelForTests(level)) {}
    ~ScopedSimdLevel() { kit::SetSimdLevelForTests(previous_); }
    ScopedSimdLevel(const ScopedSimdLevel&) = delete;
    ScopedSimdLevel& operator=(const ScopedSimdLevel&) = delete;

    // False when the processor does not run the level, which is then not held.
    bool held() const { return held_; }

  private:
    simd::Level previous_;
    bool held_;
};

// The levels this build has kernels for: scalar, then the x86 levels or NEON.
inline std::vector<simd::Level> BuiltLevels() {
    std::vector<simd::Level> levels{simd::Level::Scalar};
    if (ORV_SIMD_BUILDS_X86) levels.insert(levels.end(), {simd::Level::Sse2, simd::Level::Sse41, simd::Level::Avx2});
    if (ORV_SIMD_BUILDS_NEON) levels.push_back(simd::Level::Neon);
    return levels;
}

// Calls body(level) at every built level this processor runs, under a trace that names it;
// stops at the first level that fails fatally.
template <class Body>
void ForEachSimdLevel(Body&& body) {
    for (simd::Level level : BuiltLevels()) {
        const ScopedSimdLevel hold(level);
        if (!hold.held()) {
            std::cout << "[   NOTE   ] SIMD level " << simd::LevelName(level)
                      << " not tested: this processor does not run it\n";
            continue;
        }
        SCOPED_TRACE(std::string("SIMD level ") + simd::LevelName(level));
        body(level);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace orv::test
