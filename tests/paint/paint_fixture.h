// A painting fixture: an image with a current layer and a plain round tool.
#pragma once

#include <cstdint>
#include <vector>

#include "support/engine_fixture.h"

namespace orv::test {

// Gives tests short calls for building a tool and direct access to engine memory. Create the image
// before the tool, because without one SetTool has no tip buffers to build into. The pixel helpers
// do no bounds checks, so callers must stay inside the image.
class PaintTest : public EngineTest {
  protected:
    // A hard disc of `size`, full opacity, every grit value passing, mode 32.
    void MakeTool(int size, int softness = 0, float tipStrength = 1.0f) {
        // The size has to be set before SetTool, which builds the tip from it.
        ORV_SetSize(size);
        SetTool(tipStrength, 0, 0, 0, softness);
        ORV_SetAlpha(100);
        ORV_SetDensity(256);
    }
    void SetTool(float tipStrength, int gritSize, int gritCoverage, int gritFill, int softness, int colorVary = 0,
                 int drawingLength = 0, int blendStrength = 0, int primary = 0, int remix = 0, int invert = 0) {
        // The invert flag follows a fixed 0 here, so from that point the engine's argument order
        // differs from the helper's.
        ORV_SetTool(tipStrength, gritSize, gritCoverage, gritFill, softness, colorVary, drawingLength, blendStrength,
                    primary, remix, 0, invert, 0, "", "", 0);
    }

    // Points at the first of four channels. In an image 16 wide, (8, 6) starts at (6 * 16 + 8) * 4
    // = 416. The stride is the image width, so the layer must be as wide as the image.
    std::uint16_t* Pixel(int layer, int x, int y) {
        return state().layers.Layers[static_cast<std::size_t>(layer)].Pixels.data() +
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(state().ImageWidth) + static_cast<std::size_t>(x)) *
            4;
    }
    // Usable only while a paint layer plane exists; deleting the paint layer ends the pointer's
    // life.
    std::uint16_t* PaintPixel(int x, int y) {
        return state().PaintLayer.Pixels.data() +
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(state().ImageWidth) + static_cast<std::size_t>(x)) *
            4;
    }
    void Fill(int layer, std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t a) {
        for (int y = 0; y < state().ImageHeight; ++y)
            for (int x = 0; x < state().ImageWidth; ++x) {
                std::uint16_t* p = Pixel(layer, x, y);
                p[0] = r, p[1] = g, p[2] = b, p[3] = a;
            }
    }
    std::vector<std::uint16_t> Channel(int layer, int channel) {
        std::vector<std::uint16_t> v;
        for (int y = 0; y < state().ImageHeight; ++y)
            for (int x = 0; x < state().ImageWidth; ++x) v.push_back(Pixel(layer, x, y)[channel]);
        return v;
    }
    // Rows are ToolBufferSize long, not the tool's size, so positions beyond a small tip can be
    // read as well.
    std::uint16_t Tip(int x, int y) {
        return state().tip.TipPlane[static_cast<std::size_t>(y) * static_cast<std::size_t>(state().ToolBufferSize) +
                                    static_cast<std::size_t>(x)];
    }
    std::uint64_t Checksum(int layer) {
        std::uint64_t h = 1469598103934665603ull;
        // Multiplying after each xor makes the result depend on the order of the values; unsigned
        // overflow simply wraps modulo 2^64.
        for (std::uint16_t v : Pixels64(layer)) h = (h ^ v) * 1099511628211ull;
        return h;
    }
};

}  // namespace orv::test
