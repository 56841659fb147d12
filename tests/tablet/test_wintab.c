/* The test tablet library; see test_wintab.h. */
#include "test_wintab.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
#  define EXPORT /* test_wintab_*.def lists the exports, the WinTab ones with their ordinals */
#else
/* Keeps the entry points visible to dlsym even when the library is built with hidden symbols by
   default. */
#  define EXPORT __attribute__((visibility("default")))
#endif

/* Packets and batches beyond these limits are dropped silently. Packets that follow the last
   recorded batch end are never delivered. */
enum { MAX_PACKETS = 4096, MAX_BATCHES = 64 };

typedef struct Script {
    int hasAxis;
    OrvWinTabAxis axis;
    int openFails;
    int queueFails;
    OrvWinTabPacket packets[MAX_PACKETS];
    int count;
    int batchEnd[MAX_BATCHES]; /* one past the last packet of each batch */
    int batches;
} Script;

/* WTOpenA fills this with its own copy of the script, so later edits to the file do not reach an
   open context. */
typedef struct Context {
    int open;
    Script script;
    int nextBatch;
    int head, tail; /* the queue: packets[head..tail) of the script */
} Context;

/* Its address doubles as the context handle that the other entries check. */
static Context g_context; /* one context at a time is enough for the tests */
static TestWinTabReport g_report;

static void Push(Script* s, uint32_t status, int32_t x, int32_t y, uint32_t pressure) {
    if (s->count >= MAX_PACKETS) return;
    s->packets[s->count].pkStatus = status;
    s->packets[s->count].pkX = x;
    s->packets[s->count].pkY = y;
    s->packets[s->count].pkNormalPressure = pressure;
    ++s->count;
}

/* Two ends without a packet between them make an empty batch: "event" followed by one packet gives
   the ends 0 and 1. */
static void EndBatch(Script* s) {
    if (s->batches < MAX_BATCHES) s->batchEnd[s->batches++] = s->count;
}

static void ReadScript(Script* s) {
    const char* path = getenv("ORV_TEST_TABLET_SCRIPT");
    FILE* f = path != NULL ? fopen(path, "r") : NULL;
    char line[256];
    /* Cleared before the file check, so a missing script means no axis, no failures and no
       packets. Lines that match no command are skipped, comments among them. */
    memset(s, 0, sizeof *s);
    if (f == NULL) return;
    while (fgets(line, sizeof line, f) != NULL) {
        long long a, b, c, d, e, g, h; /* 64 bits on every platform, unlike long */
        unsigned long long status;
        if (sscanf(line, "axis %lld %lld", &a, &b) == 2) {
            s->hasAxis = 1;
            s->axis.axMin = (int32_t)a;
            s->axis.axMax = (int32_t)b;
        } else if (strncmp(line, "open-fails", 10) == 0) {
            s->openFails = 1;
        } else if (strncmp(line, "queue-fails", 11) == 0) {
            s->queueFails = 1;
        } else if (sscanf(line, "packet %llu %lld %lld %lld", &status, &a, &b, &c) == 4) {
            Push(s, (uint32_t)status, (int32_t)a, (int32_t)b, (uint32_t)c);
        } else if (sscanf(line, "stroke %lld %lld %lld %lld %lld %lld %lld", &a, &b, &c, &d, &e, &g, &h) == 7) {
            long long i, n = a;
            for (i = 0; i < n; ++i) {
                /* Dividing by n - 1 puts the last packet exactly on the end point; a stroke of one
                   packet divides by 1 and stays at the start. With 300 packets from y 0 to 598,
                   packet 255 gets 598 * 255 / 299 = 510. */
                const long long den = n > 1 ? n - 1 : 1;
                Push(s, 0, (int32_t)(b + (d - b) * i / den), (int32_t)(c + (e - c) * i / den),
                     (uint32_t)(g + (h - g) * i / den));
            }
        } else if (strncmp(line, "event", 5) == 0) {
            EndBatch(s);
        }
    }
    fclose(f);
    /* Closes the packets after the last event, so a script without events forms a single batch. */
    EndBatch(s);
}

EXPORT const TestWinTabReport* TestWinTabGetReport(void) { return &g_report; }

EXPORT uint32_t ORV_WINTAB_CALL WTInfoA(uint32_t category, uint32_t index, void* output) {
    static Script s;
    /* ReadScript clears the static first, so nothing carries over between calls. */
    ReadScript(&s);
    if (category == ORV_WTI_DEVICES && index == ORV_DVC_NPRESSURE) {
        if (!s.hasAxis) return 0;
        if (output != NULL) memcpy(output, &s.axis, sizeof s.axis);
        return sizeof s.axis;
    }
    /* As with the axis, a null output still gets the record's size as the answer. */
    if (category == ORV_WTI_DEFCONTEXT && index == 0) {
        if (output != NULL) {
            OrvWinTabContext c;
            memset(&c, 0, sizeof c);
            strcpy(c.lcName, "test default context");
            c.lcPktData = 0xFFFF;
            c.lcBtnDnMask = 0x5;
            c.lcBtnUpMask = 0x3;
            c.lcInExtX = 10000;
            c.lcInExtY = 10000;
            c.lcSysMode = 1;
            memcpy(output, &c, sizeof c);
        }
        return sizeof(OrvWinTabContext);
    }
    return 0;
}

EXPORT void* ORV_WINTAB_CALL WTOpenA(void* window, OrvWinTabContext* context, int32_t enable) {
    Script s;
    ReadScript(&s);
    if (s.openFails || context == NULL) return NULL;
    /* Starts with an empty queue before the first batch. A failed open returns earlier and leaves
       the current context and the report untouched. */
    memset(&g_context, 0, sizeof g_context);
    g_context.script = s;
    g_context.open = 1;
    g_report.opens++;
    g_report.window = window;
    g_report.enable = enable;
    g_report.context = *context;
    return &g_context;
}

EXPORT int32_t ORV_WINTAB_CALL WTQueueSizeSet(void* context, int32_t packets) {
    if (context != &g_context || !g_context.open) return 0;
    /* The request is recorded even when the script makes it fail; it does not limit the queue. */
    g_report.queueSize = packets;
    return g_context.script.queueFails ? 0 : 1;
}

#ifndef TEST_WINTAB_WITHOUT_PACKETS_GET
EXPORT int32_t ORV_WINTAB_CALL WTPacketsGet(void* context, int32_t maxPackets, void* packets) {
    Context* c = &g_context;
    int32_t taken = 0;
    if (context != c || !c->open) return 0;
    g_report.lastMaxPackets = maxPackets;
    g_report.lastBufferWasNull = packets == NULL;
    /* At most one batch is moved per call, and only if the queue was empty on entry. A stroke of
       300 read 256 at a time thus gives 256, then 44, then 0. */
    if (c->head == c->tail && c->nextBatch < c->script.batches) {
        c->tail = c->script.batchEnd[c->nextBatch++];
    }
    while (taken < maxPackets && c->head < c->tail) {
        /* With a null buffer the packets are still consumed and counted, which discards them. */
        if (packets != NULL)
            memcpy((OrvWinTabPacket*)packets + taken, &c->script.packets[c->head], sizeof(OrvWinTabPacket));
        ++c->head;
        ++taken;
    }
    return taken;
}
#endif

EXPORT int32_t ORV_WINTAB_CALL WTClose(void* context) {
    /* Closing twice answers 0 and is not counted again. */
    if (context != &g_context || !g_context.open) return 0;
    g_context.open = 0;
    g_report.closes++;
    return 1;
}
