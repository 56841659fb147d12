// After a failure, the library must still work: a new 64 x 64 image with a cleared layer holds
// what was cleared into it. Public interface only, for engine and host tests alike.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "orvcore.h"

namespace orv::test {

inline void ExpectAFreshImageWorks() {
    ORV_DeleteImage();
    ORV_CreateImage(nullptr, 64, 64, 16, 0);
    ASSERT_EQ(ORV_CreateLayer(1, 64, 64), 1);
    ORV_SetLayer(1);
    ORV_Clear(7, 8, 9, 255);
    std::vector<std::uint8_t> rgba(64 * 64 * 4);
    ORV_GetRGBA32(rgba.data(), 64 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        ASSERT_TRUE(rgba[i] == 7 && rgba[i + 1] == 8 && rgba[i + 2] == 9 && rgba[i + 3] == 255) << "pixel " << i / 4;
}

}  // namespace orv::test
