/* Replays a call trace against the engine and checks that every picture comes out as it was
 * recorded: the bytes each call left in the host's buffers, the files it wrote and the layer
 * and mask hashes at the checkpoints. Results (return values) that differ are reported; they
 * may come from the machine (memory figures, a tablet) rather than from the pictures.
 *
 * A trace is outside input. Every path it names is mapped into one folder, every buffer the
 * engine is given is at least as large as the header's conventions say, and a malformed line
 * stops the replay with a message. */
#ifndef ORV_TRACE_REPLAY_H
#define ORV_TRACE_REPLAY_H

#include <stdint.h>
#include <stdio.h>

typedef struct {
    const char* trace;
    /* Where the files the trace reads and writes live; null: a temporary folder, removed at
     * the end. */
    const char* files;
    /* Writes the view of every render (ORV_Render) there as view-NNN.png; null: none. */
    const char* views;
    /* Prints one line per picture written ("picture PATH WIDTH HEIGHT LINE"). */
    int listPictures;
    FILE* log; /* messages; null: stderr */
} ReplayOptions;

/* One replayed call, as the hooks see it. */
typedef struct {
    const char* name;
    long line;
    int argumentCount;
    int64_t integers[64];       /* each argument read as an integer (0 where it is not one) */
    uint8_t* pointers[64];      /* each buffer argument's pointer (null where it is not one) */
    const uint8_t* regions[64]; /* the whole host buffer each pointer lies in, and its size */
    size_t regionSizes[64];
    int64_t viewWidth, viewHeight; /* the view size the engine was last given */
} ReplayCall;

typedef struct {
    void (*afterCall)(void* user, const ReplayCall* call);
    void* user;
} ReplayHooks;

typedef struct {
    long calls;
    long outputsChecked, outputsDiffer;
    long checkpoints, checkpointsDiffer;
    long resultsDiffer;
    long pictures;
    int incompleteLast; /* the host ended inside the last call */
    int error;          /* the trace could not be read or replayed to its end */
} ReplayResult;

/* Replays the whole trace; returns 0 when every picture matched, 1 when one differed, 2 when
 * the trace could not be replayed. */
int orv_replay(const ReplayOptions* options, const ReplayHooks* hooks, ReplayResult* result);

#endif
