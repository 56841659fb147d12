// The evdev tablet library: pen events to samples, samples to WinTab packets, the queue, and
// a virtual pen read by the engine through the library where the machine lets us make one.
#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "evdev_pen.h"
#include "os/screen.h"
#include "os/tablet_driver.h"
#include "support/scratch_dir.h"
#include "tablet/tablet.h"

namespace orv {
namespace {

// Tests the pen library layer by layer, then as a whole. Event builds raw input events, and Feed
// passes them to an EvdevPen, which gathers changes and gives at most one sample per report;
// further tests check axis mapping, packet layout and the bounded queue on their own. VirtualPen
// then makes a kernel input device whose events reach the engine through the library, so the last
// test covers the full path from event to pressure and position. That test needs Create to succeed
// and the environment settings to be in place before InitTablet, and is skipped where no device
// can be made.
input_event Event(unsigned type, unsigned code, int value) {
    input_event e{};
    e.type = static_cast<__u16>(type);
    e.code = static_cast<__u16>(code);
    e.value = value;
    return e;
}

// Feeds the events; the samples they complete.
std::vector<EvdevPenSample> Feed(EvdevPen& pen, const std::vector<input_event>& events, int* resyncs = nullptr) {
    // The pen keeps its state between calls, so a test can feed one stream in parts and act on the
    // pen in between, as the lost-events test does.
    std::vector<EvdevPenSample> samples;
    for (const input_event& e : events) {
        // Zeroed for each event, so that nothing from an earlier sample can show through in a
        // later one.
        EvdevPenSample s{};
        const int what = evdev_pen_feed(&pen, &e, &s);
        if (what == EVDEV_PEN_SAMPLE) samples.push_back(s);
        if (what == EVDEV_PEN_RESYNC && resyncs != nullptr) ++*resyncs;
    }
    return samples;
}

// The kernel groups changes and closes each group with this event; without it, the values fed
// before it complete no sample.
const input_event kReport = Event(EV_SYN, SYN_REPORT, 0);

// Seven reports give five samples: the one before any tool is near and the one with no change are
// dropped. ABS_MISC in the fourth report adds no sample of its own.
TEST(EvdevPen, ReportsBecomeSamplesWithTheEraserAndProximityInTheStatus) {
    EvdevPen pen{};
    const auto samples = Feed(pen,
                              {Event(EV_ABS, ABS_X, 70),
                               kReport,  // no tool near: not the pen's
                               Event(EV_KEY, BTN_TOOL_PEN, 1),
                               Event(EV_ABS, ABS_X, 100),
                               Event(EV_ABS, ABS_Y, 200),
                               Event(EV_ABS, ABS_PRESSURE, 300),
                               Event(EV_KEY, BTN_TOUCH, 1),
                               kReport,
                               kReport,  // nothing changed
                               Event(EV_ABS, ABS_PRESSURE, 310),
                               Event(EV_ABS, ABS_MISC, 5),
                               kReport,
                               Event(EV_KEY, BTN_TOUCH, 0),
                               Event(EV_KEY, BTN_TOOL_PEN, 0),
                               kReport,
                               Event(EV_KEY, BTN_TOOL_RUBBER, 1),
                               Event(EV_ABS, ABS_PRESSURE, 50),
                               kReport,
                               Event(EV_KEY, BTN_TOOL_RUBBER, 0),
                               kReport});
    // Fatal, because the checks below index the samples.
    ASSERT_EQ(samples.size(), 5u);
    EXPECT_EQ(samples[0].status, 0u);
    EXPECT_EQ(samples[0].x, 100);
    EXPECT_EQ(samples[0].y, 200);
    EXPECT_EQ(samples[0].pressure, 300u);
    // BTN_TOUCH appears as the lowest button bit.
    EXPECT_EQ(samples[0].buttons, 1u);
    EXPECT_EQ(samples[1].pressure, 310u);
    // The proximity bit marks the pen going out of range, not its presence; the samples taken
    // while it is near have it clear.
    EXPECT_EQ(samples[2].status, static_cast<std::uint32_t>(ORV_TPS_PROXIMITY)) << "the pen left";
    // No zero pressure was fed: the last value was 310, and leaving clears it.
    EXPECT_EQ(samples[2].pressure, 0u);
    EXPECT_EQ(samples[3].status, static_cast<std::uint32_t>(ORV_TPS_INVERT));
    EXPECT_EQ(samples[3].cursor, 1u);
    EXPECT_EQ(samples[3].pressure, 50u);
    // The eraser's leaving sample keeps the invert bit, so a reader can still tell which end went
    // away.
    EXPECT_EQ(samples[4].status, static_cast<std::uint32_t>(ORV_TPS_INVERT | ORV_TPS_PROXIMITY));
}

// After SYN_DROPPED the pen's picture of the device is stale, so events up to the next report are
// discarded and the caller is asked once to supply the current state.
TEST(EvdevPen, LostEventsAskForTheDeviceStateAndMarkTheNextSample) {
    EvdevPen pen{};
    int resyncs = 0;
    auto samples = Feed(
        pen,
        {Event(EV_KEY, BTN_TOOL_PEN, 1), kReport, Event(EV_SYN, SYN_DROPPED, 0), Event(EV_ABS, ABS_X, 999), kReport},
        &resyncs);
    EXPECT_EQ(samples.size(), 1u) << "nothing between the drop and the report that ends it";
    EXPECT_EQ(resyncs, 1);
    // Stands in for reading the device: x becomes 40, and the discarded 999 must not turn up
    // afterwards.
    evdev_pen_resync(&pen, 40, 50, 60, EVDEV_PEN_TIP, 0);
    // The first report brings no change of its own, yet gives a sample because the state was
    // replaced. It alone carries the error bit; the next one is clear again.
    samples = Feed(pen, {kReport, Event(EV_ABS, ABS_X, 41), kReport});
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].x, 40);
    EXPECT_EQ(samples[0].status, static_cast<std::uint32_t>(ORV_TPS_QUEUE_ERR));
    EXPECT_EQ(samples[1].status, 0u);
}

