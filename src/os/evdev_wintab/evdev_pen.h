/* The pen of an evdev tablet as WinTab packets: the event stream turned into samples, the
 * samples mapped into a context's output extent and written in its packet layout, and the
 * context's packet queue. Pure functions, no device access. */
#ifndef ORV_EVDEV_PEN_H
#define ORV_EVDEV_PEN_H

#include <linux/input.h>
#include <stddef.h>
#include <stdint.h>

#include "os/wintab_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { EVDEV_PEN_NO_TOOL = 0, EVDEV_PEN_TIP = 1, EVDEV_PEN_ERASER = 2 };

/* One pen report: raw device coordinates and pressure. */
typedef struct EvdevPenSample {
    uint32_t status; /* ORV_TPS_* bits */
    uint32_t timeMs;
    int32_t x, y;
    uint32_t pressure;
    uint32_t buttons; /* bit 0 the tip touches, bit 1 and 2 the side buttons */
    uint32_t cursor;  /* 0 the tip end, 1 the eraser end */
} EvdevPenSample;

typedef struct EvdevPen {
    int32_t x, y, pressure;
    int tool, lastTool;
    uint32_t buttons;
    uint32_t timeMs;
    int changed;    /* something changed since the last report */
    int dropping;   /* the kernel dropped events: wait for the report that ends the gap */
    int queueError; /* the next sample carries ORV_TPS_QUEUE_ERR */
} EvdevPen;

/* What one event completes. */
enum { EVDEV_PEN_NOTHING = 0, EVDEV_PEN_SAMPLE = 1, EVDEV_PEN_RESYNC = 2 };

/* Feeds one event. EVDEV_PEN_SAMPLE: *out holds the report this event ends (a pen on the
 * tablet, or the one that tells it left). EVDEV_PEN_RESYNC: events were lost; the caller
 * reads the device's state and passes it to evdev_pen_resync. */
int evdev_pen_feed(EvdevPen* pen, const struct input_event* event, EvdevPenSample* out);

/* Takes the device's current state after lost events; the next sample is marked. */
void evdev_pen_resync(EvdevPen* pen, int32_t x, int32_t y, int32_t pressure, int tool, uint32_t buttons);

/* A raw coordinate in [inOrg, inOrg + inExt) scaled into the output extent: a negative
 * output extent flips the axis. flipInput: the device axis grows the other way than
 * WinTab's (y grows downwards on the device, upwards on a tablet). */
int32_t evdev_pen_map_axis(int32_t value, int32_t inOrg, int32_t inExt, int32_t outOrg, int32_t outExt, int flipInput);

/* The size of a packet of fields `mask`. */
size_t evdev_pen_packet_size(uint32_t mask);

/* Writes the sample as a packet of the record's fields (lcPktData) for the context handle
 * `context`, x and y mapped from the record's input extent to its output extent; returns the
 * bytes written. */
size_t evdev_pen_pack(const OrvWinTabContext* record, void* context, const EvdevPenSample* sample, unsigned char* out);

/* A ring of samples with room for `capacity`. */
typedef struct EvdevPenQueue {
    EvdevPenSample* samples;
    int capacity, head, count;
    int overflowed; /* samples were lost: the next one pushed is marked */
} EvdevPenQueue;

/* Sets the room (1..65536) and drops what is queued; 0 when the memory is not there (the
 * queue then stays as it was). */
int evdev_pen_queue_resize(EvdevPenQueue* queue, int capacity);
void evdev_pen_queue_free(EvdevPenQueue* queue);
/* Appends a sample; a full queue keeps its samples and drops this one. */
void evdev_pen_queue_push(EvdevPenQueue* queue, const EvdevPenSample* sample);
/* Takes the oldest; 0 when empty. */
int evdev_pen_queue_pop(EvdevPenQueue* queue, EvdevPenSample* out);

#ifdef __cplusplus
}
#endif

#endif
