/* A WinTab-compatible tablet library for tests: it reports the axis, the context and the
 * queued packets a script file tells it, and records what it was asked.
 *
 * The script is the file named by the environment setting ORV_TEST_TABLET_SCRIPT, read
 * afresh by every WTInfoA and WTOpenA. One command a line ('#' starts a comment):
 *   axis MIN MAX           the normal-pressure axis; without it WTInfoA(devices, pressure)
 *                          answers 0
 *   open-fails             WTOpenA answers 0
 *   queue-fails            WTQueueSizeSet answers 0
 *   packet STATUS X Y P    one packet
 *   stroke N X0 Y0 X1 Y1 P0 P1
 *                          N packets from (X0, Y0, P0) to (X1, Y1, P1), evenly spaced
 *                          (integer steps), status 0
 *   event                  ends a batch
 * The packets form batches; a context's queue starts empty, and a WTPacketsGet that finds it
 * empty first moves the next batch into it. Built once whole and once without WTPacketsGet. */
#ifndef ORV_TEST_WINTAB_H
#define ORV_TEST_WINTAB_H

#include <stdint.h>

#include "os/wintab_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TestWinTabReport {
    int32_t opens;             /* WTOpenA calls that opened a context */
    int32_t closes;            /* WTClose calls on an open context */
    void* window;              /* the window of the last WTOpenA */
    int32_t enable;            /* its enable argument */
    OrvWinTabContext context;  /* the record it was given */
    int32_t queueSize;         /* the last WTQueueSizeSet request */
    int32_t lastMaxPackets;    /* the last WTPacketsGet's maximum */
    int32_t lastBufferWasNull; /* 1 when that call discarded */
} TestWinTabReport;

/* What the library has been asked since it was loaded. */
const TestWinTabReport* TestWinTabGetReport(void);

#ifdef __cplusplus
}
#endif

#endif
