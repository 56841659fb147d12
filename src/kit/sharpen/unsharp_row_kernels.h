// The builds of one row of the unsharp mask's sharpening step: see unsharp_row_loops.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv::kit::unsharp_rows {

// source: the row; blurred: its blur, which the row's result replaces; gain: amount / 100;
// limit: the threshold below which a detail is left alone.
using RowFn = void (*)(const std::uint8_t* source, std::uint8_t* blurred, std::size_t values, float gain, float limit);
void UnsharpRowScalar(const std::uint8_t* source, std::uint8_t* blurred, std::size_t values, float gain, float limit);
void UnsharpRowAvx2(const std::uint8_t* source, std::uint8_t* blurred, std::size_t values, float gain, float limit);

}  // namespace orv::kit::unsharp_rows
