// Tablet input: a context for the host's window, batches of packets, and each packet's
// position, pressure and status.
#pragma once

#include <cstdint>

#include "tablet/tablet_state.h"

namespace orv {

inline constexpr char kTabletContextName[] = "orvcore tablet context";

// Opens a context for window. 0 when the pressure axis cannot be read or the queue cannot be
// set to 256 packets; otherwise non-zero, also when no context opened.
int InitTablet(TabletState& t, void* window);
// With a context, takes the client origin of TabletWindow on screen; non-zero when set.
int SetTabletOrigin(TabletState& t);
// Closes the context: WTClose's answer, 0 without one.
int CloseTablet(TabletState& t);
// Starts a stroke: pressure back to 10 and the queue emptied; the packets discarded.
int ResetTabletPressure(TabletState& t);
// Takes the next batch of up to 256 packets; PacketCount.
int ReadTabletPackets(TabletState& t);

// Per packet of the last batch; an index not below PacketCount, or no context, gives 0,
// except for the pressure (see tablet.cpp).
int ReadTabletPressure(TabletState& t, std::uint32_t index) noexcept;
int IsPacketInvert(const TabletState& t, std::uint32_t index) noexcept;
int PacketStatus(const TabletState& t, std::uint32_t index) noexcept;
int ReadTabletX(const TabletState& t, std::uint32_t index) noexcept;
int ReadTabletY(const TabletState& t, std::uint32_t index) noexcept;

// Pressure percent of a raw pressure: trunc(pressure x scale), within 1..100.
int PressurePercent(std::uint32_t pressure, float scale) noexcept;

}  // namespace orv
