/* Between the replay's runtime (replay.c) and the generated calls (replay_calls.c). Each
 * generated call reads its arguments by position, places its buffers, calls the export and
 * hands over the result. */
#ifndef ORV_TRACE_REPLAY_INTERNAL_H
#define ORV_TRACE_REPLAY_INTERNAL_H

#include <stdint.h>

#include "trace_format.h"

typedef struct Replay Replay;

extern TraceState replay_state;

int64_t replay_int(Replay* r, int index);
double replay_float(Replay* r, int index);
const char* replay_text(Replay* r, int index);
const char* replay_path(Replay* r, int index);
void* replay_handle(Replay* r, int index);
/* Places buffer argument `index`, at least `needed` bytes around its pointer. */
void replay_buffer(Replay* r, int index, TraceExtent needed);
/* 1 when every argument was read and every buffer placed; the call goes ahead. */
int replay_ready(Replay* r);
void* replay_pointer(Replay* r, int index);
void replay_result_int(Replay* r, int64_t v);
void replay_result_float(Replay* r, double v);
void replay_result_text(Replay* r, const char* s);
void replay_result_handle(Replay* r, const void* p);

typedef struct {
    const char* name;
    int argumentCount;
    void (*call)(Replay* r);
} ReplayEntry;

/* Every export of the header, sorted by name. */
extern const ReplayEntry replay_entries[];
extern const int replay_entry_count;

#endif
