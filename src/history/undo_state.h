// The undo history: the back buffer, 500 entries with the layer each belongs to, and the
// level and memory budgets.
#pragma once

#include <array>
#include <cstdint>

#include "kit/buffer.h"

namespace orv {

inline constexpr int kUndoEntries = 500;

struct Rect {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;  // corners inclusive
};

struct UndoEntry {
    kit::Buffer<std::uint16_t> Pixels;  // packed RGBA64 rows of the rectangle's width
    kit::Buffer<std::uint16_t> Mask;    // packed mask rows
    std::uint8_t MaskFlag = 0;
    Rect Area;
};

struct UndoBackBuffer {
    kit::Buffer<std::uint16_t> Pixels;  // image-sized RGBA64, rows of RowLength
    kit::Buffer<std::uint16_t> Mask;    // image-sized mask copy, rows of ImageWidth
};

struct UndoState {
    UndoBackBuffer BackBuffer;
    std::array<UndoEntry, kUndoEntries> UndoTable;
    std::array<int, kUndoEntries> EntryLayer{};
    int UndoPosition = 0;
    int UndoLevels = 0;
    int UndoLimitKB = 0;
    std::uint8_t UndoAutoLimit = 0;
    int UndoMemoryKB = 0;
    Rect DirtyRect;
};

}  // namespace orv
