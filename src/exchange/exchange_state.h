// The staging picture that file reading, paste, capture and scanning fill, and the open
// animation.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/buffer.h"

namespace orv {

struct StagingImage {
    int width = 0;
    int height = 0;
    kit::Buffer<std::uint8_t> pixels;  // RGBA32, rows of width * 4
};

// The movie being written; its writer lives with the animation code.
struct AviWriter;

struct AnimationState {
    std::unique_ptr<AviWriter, void (*)(AviWriter*)> Writer{nullptr, nullptr};
};

}  // namespace orv
