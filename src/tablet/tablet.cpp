#include "tablet/tablet.h"

#include <cstring>

#include "os/screen.h"
#include "os/tablet_driver.h"

namespace orv {

namespace {

constexpr std::uint32_t kQuietErrorMode = 0x8001;
constexpr int kDiscardAll = 1000;
constexpr int kRampStart = 10;
constexpr int kRampStep = 25;
constexpr int kFullPressure = 100;

const TabletPacket* PacketAt(const TabletState& t, std::uint32_t index) noexcept {
    if (t.TabletContext == nullptr || index >= static_cast<std::uint32_t>(t.PacketCount)) return nullptr;
    return &t.PacketBuffer[index];
}

// a - b with the wrap-around of 32-bit arithmetic instead of an overflow.
int WrappingDifference(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

int PressurePercent(std::uint32_t pressure, float scale) noexcept {
    const double v = static_cast<double>(pressure) * static_cast<double>(scale);
    if (!(v >= 1.0)) return 1;  // 0, below 1, or not a number
    if (v >= kFullPressure) return kFullPressure;
    return static_cast<int>(v);
}

int InitTablet(TabletState& t, void* window) {
    t.TabletWindow = window;
    const std::uint32_t previousMode = os::SetLoaderErrorMode(kQuietErrorMode);
    OrvWinTabAxis axis{};
    int result = static_cast<int>(WTInfoA(t.binder, ORV_WTI_DEVICES, ORV_DVC_NPRESSURE, &axis));
    if (result != 0) {
        // The range as an unsigned difference; a range of 0 counts as 1, so that such a device
        // reads full pressure whenever it reports any.
        std::uint32_t range = static_cast<std::uint32_t>(axis.axMax) - static_cast<std::uint32_t>(axis.axMin);
        if (range == 0) range = 1;
        t.PressureScale = static_cast<float>(100.0 / static_cast<double>(range));

        OrvWinTabContext context{};
        WTInfoA(t.binder, ORV_WTI_DEFCONTEXT, 0, &context);
        std::memset(context.lcName, 0, sizeof context.lcName);
        std::memcpy(context.lcName, kTabletContextName, sizeof kTabletContextName);
        context.lcOptions = ORV_CXO_SYSTEM;
        context.lcPktData = ORV_PACKET_MASK_STATUS_XY_PRESSURE;
        context.lcPktMode = 0;
        context.lcMoveMask = ORV_PACKET_MASK_STATUS_XY_PRESSURE;
        context.lcBtnUpMask = context.lcBtnDnMask;
        const os::ScreenSize screen = os::PrimaryScreenSize();
        context.lcOutOrgX = 0;
        context.lcOutOrgY = 0;
        context.lcOutExtX = screen.width;
        context.lcOutExtY = -screen.height;

        t.TabletContext = WTOpenA(t.binder, window, &context, 1);
        if (t.TabletContext != nullptr) result = WTQueueSizeSet(t.binder, t.TabletContext, kTabletPacketCapacity);
    }
    os::SetLoaderErrorMode(previousMode & 0xFFFF);
    return result;
}

int SetTabletOrigin(TabletState& t) {
    if (t.TabletContext == nullptr) return 0;
    int x = 0, y = 0;
    const bool converted = os::ClientOriginOnScreen(t.TabletWindow, x, y);
    t.TabletOriginX = x;
    t.TabletOriginY = y;
    return converted ? 1 : 0;
}

int CloseTablet(TabletState& t) {
    if (t.TabletContext == nullptr) return 0;
    const int result = WTClose(t.binder, t.TabletContext);
    t.TabletContext = nullptr;
    return result;
}

int ResetTabletPressure(TabletState& t) {
    t.TabletPressure = kRampStart;
    if (t.TabletContext == nullptr) return 0;
    return WTPacketsGet(t.binder, t.TabletContext, kDiscardAll, nullptr);
}

int ReadTabletPackets(TabletState& t) {
    t.PacketCount = 0;
    if (t.TabletContext == nullptr) return 0;
    const int count = WTPacketsGet(t.binder, t.TabletContext, kTabletPacketCapacity, t.PacketBuffer.data());
    // A library that answers beyond what it was asked for cannot make the reads run past
    // the buffer.
    t.PacketCount = count < 0 ? 0 : count > kTabletPacketCapacity ? kTabletPacketCapacity : count;
    return t.PacketCount;
}

// Without a context: the stored pressure. A packet of the batch: its percentage, which is
// stored. No packet for the index: the stored pressure, then 25 more (at most 100) for the
// next call, so that strokes without tablet data taper in.
int ReadTabletPressure(TabletState& t, std::uint32_t index) noexcept {
    if (t.TabletContext == nullptr) return t.TabletPressure;
    if (const TabletPacket* p = PacketAt(t, index)) {
        t.TabletPressure = PressurePercent(p->pressure, t.PressureScale);
        return t.TabletPressure;
    }
    const int current = t.TabletPressure;
    t.TabletPressure = current >= kFullPressure - kRampStep ? kFullPressure : current + kRampStep;
    return current;
}

int IsPacketInvert(const TabletState& t, std::uint32_t index) noexcept {
    const TabletPacket* p = PacketAt(t, index);
    return p != nullptr && (p->status & ORV_TPS_INVERT) != 0 ? 1 : 0;
}

int PacketStatus(const TabletState& t, std::uint32_t index) noexcept {
    const TabletPacket* p = PacketAt(t, index);
    return p != nullptr ? static_cast<int>(p->status) : 0;
}

int ReadTabletX(const TabletState& t, std::uint32_t index) noexcept {
    const TabletPacket* p = PacketAt(t, index);
    return p != nullptr ? WrappingDifference(p->x, t.TabletOriginX) : 0;
}

int ReadTabletY(const TabletState& t, std::uint32_t index) noexcept {
    const TabletPacket* p = PacketAt(t, index);
    return p != nullptr ? WrappingDifference(p->y, t.TabletOriginY) : 0;
}

}  // namespace orv
