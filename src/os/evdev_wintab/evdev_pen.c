/* The pen's events as WinTab packets; see evdev_pen.h. */
#include "evdev_pen.h"

#include <stdlib.h>
#include <string.h>

/* Pen state builds up in EvdevPen one kernel event at a time, and a SYN_REPORT turns what has
   built up into one EvdevPenSample. Samples wait in a fixed ring until they are popped, and
   evdev_pen_pack then writes each one in the layout chosen by its context's field mask, scaling x
   and y on the way. When evdev_pen_feed returns EVDEV_PEN_RESYNC, the caller has to call
   evdev_pen_resync before feeding more, because the tracked state may no longer match the device. */
static uint32_t ButtonBit(unsigned code) {
    switch (code) {
    case BTN_TOUCH: return 1u << 0;
    case BTN_STYLUS: return 1u << 1;
    case BTN_STYLUS2: return 1u << 2;
    default: return 0;
    }
}

/* A tool key going down takes the pen; going up leaves it only if it was that tool. */
static void ToolKey(EvdevPen* pen, int tool, int down) {
    /* If the eraser's key goes down before the tip's goes up, the late tip release finds the
       eraser in place and leaves it there. */
    if (down)
        pen->tool = tool;
    else if (pen->tool == tool)
        pen->tool = EVDEV_PEN_NO_TOOL;
}

int evdev_pen_feed(EvdevPen* pen, const struct input_event* event, EvdevPenSample* out) {
    switch (event->type) {
    case EV_ABS:
        if (event->code == ABS_X)
            pen->x = event->value;
        else if (event->code == ABS_Y)
            pen->y = event->value;
        else if (event->code == ABS_PRESSURE)
            pen->pressure = event->value;
        else
            return EVDEV_PEN_NOTHING;
        /* The x and y of one movement arrive as separate events, so the sample waits for the
           report that closes the group. */
        pen->changed = 1;
        return EVDEV_PEN_NOTHING;
    case EV_KEY:
        if (event->code == BTN_TOOL_PEN) {
            ToolKey(pen, EVDEV_PEN_TIP, event->value != 0);
        } else if (event->code == BTN_TOOL_RUBBER) {
            ToolKey(pen, EVDEV_PEN_ERASER, event->value != 0);
        } else if (ButtonBit(event->code) != 0) {
            /* Any non-zero value counts as held, so an autorepeat (2) just sets the same bit
               again. */
            if (event->value != 0)
                pen->buttons |= ButtonBit(event->code);
            else
                pen->buttons &= ~ButtonBit(event->code);
        } else {
            return EVDEV_PEN_NOTHING;
        }
        pen->changed = 1;
        return EVDEV_PEN_NOTHING;
    case EV_SYN:
        if (event->code == SYN_DROPPED) {
            /* Events up to the next SYN_REPORT still change the pen but give no sample; the resync
               then overwrites what they left. */
            pen->dropping = 1;
            return EVDEV_PEN_NOTHING;
        }
        if (event->code != SYN_REPORT) return EVDEV_PEN_NOTHING;
        /* Computed in 64 bits, then cut to 32, so the time wraps after about 49.7 days; 2 s and
           345678 us give 2345. */
        pen->timeMs = (uint32_t)((unsigned long long)event->input_event_sec * 1000u +
                                 (unsigned long long)event->input_event_usec / 1000u);
        if (pen->dropping) {
            pen->dropping = 0;
            return EVDEV_PEN_RESYNC;
        }
        if (!pen->changed) return EVDEV_PEN_NOTHING;
        pen->changed = 0;
        /* Reports while no tool is near (a pad, a stray key) are not the pen's. */
        if (pen->tool == EVDEV_PEN_NO_TOOL && pen->lastTool == EVDEV_PEN_NO_TOOL) return EVDEV_PEN_NOTHING;
        {
            /* On the leaving report pen->tool is already cleared, so the previous sample's tool
               decides: a lifted eraser gives proximity plus invert, with cursor 1. */
            const int tool = pen->tool != EVDEV_PEN_NO_TOOL ? pen->tool : pen->lastTool;
            memset(out, 0, sizeof *out);
            out->status = (pen->tool == EVDEV_PEN_NO_TOOL ? ORV_TPS_PROXIMITY : 0u) |
                (tool == EVDEV_PEN_ERASER ? ORV_TPS_INVERT : 0u) | (pen->queueError ? ORV_TPS_QUEUE_ERR : 0u);
            out->timeMs = pen->timeMs;
            out->x = pen->x;
            out->y = pen->y;
            /* The last pressure reading can outlive the pen's departure, so it counts only while a
               tool is near; a negative one becomes 0 before the unsigned cast. */
            out->pressure = pen->tool != EVDEV_PEN_NO_TOOL && pen->pressure > 0 ? (uint32_t)pen->pressure : 0u;
            out->buttons = pen->buttons;
            out->cursor = tool == EVDEV_PEN_ERASER ? 1u : 0u;
            pen->queueError = 0;
            /* Has to follow the use of lastTool above; with both now EVDEV_PEN_NO_TOOL, further
               reports stay silent and leaving is told once. */
            pen->lastTool = pen->tool;
        }
        return EVDEV_PEN_SAMPLE;
    default: return EVDEV_PEN_NOTHING;
    }
}

