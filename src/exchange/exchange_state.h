// The staging picture that file reading, paste, capture and scanning fill, the open
// animation, the chosen scanner and the pictures waiting for the PDF writer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// The scanner ORV_TwainSelectSource chose; empty until then (scanning takes the preferred one).
struct ScannerState {
    std::string Source;
};

// The picture files added for the next PDF, in order.
struct PdfState {
    std::vector<std::string> Images;
};

}  // namespace orv
