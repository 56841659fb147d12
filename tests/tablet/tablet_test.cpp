// The tablet subsystem against the test tablet library: binding, the context it opens, the
// batches it reads, and the pressure, position and status of each packet.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "os/screen.h"
#include "os/tablet_driver.h"
#include "support/scratch_dir.h"
#include "tablet/tablet.h"
#include "tablet_library.h"
#include "test_wintab.h"

namespace orv {
namespace {

// A tablet state over the test library, scripted by the test.
class TabletTest : public ::testing::Test {
  protected:
    // Points the engine at `library` (a path, possibly missing) and gives the script.
    void Use(const std::string& library, const std::string& script) {
        // Calling emplace destroys the old scope before it builds the new one. On Windows that
        // order matters: the old destructor clears the DLL search path, so running it last would
        // undo the folder just set.
        library_.emplace(library);
        script_.emplace("ORV_TEST_TABLET_SCRIPT", dir_.Write("script.txt", script));
    }
    // Rewrites the file that Use has already named in the environment. The next WTInfoA or WTOpenA
    // picks up the change, while a context already open keeps the script it copied when it opened.
    void Script(const std::string& script) { dir_.Write("script.txt", script); }

    // Opens a context over the whole test library with the script.
    void Open(const std::string& script) {
        Use(ORV_TEST_WINTAB_WHOLE, script);
        ASSERT_NE(InitTablet(t, &window_), 0);
        ASSERT_NE(t.TabletContext, nullptr);
    }

    // The reference is to the library's own record, so it also shows calls made after it was
    // taken. When the library is not loaded, the test is marked failed and an all-zero record
    // stands in, so callers need no null check.
    static const TestWinTabReport& Report() {
        const TestWinTabReport* report = test::LoadedTestLibraryReport(ORV_TEST_WINTAB_WHOLE);
        if (report == nullptr) {
            ADD_FAILURE() << "the engine has not loaded the test library";
            static const TestWinTabReport kNone{};
            return kNone;
        }
        return *report;
    }

    // The pressure handed out for packet `index`, `count` times.
    std::vector<int> Pressures(std::uint32_t index, int count) {
        // A read past the batch can advance the ramp, so the answers are collected one call at a
        // time, in call order.
        std::vector<int> v;
        for (int i = 0; i < count; ++i) v.push_back(ReadTabletPressure(t, index));
        return v;
    }