void evdev_pen_resync(EvdevPen* pen, int32_t x, int32_t y, int32_t pressure, int tool, uint32_t buttons) {
    pen->x = x;
    pen->y = y;
    pen->pressure = pressure;
    pen->tool = tool;
    pen->buttons = buttons;
    /* Lets the next SYN_REPORT through even if nothing moves after the gap. lastTool is kept, so a
       pen that left during the gap still gets its leaving sample. */
    pen->changed = 1;
    pen->queueError = 1;
}

/* For input 0..99 and output extent 1000 at origin 0, 75 gives 750; with flipInput it becomes 24
   and gives 240; an output extent of -1000 as well flips it back to 750. */
int32_t evdev_pen_map_axis(int32_t value, int32_t inOrg, int32_t inExt, int32_t outOrg, int32_t outExt, int flipInput) {
    /* An extent of zero or less counts as 1, which keeps the division defined and maps every value
       to outOrg. */
    const int64_t extent = inExt > 0 ? inExt : 1;
    /* Widened before negating, since the magnitude of INT32_MIN does not fit in 32 bits. */
    const int64_t magnitude = outExt < 0 ? -(int64_t)outExt : (int64_t)outExt;
    int64_t v = (int64_t)value - inOrg, mapped;
    /* Clamping comes before the flips, so that they keep v within 0..extent - 1. */
    if (v < 0) v = 0;
    if (v > extent - 1) v = extent - 1;
    if (flipInput) v = extent - 1 - v;
    if (outExt < 0) v = extent - 1 - v;
    mapped = (int64_t)outOrg + v * magnitude / extent;
    if (mapped > INT32_MAX) mapped = INT32_MAX;
    if (mapped < INT32_MIN) mapped = INT32_MIN;
    return (int32_t)mapped;
}

/* Packet fields in their order, with their sizes. */
static const struct {
    /* The size and pack functions both walk this table, so the computed length and the bytes
       written agree. */
    uint32_t bit;
    size_t size;
} kFields[] = {
    {ORV_PK_CONTEXT, sizeof(void*)},
    {ORV_PK_STATUS, 4},
    {ORV_PK_TIME, 4},
    {ORV_PK_CHANGED, 4},
    {ORV_PK_SERIAL_NUMBER, 4},
    {ORV_PK_CURSOR, 4},
    {ORV_PK_BUTTONS, 4},
    {ORV_PK_X, 4},
    {ORV_PK_Y, 4},
    {ORV_PK_Z, 4},
    {ORV_PK_NORMAL_PRESSURE, 4},
    {ORV_PK_TANGENT_PRESSURE, 4},
    {ORV_PK_ORIENTATION, 12},
    {ORV_PK_ROTATION, 12},
};

/* Bits missing from the table add nothing; status, time, cursor, buttons, x, y and normal pressure
   together take 28 bytes. */
