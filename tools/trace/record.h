/* The recorder's runtime, called by the generated interposing exports (record_calls.c).
 *
 * Each export of the interposer begins a call, adds its arguments in order, writes the line
 * (flushed, so that a trace ends with the call a crashing host was in), calls the engine's
 * own export, adds the result and ends the call, which adds the outputs. */
#ifndef ORV_TRACE_RECORD_H
#define ORV_TRACE_RECORD_H

#include <stddef.h>
#include <stdint.h>

#include "trace_format.h"

#define TRACE_MAX_ARGUMENTS 64

/* A buffer the engine may write, or a file a path names: checked after the call. */
typedef struct {
    const uint8_t* pointer;
    TraceExtent extent;
    int region;
    int index; /* the argument's position */
    int isPath;
    const char* path;
    int fileExisted;
    TraceHash fileHash;
} TraceOutput;

typedef struct {
    TraceText line;
    TraceOutput outputs[TRACE_MAX_ARGUMENTS];
    int outputCount;
    int argumentCount;
} TraceCall;

extern TraceState trace_state;

/* The engine's own export of that name, never `self` (the process stops with a message when
 * there is none). */
typedef void (*TraceFunction)(void);
void* trace_resolve(const char* name, TraceFunction self);

/* Returns 1 when the call is recorded; 0 when it passes straight through: a call made from
 * inside another one, or no trace could be written. */
int trace_begin(TraceCall* c, const char* name);
void trace_int(TraceCall* c, int64_t v);
void trace_uint(TraceCall* c, uint64_t v);
void trace_float(TraceCall* c, double v);
void trace_text(TraceCall* c, const char* s);
void trace_path(TraceCall* c, const char* s);
void trace_handle(TraceCall* c, const void* p);
void trace_buffer(TraceCall* c, const void* p, int written, TraceExtent extent);
/* Writes the line so far; the engine is called next. */
void trace_call(TraceCall* c);
void trace_result_int(TraceCall* c, int64_t v);
void trace_result_float(TraceCall* c, double v);
void trace_result_text(TraceCall* c, const char* s);
void trace_result_handle(TraceCall* c, const void* p);
void trace_end(TraceCall* c);

/* Layer and mask hashes of the image, before a call that releases or rebuilds it. */
void trace_checkpoint(void);

#endif