    // Members are destroyed in reverse order, so the folder holding the script outlives the
    // setting that points into it.
    test::ScratchDir dir_;
    std::optional<test::ScopedTabletLibrary> library_;
    std::optional<test::ScopedEnv> script_;
    // Only its address is used, as an opaque window handle.
    int window_ = 0;
    TabletState t;
};

TEST_F(TabletTest, PressureIsScaledInSinglePrecisionAndHeldWithinOneToHundred) {
    struct Case {
        int axisMin, axisMax;
        std::uint32_t pressure;
        int percent;
    };
    // The percentage is pressure times 100/range with the fraction dropped, then held within
    // 1..100. For example, 511 on a range of 1023 gives 49.95, so 49. On the axis 100..1123,
    // pressure 100 gives 9.77, so 9; subtracting the minimum first would give 0, held at 1.
    const Case cases[] = {
        {0, 1023, 1023, 100},
        {0, 1023, 511, 49},
        {0, 511, 511, 99},  // single precision: 99
        {0, 1023, 0, 1},
        {0, 1023, 1, 1},
        {0, 1023, 5000, 100},  // beyond the axis
        {100, 1123, 100, 9},   // the minimum is not subtracted
        {7, 7, 0, 1},
        {7, 7, 3, 100},            // a zero range counts as 1
        {0, -1, 4000000000u, 93},  // the range taken as unsigned: 2^32 - 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axisMin << ".." << c.axisMax << " pressure " << c.pressure);
        TabletState fresh;
        Use(ORV_TEST_WINTAB_WHOLE,
            "axis " + std::to_string(c.axisMin) + " " + std::to_string(c.axisMax) + "\npacket 0 0 0 " +
                std::to_string(c.pressure) + "\n");
        ASSERT_NE(InitTablet(fresh, nullptr), 0);
        ASSERT_EQ(ReadTabletPackets(fresh), 1);
        EXPECT_EQ(ReadTabletPressure(fresh, 0), c.percent);
        EXPECT_EQ(fresh.TabletPressure, c.percent);
        CloseTablet(fresh);
    }
    TabletState scaled;
    Use(ORV_TEST_WINTAB_WHOLE, "axis 0 511\n");
    InitTablet(scaled, nullptr);
    // An exact comparison: the quotient is formed in double and then rounded to float. That
    // rounding is why a full 511 reads as 99 in the table above.
    EXPECT_EQ(scaled.PressureScale, static_cast<float>(100.0 / 511));
    CloseTablet(scaled);
}

TEST_F(TabletTest, PressureRampsUpForPacketsTheBatchDoesNotHold) {
    // The leading event closes a batch with no packets in it. ResetTabletPressure discards what is
    // waiting, so without that empty batch it would swallow the packet the next line reads.
    Open("axis 0 1023\nevent\npacket 0 5 5 409\n");
    EXPECT_EQ(ResetTabletPressure(t), 0) << "the first batch is empty";
    EXPECT_EQ(ReadTabletPackets(t), 1);
    EXPECT_EQ(ReadTabletPressure(t, 0), 39);
    // Each read past the batch hands out the current value and then raises it by 25: the packet's
    // 39, then 64, then 89.
    EXPECT_EQ(Pressures(1, 3), (std::vector<int>{39, 64, 89})) << "the ramp starts from the last packet's";
    ResetTabletPressure(t);
    // The reset drops the ramp to 10. After 85 the next step would be 110, which is held at 100.
    EXPECT_EQ(Pressures(1, 6), (std::vector<int>{10, 35, 60, 85, 100, 100}));
    // The index equal to the count reads as no packet.
    EXPECT_EQ(ReadTabletX(t, 1), 0);
    EXPECT_EQ(ReadTabletY(t, 1), 0);
    EXPECT_EQ(PacketStatus(t, 1), 0);
    EXPECT_EQ(IsPacketInvert(t, 1), 0);
}

TEST_F(TabletTest, WithoutAContextEveryReadAnswersZeroAndPressureNeverRamps) {
    // InitTablet is not called here, so no context exists and the scripted packet must never show
    // up in the answers.
    Use(ORV_TEST_WINTAB_WHOLE, "axis 0 1023\npacket 16 5 5 1023\n");
    EXPECT_EQ(Pressures(0, 2), (std::vector<int>{100, 100})) << "100 at load";
    EXPECT_EQ(ResetTabletPressure(t), 0);
    EXPECT_EQ(Pressures(0, 3), (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(ReadTabletPackets(t), 0);
    EXPECT_EQ(SetTabletOrigin(t), 0);
    EXPECT_EQ(CloseTablet(t), 0);
    // The bitwise OR is zero only if all four answers are zero.
    EXPECT_EQ(ReadTabletX(t, 0) | ReadTabletY(t, 0) | PacketStatus(t, 0) | IsPacketInvert(t, 0), 0);
}

TEST_F(TabletTest, PositionsAreRelativeToTheOriginAndTheEraserEndIsInverted) {
    // With no event line, the three packets arrive as one batch. Statuses 16 and 17 both carry the
    // bit that marks the eraser end.
    Open("axis 0 1023\npacket 0 500 300 1023\npacket 16 -20 7 10\npacket 17 " + std::to_string(INT_MIN) + " 0 0\n");
#if defined(_WIN32)
    EXPECT_EQ(SetTabletOrigin(t), 0) << "ClientToScreen refuses a handle that is no window";
#else
    ASSERT_EQ(SetTabletOrigin(t), 1);
#endif
    EXPECT_EQ(t.TabletOriginX, 0) << "a Linux client origin is the screen's; a refused one stays (0, 0)";
    EXPECT_EQ(t.TabletOriginY, 0);
    ASSERT_EQ(ReadTabletPackets(t), 3);
    // The origin changes after the batch was read and still counts, so it is subtracted when a
    // position is asked for, not when packets arrive: 500 - 100 = 400 and 300 - 50 = 250.
    t.TabletOriginX = 100;
    t.TabletOriginY = 50;
    EXPECT_EQ(ReadTabletX(t, 0), 400);
    EXPECT_EQ(ReadTabletY(t, 0), 250);
    EXPECT_EQ(ReadTabletX(t, 1), -120);
    // INT_MIN - 100 lies below the int range; wrapped modulo 2^32 it becomes INT_MAX - 99.
    EXPECT_EQ(ReadTabletX(t, 2), INT_MAX - 99) << "wraps instead of overflowing";
    EXPECT_EQ(IsPacketInvert(t, 0), 0);
    EXPECT_EQ(PacketStatus(t, 0), 0);
    EXPECT_EQ(IsPacketInvert(t, 1), 1);
    EXPECT_EQ(PacketStatus(t, 1), 16);
    EXPECT_EQ(IsPacketInvert(t, 2), 1);
    EXPECT_EQ(PacketStatus(t, 2), 17);
}

TEST_F(TabletTest, TheContextAsksForStatusPositionAndPressureOverTheScreen) {
    Open("axis 0 1023\n");
    const TestWinTabReport& r = Report();
    const os::ScreenSize screen = os::PrimaryScreenSize();
    EXPECT_EQ(r.window, &window_);
    EXPECT_EQ(r.enable, 1);
    EXPECT_STREQ(r.context.lcName, "orvcore tablet context");
    EXPECT_EQ(r.context.lcOptions, 1u);
    // The library's default record offers 0xFFFF here, so this value shows that the engine
    // replaced it.
    EXPECT_EQ(r.context.lcPktData, 0x582u);
    EXPECT_EQ(r.context.lcPktMode, 0u);
    EXPECT_EQ(r.context.lcMoveMask, 0x582u);
    EXPECT_EQ(r.context.lcBtnDnMask, 5u);
    // The defaults differ, 5 for down and 3 for up, so a 5 here can only come from the engine's
    // change.
    EXPECT_EQ(r.context.lcBtnUpMask, 5u) << "the up mask follows the down mask";
    EXPECT_EQ(r.context.lcOutOrgX, 0);
    EXPECT_EQ(r.context.lcOutOrgY, 0);
    EXPECT_EQ(r.context.lcOutExtX, screen.width);
    EXPECT_EQ(r.context.lcOutExtY, -screen.height) << "y grows downwards";
    EXPECT_EQ(r.context.lcInExtX, 10000) << "the other fields keep the defaults";
    EXPECT_EQ(r.context.lcSysMode, 1);
    EXPECT_EQ(r.queueSize, 256);
    ReadTabletPackets(t);
    EXPECT_EQ(r.lastMaxPackets, 256);
    EXPECT_EQ(r.lastBufferWasNull, 0);
    // The reset asks for packets with a null buffer, which makes the library drop them instead of
    // copying them.
    ResetTabletPressure(t);
    EXPECT_EQ(r.lastMaxPackets, 1000);
    EXPECT_EQ(r.lastBufferWasNull, 1);
    // Copied because r is live: CloseTablet raises the very counter being compared.
    const int closes = r.closes;
    EXPECT_EQ(CloseTablet(t), 1);
    EXPECT_EQ(r.closes, closes + 1);
    EXPECT_EQ(t.TabletContext, nullptr);
    EXPECT_EQ(CloseTablet(t), 0);
}

TEST_F(TabletTest, BatchesAreReadAtMost256AtATime) {
    // Packet i of the stroke lies at (i, 2i), so each coordinate tells which packet was read.
    Open("axis 0 1023\nstroke 300 0 0 299 598 0 299\n");
    ASSERT_EQ(ReadTabletPackets(t), 256);
    EXPECT_EQ(ReadTabletX(t, 255), 255);
    EXPECT_EQ(ReadTabletY(t, 255), 510);
    EXPECT_EQ(ReadTabletX(t, 256), 0) << "beyond the batch";
    ASSERT_EQ(ReadTabletPackets(t), 44) << "the rest stays queued";
    // Indexes restart with each batch: index 0 is now packet 256 of the stroke.
    EXPECT_EQ(ReadTabletX(t, 0), 256);
    EXPECT_EQ(ReadTabletX(t, 43), 299);
    EXPECT_EQ(ReadTabletPackets(t), 0);
    EXPECT_EQ(ReadTabletX(t, 0), 0) << "an empty batch holds nothing";
}

TEST_F(TabletTest, AnEmptyQueueGivesAnEmptyBatch) {
    Open("axis 0 1023\n");
    EXPECT_EQ(ReadTabletPackets(t), 0);
    EXPECT_EQ(t.PacketCount, 0);
    EXPECT_EQ(ReadTabletX(t, 0) | ReadTabletY(t, 0) | PacketStatus(t, 0) | IsPacketInvert(t, 0), 0);
    EXPECT_EQ(Pressures(0, 2), (std::vector<int>{100, 100}));
}

TEST_F(TabletTest, InitAnswersByWhatTheLibraryCouldDo) {
    Use(ORV_TEST_WINTAB_WHOLE, "packet 0 1 1 1\n");
    EXPECT_EQ(InitTablet(t, nullptr), 0) << "no pressure axis";
    EXPECT_EQ(t.TabletContext, nullptr);

    // A nonzero answer does not prove that a context is open; only TabletContext tells.
    Script("axis 0 1023\nopen-fails\npacket 0 1 1 1\n");
    EXPECT_EQ(InitTablet(t, nullptr), static_cast<int>(sizeof(OrvWinTabAxis))) << "the axis query's answer";
    EXPECT_EQ(t.TabletContext, nullptr);
    EXPECT_EQ(ReadTabletPackets(t), 0);

    // The reverse case: the answer is 0, yet a context is open, delivers packets and has to be
    // closed.
    Script("axis 0 1023\nqueue-fails\npacket 0 1 1 1\n");
    EXPECT_EQ(InitTablet(t, nullptr), 0) << "the queue cannot hold 256 packets";
    EXPECT_NE(t.TabletContext, nullptr) << "but the context is open";
    EXPECT_EQ(ReadTabletPackets(t), 1);
    CloseTablet(t);
}

TEST_F(TabletTest, AMissingLibraryIsLoadedAtALaterCall) {
    Use(dir_.Path("no-such-library.so"), "axis 0 1023\npacket 0 1 2 1023\n");
    EXPECT_EQ(InitTablet(t, nullptr), 0);
    EXPECT_EQ(t.binder.Library, nullptr);
    EXPECT_EQ(ReadTabletPackets(t), 0);

    // Only the library changes; the script setting stays in place. The earlier failure must not be
    // remembered, or this second InitTablet could not succeed.
    library_.emplace(ORV_TEST_WINTAB_WHOLE);
    ASSERT_NE(InitTablet(t, nullptr), 0);
    ASSERT_EQ(ReadTabletPackets(t), 1);
    EXPECT_EQ(ReadTabletY(t, 0), 2);
    // Bound entries chain from the latest: packets, queue size, open, info.
    std::vector<std::string> chain;
    // A negative index ends the chain. WTClose is absent because nothing has called it yet, so the
    // chain has to be read before CloseTablet.
    for (int i = t.binder.LastBound; i >= 0; i = t.binder.Entries[i].PreviousBound)
        chain.push_back(t.binder.Entries[i].Name);
    EXPECT_EQ(chain, (std::vector<std::string>{"WTPacketsGet", "WTQueueSizeSet", "WTOpenA", "WTInfoA"}));
    CloseTablet(t);
}

TEST_F(TabletTest, ALibraryLackingAnEntryAnswersZeroForIt) {
    Use(ORV_TEST_WINTAB_INCOMPLETE, "axis 0 1023\npacket 16 1 2 1023\n");
    ASSERT_NE(InitTablet(t, nullptr), 0);
    ASSERT_NE(t.TabletContext, nullptr);
    // The reset also goes through WTPacketsGet, so it gets 0 as well, while opening and closing
    // still work.
    EXPECT_EQ(ResetTabletPressure(t), 0);
    EXPECT_EQ(ReadTabletPackets(t), 0) << "no WTPacketsGet";
    EXPECT_EQ(IsPacketInvert(t, 0), 0);
    EXPECT_EQ(t.binder.Entries[static_cast<int>(WinTabEntryId::PacketsGet)].EntryPoint, nullptr);
    EXPECT_EQ(CloseTablet(t), 1);
}

}  // namespace
}  // namespace orv
