/* liborvcore-wintab.so: a WinTab-compatible tablet library over the kernel's evdev devices.
 *
 * It serves the five entries the engine calls (WTInfoA, WTOpenA, WTQueueSizeSet,
 * WTPacketsGet, WTClose) from the pen of a tablet: the device named by the environment
 * setting ORV_TABLET_DEVICE, or else the first /dev/input/event* with a pen tool, x, y and
 * pressure. Packets are made when the caller asks for them, from the events the kernel has
 * buffered since: one packet per pen report, with the eraser end as the inverted status and
 * the pen leaving as the proximity status. Positions are mapped from the device's axes onto
 * the context's output extent. Relative packet modes are not offered: every field is
 * absolute. */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "evdev_pen.h"

#define EXPORT __attribute__((visibility("default")))

enum { DEFAULT_QUEUE_SIZE = 8, EVENTS_PER_READ = 64 };

#define LONG_BITS (sizeof(unsigned long) * 8)
#define LONGS_FOR(bits) (((bits) + LONG_BITS - 1) / LONG_BITS)

typedef struct Device {
    int fd;
    struct input_absinfo x, y, pressure;
} Device;

typedef struct Context {
    struct Context* next;
    OrvWinTabContext record;
    Device device;
    EvdevPen pen;
    EvdevPenQueue queue;
    int enabled;
} Context;

static Context* g_contexts;

static int HasBit(const unsigned long* bits, unsigned bit) { return (bits[bit / LONG_BITS] >> (bit % LONG_BITS)) & 1u; }

/* Opens path when it is a pen with x, y and pressure, with their ranges; 0 otherwise. */
static int OpenPen(const char* path, Device* device) {
    unsigned long keys[LONGS_FOR(KEY_CNT)] = {0}, axes[LONGS_FOR(ABS_CNT)] = {0};
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys) < 0 || ioctl(fd, EVIOCGBIT(EV_ABS, sizeof axes), axes) < 0 ||
        !HasBit(keys, BTN_TOOL_PEN) || !HasBit(axes, ABS_X) || !HasBit(axes, ABS_Y) || !HasBit(axes, ABS_PRESSURE) ||
        ioctl(fd, EVIOCGABS(ABS_X), &device->x) < 0 || ioctl(fd, EVIOCGABS(ABS_Y), &device->y) < 0 ||
        ioctl(fd, EVIOCGABS(ABS_PRESSURE), &device->pressure) < 0) {
        close(fd);
        return 0;
    }
    device->fd = fd;
    return 1;
}

static int IsEventNode(const struct dirent* entry) { return strncmp(entry->d_name, "event", 5) == 0; }

/* The chosen device, else the first pen among the event devices (event2 before event10). */
static int FindPen(Device* device) {
    const char* chosen = secure_getenv("ORV_TABLET_DEVICE");
    struct dirent** names = NULL;
    int count, i, found = 0;
    if (chosen != NULL && chosen[0] != '\0') return OpenPen(chosen, device);
    count = scandir("/dev/input", &names, IsEventNode, versionsort);
    for (i = 0; i < count; ++i) {
        char path[300];
        if (!found) {
            snprintf(path, sizeof path, "/dev/input/%s", names[i]->d_name);
            found = OpenPen(path, device);
        }
        free(names[i]);
    }
    free(names);
    return found;
}

static Context* LiveContext(void* handle) {
    Context* c;
    for (c = g_contexts; c != NULL; c = c->next)
        if (c == handle) return c;
    return NULL;
}

static int32_t Extent(const struct input_absinfo* axis) {
    const long long extent = (long long)axis->maximum - axis->minimum + 1;
    return extent < 1 ? 1 : extent > INT32_MAX ? INT32_MAX : (int32_t)extent;
}

static void DefaultContext(const Device* device, OrvWinTabContext* record) {
    memset(record, 0, sizeof *record);
    snprintf(record->lcName, sizeof record->lcName, "evdev pen");
    record->lcOptions = ORV_CXO_SYSTEM;
    record->lcPktData =
        ORV_PK_STATUS | ORV_PK_TIME | ORV_PK_CURSOR | ORV_PK_BUTTONS | ORV_PK_X | ORV_PK_Y | ORV_PK_NORMAL_PRESSURE;
    record->lcMoveMask = record->lcPktData;
    record->lcBtnDnMask = 0xFFFFFFFFu;
    record->lcBtnUpMask = 0xFFFFFFFFu;
    record->lcInOrgX = device->x.minimum;
    record->lcInOrgY = device->y.minimum;
    record->lcInExtX = Extent(&device->x);
    record->lcInExtY = Extent(&device->y);
    record->lcOutOrgX = record->lcInOrgX;
    record->lcOutOrgY = record->lcInOrgY;
    record->lcOutExtX = record->lcInExtX;
    record->lcOutExtY = record->lcInExtY;
}

/* Takes the pen's state from the device: at open, so that a pen already near the tablet is
 * seen, and after the kernel dropped events (lost: the next packet says so). */
