// A fresh engine for each test, driven through the exported functions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "api/engine_instance.h"
#include "kit/buffer.h"
#include "orvcore.h"

namespace orv::test {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        api::ResetEngineForTests();
        kit::FailAllocationAfter(0);
    }
    void TearDown() override {
        kit::FailAllocationAfter(0);
        api::ResetEngineForTests();
    }

    EngineState& state() { return api::Engine(); }

    // An image with one current, cleared layer.
    void MakeImage(int width, int height, int layer = 1, int toolSize = 16) {
        ORV_CreateImage(nullptr, width, height, toolSize, 0);
        ASSERT_EQ(ORV_CreateLayer(layer, width, height), 1);
        ORV_SetLayerOptions(layer, 1, 0, 100, "Normal");
        ORV_SetLayer(layer);
    }

    // The image area of a layer as RGBA64 values.
    std::vector<std::uint16_t> Pixels64(int layer) {
        std::vector<std::uint16_t> v(state().ImagePixels() * 4);
        ORV_GetRGBA64Layer(reinterpret_cast<std::uint8_t*>(v.data()), state().ImageWidth * 8, layer);
        return v;
    }

    std::vector<std::uint16_t> Mask() {
        const auto& m = state().mask.MaskPlane;
        return std::vector<std::uint16_t>(m.data(), m.data() + state().ImagePixels());
    }
};

}  // namespace orv::test