// The value is held within the input range, its offset scaled by the output size over the input
// size and cut to a whole number: 999 * 1920 / 1000 = 1918.
TEST(EvdevPen, AxesMapOntoTheOutputExtent) {
    struct Case {
        // The axis runs backwards when exactly one of flip and a negative outExt applies; with
        // both, the two reversals cancel. So 0 maps to 0 for -1080 with flip, but to 1078 for 1080
        // with flip.
        int value, inOrg, inExt, outOrg, outExt, flip, mapped;
    };
    // The last row checks for overflow: the held offset is INT32_MAX - 1, its product needs 64
    // bits, and adding outOrg passes the int range, so the result is held at INT32_MAX.
    const Case cases[] = {
        {0, 0, 1000, 0, 1920, 0, 0},
        {999, 0, 1000, 0, 1920, 0, 1918},
        {500, 0, 1000, 10, 1920, 0, 970},
        {-5, 0, 1000, 0, 1920, 0, 0},  // held within the input
        {5000, 0, 1000, 0, 1920, 0, 1918},
        {0, 0, 1000, 0, -1080, 1, 0},  // device y down, output down
        {999, 0, 1000, 0, -1080, 1, 1078},
        {0, 0, 1000, 0, 1080, 1, 1078},  // output y up
        {0, 0, 1000, 0, -1920, 0, 1918},
        {3, 3, 0, 0, 100, 0, 0},  // an empty input extent
        {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, 0, INT32_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evdev_pen_map_axis(c.value, c.inOrg, c.inExt, c.outOrg, c.outExt, c.flip), c.mapped)
            << c.value << " in " << c.inOrg << "+" << c.inExt << " to " << c.outOrg << "+" << c.outExt;
}

TEST(EvdevPen, PacketsHoldTheContextsFieldsInWinTabOrder) {
    OrvWinTabContext record{};
    record.lcPktData = ORV_PACKET_MASK_STATUS_XY_PRESSURE;
    record.lcInExtX = 1000;
    record.lcInExtY = 1000;
    record.lcOutExtX = 2000;
    // Negative, as for a screen whose y grows downwards; this cancels the reversal of the y axis,
    // so y 100 stays 100, while x 250 doubles to 500.
    record.lcOutExtY = -1000;
    EvdevPenSample s{};
    s.status = ORV_TPS_INVERT;
    s.x = 250;
    s.y = 100;
    s.pressure = 777;
    s.buttons = 3;
    s.timeMs = 12345;
    unsigned char buffer[128];
    // For this mask the packed bytes must match the struct exactly, as they are copied straight
    // into one below.
    ASSERT_EQ(evdev_pen_pack(&record, nullptr, &s, buffer), sizeof(OrvWinTabPacket));
    OrvWinTabPacket p;
    std::memcpy(&p, buffer, sizeof p);
    EXPECT_EQ(p.pkStatus, static_cast<std::uint32_t>(ORV_TPS_INVERT));
    EXPECT_EQ(p.pkX, 500);
    EXPECT_EQ(p.pkY, 100);
    EXPECT_EQ(p.pkNormalPressure, 777u);

    // The order in this expression has no effect: fields are packed in WinTab's fixed order and
    // those not asked for, such as status and y, take no room.
    record.lcPktData = ORV_PK_CONTEXT | ORV_PK_TIME | ORV_PK_BUTTONS | ORV_PK_X | ORV_PK_ROTATION;
    void* handle = &record;
    const std::size_t size = evdev_pen_pack(&record, handle, &s, buffer);
    // Context pointer, time, buttons, x, then 12 bytes of rotation, without gaps: 32 bytes where a
    // pointer takes 8, with x at offset 16.
    ASSERT_EQ(size, sizeof(void*) + 4 + 4 + 4 + 12);
    EXPECT_EQ(size, evdev_pen_packet_size(record.lcPktData));
    void* written = nullptr;
    std::uint32_t time = 0, buttons = 0;
    std::int32_t x = 0;
    std::memcpy(&written, buffer, sizeof written);
    std::memcpy(&time, buffer + sizeof(void*), 4);
    std::memcpy(&buttons, buffer + sizeof(void*) + 4, 4);
    std::memcpy(&x, buffer + sizeof(void*) + 8, 4);
    EXPECT_EQ(written, handle);
    EXPECT_EQ(time, 12345u);
    EXPECT_EQ(buttons, 3u);
    EXPECT_EQ(x, 500);
}

// When the queue is full the new sample is lost, not the oldest, and the loss is reported on the
// next sample that gets in.
TEST(EvdevPen, AFullQueueKeepsItsSamplesAndMarksTheNextOne) {
    EvdevPenQueue q{};
    // Sizes of 0 and 65537 are refused, and a refusal does not stop a later valid resize.
    EXPECT_EQ(evdev_pen_queue_resize(&q, 0), 0);
    EXPECT_EQ(evdev_pen_queue_resize(&q, 65537), 0);
    ASSERT_EQ(evdev_pen_queue_resize(&q, 2), 1);
    EvdevPenSample s{};
    for (int i = 1; i <= 3; ++i) {
        s.x = i;
        evdev_pen_queue_push(&q, &s);
    }
    EvdevPenSample out{};
    ASSERT_EQ(evdev_pen_queue_pop(&q, &out), 1);
    EXPECT_EQ(out.x, 1);
    // Popping the first sample made room for this one. Its own status is zero, so the error bit
    // seen below comes from the queue.
    s.x = 4;
    evdev_pen_queue_push(&q, &s);
    ASSERT_EQ(evdev_pen_queue_pop(&q, &out), 1);
    EXPECT_EQ(out.x, 2);
    ASSERT_EQ(evdev_pen_queue_pop(&q, &out), 1);
    EXPECT_EQ(out.x, 4);
    EXPECT_EQ(out.status, static_cast<std::uint32_t>(ORV_TPS_QUEUE_ERR)) << "the third was lost before it";
    EXPECT_EQ(evdev_pen_queue_pop(&q, &out), 0);
    evdev_pen_queue_free(&q);
}

// A virtual pen tablet made through /dev/uinput, with a device node the test can name.
class VirtualPen {
  public:
    // Empty on success, else why the pen cannot be made here.
    std::string Create(const test::ScratchDir& dir) {
        fd_ = open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return std::string("cannot open /dev/uinput: ") + std::strerror(errno);
        // Event types, keys and axes must be declared before UI_DEV_CREATE, since the device is
        // created with what has been set by then.
        for (int type : {EV_SYN, EV_KEY, EV_ABS}) ioctl(fd_, UI_SET_EVBIT, type);
        for (int key : {BTN_TOOL_PEN, BTN_TOOL_RUBBER, BTN_TOUCH, BTN_STYLUS}) ioctl(fd_, UI_SET_KEYBIT, key);
        ioctl(fd_, UI_SET_PROPBIT, INPUT_PROP_DIRECT);
        // The minimum stays 0, so the axes have 10000, 6000 and 1024 steps; the engine test's
        // expected values rest on these numbers.
        for (const auto& [code, maximum] : {std::pair{ABS_X, 9999}, {ABS_Y, 5999}, {ABS_PRESSURE, 1023}}) {
            ioctl(fd_, UI_SET_ABSBIT, code);
            uinput_abs_setup axis{};
            axis.code = static_cast<__u16>(code);
            axis.absinfo.maximum = maximum;
            if (ioctl(fd_, UI_ABS_SETUP, &axis) < 0) return std::string("UI_ABS_SETUP: ") + std::strerror(errno);
        }
        uinput_setup setup{};
        setup.id.bustype = BUS_VIRTUAL;
        setup.id.vendor = 0x0F0F;
        setup.id.product = 0x0001;
        // Copying one byte less than the field holds leaves the zeroed last byte as terminator.
        std::strncpy(setup.name, "orvcore test pen", sizeof setup.name - 1);
        if (ioctl(fd_, UI_DEV_SETUP, &setup) < 0 || ioctl(fd_, UI_DEV_CREATE) < 0)
            return std::string("cannot create a uinput device: ") + std::strerror(errno);
        // Set only once the device exists, so that the destructor does not destroy one that was
        // never created; the descriptor is closed either way.
        created_ = true;
        char sysname[64] = {};
        if (ioctl(fd_, UI_GET_SYSNAME(sizeof sysname), sysname) < 0)
            return std::string("UI_GET_SYSNAME: ") + std::strerror(errno);
        // The event node: udev's, or one of our own from the kernel's device number.
        const std::filesystem::path sys = std::filesystem::path("/sys/devices/virtual/input") / sysname;
        // With an error code, a folder that cannot be listed gives an empty loop rather than an
        // exception, and ends in the "no event device" answer.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(sys, error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("event", 0) != 0) continue;
            const std::string devnode = "/dev/input/" + name;
            // The node may appear, or become readable, a little after the device is created; this
            // waits up to about a second, 50 times 20 ms.
            for (int i = 0; i < 50 && access(devnode.c_str(), R_OK) != 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (access(devnode.c_str(), R_OK) == 0) {
                node_ = devnode;
                break;
            }
            // The kernel's "dev" file holds the device number as text, in the form "13:70".
            unsigned major = 0, minor = 0;
            if (std::sscanf(test::ReadText((entry.path() / "dev").string()).c_str(), "%u:%u", &major, &minor) != 2)
                return "no device number for " + name;
            // Placed in the scratch folder, so it is removed with it; dir must therefore outlive
            // every use of the node.
            node_ = dir.Path(name);
            if (mknod(node_.c_str(), S_IFCHR | 0600, makedev(major, minor)) != 0)
                return std::string("cannot make a device node: ") + std::strerror(errno);
            break;
        }
        if (node_.empty()) return "the virtual pen has no event device";
        // A trial open, because a node can exist and still refuse to open, for instance on a file
        // system mounted without device support. The test is then skipped with the reason.
        const int reader = open(node_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (reader < 0) return "cannot read " + node_ + ": " + std::strerror(errno);
        close(reader);
        return "";
    }
    ~VirtualPen() {
        if (created_) ioctl(fd_, UI_DEV_DESTROY);
        if (fd_ >= 0) close(fd_);
    }
    // Returns void because ASSERT_EQ needs that; a failure ends only this call, not the test that
    // made it.
    void Emit(unsigned type, unsigned code, int value) {
        const input_event e = Event(type, code, value);
        ASSERT_EQ(write(fd_, &e, sizeof e), static_cast<ssize_t>(sizeof e));
    }
    void Report() { Emit(EV_SYN, SYN_REPORT, 0); }
    const std::string& Node() const { return node_; }

  private:
    int fd_ = -1;
    bool created_ = false;
    std::string node_;
};

TEST(EvdevTablet, TheEngineReadsAVirtualPenThroughTheLibrary) {
    // Declared before the pen, so the device is destroyed before the folder that may hold its
    // node.
    test::ScratchDir dir;
    VirtualPen pen;
    const std::string why = pen.Create(dir);
    if (!why.empty()) GTEST_SKIP() << "no virtual tablet on this machine: " << why;
    // Both settings are put back at the end of the test, before the pen goes away.
    test::ScopedEnv library(os::kTabletLibrarySetting, ORV_EVDEV_WINTAB);
    test::ScopedEnv device("ORV_TABLET_DEVICE", pen.Node());

    TabletState t;
    ASSERT_NE(InitTablet(t, nullptr), 0);
    ASSERT_NE(t.TabletContext, nullptr);
    EXPECT_EQ(t.PressureScale, static_cast<float>(100.0 / 1023));
    // Sent after InitTablet, since an input device delivers to a reader only the events that
    // follow its opening.
    pen.Emit(EV_KEY, BTN_TOOL_PEN, 1);
    pen.Emit(EV_ABS, ABS_X, 5000);
    pen.Emit(EV_ABS, ABS_Y, 3000);
    pen.Emit(EV_ABS, ABS_PRESSURE, 1023);
    pen.Report();
    pen.Emit(EV_ABS, ABS_PRESSURE, 511);
    pen.Report();
    // Pen out and eraser in share one report, so they give one packet, and the total below is
    // three rather than four.
    pen.Emit(EV_KEY, BTN_TOOL_PEN, 0);
    pen.Emit(EV_KEY, BTN_TOOL_RUBBER, 1);
    pen.Emit(EV_ABS, ABS_X, 9999);
    pen.Emit(EV_ABS, ABS_PRESSURE, 300);
    pen.Report();
    ASSERT_EQ(ReadTabletPackets(t), 3);
    const os::ScreenSize screen = os::PrimaryScreenSize();
    // For example, a screen 1920 wide gives 5000 * 1920 / 10000 = 960.
    EXPECT_EQ(ReadTabletX(t, 0), 5000 * screen.width / 10000);
    EXPECT_EQ(ReadTabletY(t, 0), 3000 * screen.height / 6000) << "y grows downwards";
    EXPECT_EQ(ReadTabletPressure(t, 0), 100);
    // Pressure is a percentage cut to a whole number: 511 * 100 / 1023 is 49.95 and gives 49;
    // likewise 300 gives 29.
    EXPECT_EQ(ReadTabletPressure(t, 1), 49);
    EXPECT_EQ(IsPacketInvert(t, 1), 0);
    EXPECT_EQ(IsPacketInvert(t, 2), 1) << "the eraser end";
    // The highest axis value lands on the last pixel, not one past it: at 1920 wide, 9999 * 1920 /
    // 10000 is cut to 1919.
    EXPECT_EQ(ReadTabletX(t, 2), screen.width - 1);
    EXPECT_EQ(ReadTabletPressure(t, 2), 29);
    // The first read took all the waiting packets, so a second finds none.
    EXPECT_EQ(ReadTabletPackets(t), 0);
    EXPECT_EQ(CloseTablet(t), 1);
}

}  // namespace
}  // namespace orv
