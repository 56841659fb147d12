// Typed, non-owning views of pixel memory: a plane of T with a row stride in elements, and an
// 8-bit image of 1, 3 or 4 bytes per pixel with a row stride in bytes. A negative stride walks
// a bottom-up buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv::kit {

template <class T>
struct PlaneView {
    T* data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // elements from one row to the next

    T* row(int y) const noexcept { return data + static_cast<std::ptrdiff_t>(y) * stride; }
    bool empty() const noexcept { return data == nullptr || width <= 0 || height <= 0; }
};

struct ImageView {
    std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;
    std::ptrdiff_t rowBytes = 0;

    std::uint8_t* row(int y) const noexcept { return data + static_cast<std::ptrdiff_t>(y) * rowBytes; }
    bool empty() const noexcept { return data == nullptr || width <= 0 || height <= 0; }
};

}  // namespace orv::kit