size_t evdev_pen_packet_size(uint32_t mask) {
    size_t size = 0, i;
    for (i = 0; i < sizeof kFields / sizeof kFields[0]; ++i)
        if (mask & kFields[i].bit) size += kFields[i].size;
    return size;
}

static unsigned char* Put32(unsigned char* out, uint32_t v) {
    /* memcpy, because a packet may start at an address not aligned for 32 bits. */
    memcpy(out, &v, 4);
    return out + 4;
}

/* Fields the pen does not have (z, tangent pressure, orientation, rotation, serial number)
 * are written as 0; every field counts as changed. */
size_t evdev_pen_pack(const OrvWinTabContext* record, void* context, const EvdevPenSample* sample, unsigned char* out) {
    /* The caller provides room for evdev_pen_packet_size(mask) bytes at out. */
    const uint32_t mask = record->lcPktData;
    unsigned char* p = out;
    size_t i;
    for (i = 0; i < sizeof kFields / sizeof kFields[0]; ++i) {
        const uint32_t bit = kFields[i].bit;
        if (!(mask & bit)) continue;
        switch (bit) {
        case ORV_PK_CONTEXT:
            memcpy(p, &context, sizeof context);
            p += sizeof context;
            break;
        case ORV_PK_STATUS: p = Put32(p, sample->status); break;
        case ORV_PK_TIME: p = Put32(p, sample->timeMs); break;
        case ORV_PK_CHANGED: p = Put32(p, mask); break;
        case ORV_PK_CURSOR: p = Put32(p, sample->cursor); break;
        case ORV_PK_BUTTONS: p = Put32(p, sample->buttons); break;
        case ORV_PK_X:
            p = Put32(p,
                      (uint32_t)evdev_pen_map_axis(sample->x, record->lcInOrgX, record->lcInExtX, record->lcOutOrgX,
                                                   record->lcOutExtX, 0));
            break;
        case ORV_PK_Y:
            p = Put32(p,
                      (uint32_t)evdev_pen_map_axis(sample->y, record->lcInOrgY, record->lcInExtY, record->lcOutOrgY,
                                                   record->lcOutExtY, 1));
            break;
        case ORV_PK_NORMAL_PRESSURE: p = Put32(p, sample->pressure); break;
        default:
            memset(p, 0, kFields[i].size);
            p += kFields[i].size;
            break;
        }
    }
    return (size_t)(p - out);
}

int evdev_pen_queue_resize(EvdevPenQueue* queue, int capacity) {
    EvdevPenSample* samples;
    if (capacity < 1 || capacity > 65536) return 0;
    samples = (EvdevPenSample*)calloc((size_t)capacity, sizeof *samples);
    if (samples == NULL) return 0;
    /* A zeroed queue can be set up through this call too, since free accepts NULL. */
    free(queue->samples);
    queue->samples = samples;
    queue->capacity = capacity;
    queue->head = 0;
    queue->count = 0;
    queue->overflowed = 0;
    return 1;
}

void evdev_pen_queue_free(EvdevPenQueue* queue) {
    free(queue->samples);
    /* With capacity and count 0, a later push drops its sample and a pop returns 0. */
    memset(queue, 0, sizeof *queue);
}

void evdev_pen_queue_push(EvdevPenQueue* queue, const EvdevPenSample* sample) {
    EvdevPenSample* slot;
    /* This test also keeps a zero capacity away from the modulo below. */
    if (queue->count >= queue->capacity) {
        queue->overflowed = 1;
        return;
    }
    /* With capacity 8, head 6 and count 3, the sample goes into slot 1. */
    slot = &queue->samples[(queue->head + queue->count) % queue->capacity];
    *slot = *sample;
    if (queue->overflowed) slot->status |= ORV_TPS_QUEUE_ERR;
    queue->overflowed = 0;
    ++queue->count;
}

int evdev_pen_queue_pop(EvdevPenQueue* queue, EvdevPenSample* out) {
    if (queue->count == 0) return 0;
    *out = queue->samples[queue->head];
    queue->head = (queue->head + 1) % queue->capacity;
    --queue->count;
    return 1;
}