static void TakeDeviceState(Context* c, int lost) {
    unsigned long keys[LONGS_FOR(KEY_CNT)] = {0};
    struct input_absinfo x = c->device.x, y = c->device.y, pressure = c->device.pressure;
    uint32_t buttons = 0;
    int tool = EVDEV_PEN_NO_TOOL;
    ioctl(c->device.fd, EVIOCGABS(ABS_X), &x);
    ioctl(c->device.fd, EVIOCGABS(ABS_Y), &y);
    ioctl(c->device.fd, EVIOCGABS(ABS_PRESSURE), &pressure);
    if (ioctl(c->device.fd, EVIOCGKEY(sizeof keys), keys) >= 0) {
        if (HasBit(keys, BTN_TOOL_PEN)) tool = EVDEV_PEN_TIP;
        if (HasBit(keys, BTN_TOOL_RUBBER)) tool = EVDEV_PEN_ERASER;
        if (HasBit(keys, BTN_TOUCH)) buttons |= 1u;
        if (HasBit(keys, BTN_STYLUS)) buttons |= 2u;
        if (HasBit(keys, BTN_STYLUS2)) buttons |= 4u;
    }
    evdev_pen_resync(&c->pen, x.value, y.value, pressure.value, tool, buttons);
    if (!lost) {
        c->pen.changed = 0; /* nothing to report until the pen moves */
        c->pen.queueError = 0;
        c->pen.lastTool = tool;
    }
}

EXPORT uint32_t WTInfoA(uint32_t category, uint32_t index, void* output) {
    Device device;
    if (category == ORV_WTI_ALL) return sizeof(OrvWinTabContext);
    if (category == ORV_WTI_DEVICES && index == ORV_DVC_NPRESSURE) {
        OrvWinTabAxis axis;
        if (!FindPen(&device)) return 0;
        close(device.fd);
        memset(&axis, 0, sizeof axis);
        axis.axMin = device.pressure.minimum;
        axis.axMax = device.pressure.maximum;
        if (output != NULL) memcpy(output, &axis, sizeof axis);
        return sizeof axis;
    }
    if ((category == ORV_WTI_DEFCONTEXT || category == ORV_WTI_DEFSYSCTX) && index == 0) {
        OrvWinTabContext record;
        if (!FindPen(&device)) return 0;
        close(device.fd);
        DefaultContext(&device, &record);
        if (output != NULL) memcpy(output, &record, sizeof record);
        return sizeof record;
    }
    return 0;
}

EXPORT void* WTOpenA(void* window, OrvWinTabContext* record, int32_t enable) {
    Context* c;
    (void)window;
    if (record == NULL) return NULL;
    c = (Context*)calloc(1, sizeof *c);
    if (c == NULL) return NULL;
    if (!FindPen(&c->device)) {
        free(c);
        return NULL;
    }
    if (!evdev_pen_queue_resize(&c->queue, DEFAULT_QUEUE_SIZE)) {
        close(c->device.fd);
        free(c);
        return NULL;
    }
    c->record = *record;
    c->enabled = enable != 0;
    TakeDeviceState(c, 0);
    c->next = g_contexts;
    g_contexts = c;
    return c;
}

EXPORT int32_t WTQueueSizeSet(void* context, int32_t packets) {
    Context* c = LiveContext(context);
    return c != NULL ? evdev_pen_queue_resize(&c->queue, packets) : 0;
}

/* Turns the events buffered since the last call into queued samples. */
static void Pump(Context* c) {
    struct input_event events[EVENTS_PER_READ];
    while (c->device.fd >= 0) {
        const ssize_t got = read(c->device.fd, events, sizeof events);
        size_t i, n;
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got < 0 && errno != EAGAIN) {
                close(c->device.fd); /* unplugged: the context stays, empty */
                c->device.fd = -1;
            }
            return;
        }
        n = (size_t)got / sizeof events[0];
        for (i = 0; i < n; ++i) {
            EvdevPenSample sample;
            const int what = evdev_pen_feed(&c->pen, &events[i], &sample);
            if (what == EVDEV_PEN_SAMPLE && c->enabled) evdev_pen_queue_push(&c->queue, &sample);
            if (what == EVDEV_PEN_RESYNC) TakeDeviceState(c, 1);
        }
    }
}

EXPORT int32_t WTPacketsGet(void* context, int32_t maxPackets, void* packets) {
    Context* c = LiveContext(context);
    const size_t size = c != NULL ? evdev_pen_packet_size(c->record.lcPktData) : 0;
    EvdevPenSample sample;
    int32_t taken = 0;
    if (c == NULL) return 0;
    Pump(c);
    while (taken < maxPackets && evdev_pen_queue_pop(&c->queue, &sample)) {
        if (packets != NULL) evdev_pen_pack(&c->record, c, &sample, (unsigned char*)packets + (size_t)taken * size);
        ++taken;
    }
    return taken;
}

EXPORT int32_t WTClose(void* context) {
    Context** link;
    for (link = &g_contexts; *link != NULL; link = &(*link)->next) {
        Context* c = *link;
        if (c != context) continue;
        *link = c->next;
        if (c->device.fd >= 0) close(c->device.fd);
        evdev_pen_queue_free(&c->queue);
        free(c);
        return 1;
    }
    return 0;
}
