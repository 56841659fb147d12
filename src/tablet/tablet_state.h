// Pen tablet state: the open context and the last batch of packets.
#pragma once

#include <array>
#include <cstdint>

namespace orv {

struct TabletPacket {
    std::uint32_t status = 0;  // bit 0x10: the eraser end is in use
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t pressure = 0;
};

inline constexpr int kTabletPacketCapacity = 256;

struct TabletState {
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
