// Pen tablet state: the tablet library's binding, the open context and the last batch of
// packets.
#pragma once

#include <array>
#include <cstdint>

#include "tablet/wintab_binder.h"

namespace orv {

// One packet as the tablet library writes it for the packet mask 0x582.
struct TabletPacket {
    std::uint32_t status = 0;    // bit 0x10: the eraser end is in use
    std::int32_t x = 0;          // screen pixels
    std::int32_t y = 0;          // screen pixels, growing downwards
    std::uint32_t pressure = 0;  // the device's units
};
static_assert(sizeof(TabletPacket) == sizeof(OrvWinTabPacket), "the library writes WinTab's 16-byte packets");

inline constexpr int kTabletPacketCapacity = 256;

struct TabletState {
    WinTabBinder binder;
    void* TabletContext = nullptr;
    void* TabletWindow = nullptr;
    int TabletOriginX = 0;
    int TabletOriginY = 0;
    float PressureScale = 0.0f;
    int TabletPressure = 100;
    std::array<TabletPacket, kTabletPacketCapacity> PacketBuffer{};
    int PacketCount = 0;
};

}  // namespace orv
