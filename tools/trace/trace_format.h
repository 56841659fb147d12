/* The call trace: a line-based text file of every call a host made into orvcore.
 *
 *   orvtrace 1                              the first line
 *   # ...                                   a comment
 *   blob HASH LENGTH DATA                   bytes stored by content (zlib, then base64), each
 *                                           once, before the first line that uses them
 *   check SLOT=HASH ... mask=HASH           layer and mask hashes of the image at this point
 *   drop REGION                             a host buffer that the trace no longer refers to
 *   ORV_Name ARG ... [= RESULT] [-> OUT ...] one call, its result and its outputs
 *
 * Arguments: integers in decimal; floating point in C's hexadecimal form ("0x1.8p+1"), exact;
 * texts in double quotes with C escapes (every byte outside printable ASCII as \xHH), or null;
 * window handles as "handle" or null (replayed as null); host buffers as
 *   bREGION:START:LENGTH[@POINTER][=HASH]
 * the bytes START..START+LENGTH of host buffer REGION, passed as a pointer to byte POINTER of
 * it (START unless the rows run bottom-up); =HASH gives the bytes (a blob), and without it
 * they are what the previous calls left there. Texts that name files may carry the file:
 *   file=HASH:"path"   the file held the blob HASH      file#HASH:"path"  the file was as
 *                                                        the trace left it, with that hash
 * Outputs: INDEX#HASH for the bytes a call left in its buffer argument INDEX (counted from 0),
 * or in the file its path argument INDEX names (INDEX#- when the call removed the file).
 * The last line lacks its newline and its outputs when the host ended inside the call. */
#ifndef ORV_TRACE_FORMAT_H
#define ORV_TRACE_FORMAT_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#define TRACE_MAGIC "orvtrace 1"

typedef struct {
    uint64_t lo, hi;
} TraceHash;

/* A 128-bit hash of bytes: not cryptographic, the same on every machine. */
TraceHash trace_hash(const void* data, size_t length);
int trace_hash_equal(TraceHash a, TraceHash b);
/* 32 hexadecimal digits and a NUL. */
void trace_hash_text(TraceHash h, char out[33]);
int trace_hash_parse(const char* text, size_t length, TraceHash* out);

/* A growable text. */
typedef struct {
    char* data;
    size_t length, capacity;
} TraceText;
void trace_text_append(TraceText* t, const char* s, size_t n);
void trace_text_printf(TraceText* t, const char* format, ...) __attribute__((format(printf, 2, 3)));
/* A quoted, escaped text (or null). */
void trace_text_quote(TraceText* t, const char* s);
void trace_text_free(TraceText* t);

/* Bytes as zlib-compressed base64, and back. decode returns 0 on malformed input or a length
 * that is not `expected`; the caller frees *out. */
int trace_blob_encode(const void* data, size_t length, TraceText* out);
int trace_blob_decode(const char* text, size_t textLength, size_t expected, uint8_t** out);

/* Where a host buffer's bytes lie around the pointer passed: from pointer + start (start <= 0
 * for rows that run bottom-up), length bytes; a length of -1 when the arguments describe a
 * buffer beyond any real size (the replay refuses such a call). The generated code computes it
 * from the call's arguments and the tracked state by the header's conventions
 * (tools/codegen/orvdecl.py). */
typedef struct {
    int64_t start;
    int64_t length;
} TraceExtent;
TraceExtent trace_extent_bytes(int64_t length);
TraceExtent trace_extent_rows(int64_t step, int64_t rows, int64_t rowBytes);
TraceExtent trace_extent_packed(int64_t width, int64_t height, int64_t pixelBytes);
TraceExtent trace_extent_rect(int64_t x, int64_t y, int64_t width, int64_t height, int64_t rowPixels,
                              int64_t pixelBytes);

/* The engine state that buffer sizes depend on, tracked from the calls that set it. */
typedef struct {
    int64_t image_width, image_height, view_width, view_height;
    int image_exists;
} TraceState;
/* An image side as the engine takes it (outside 0..10000: 100), and a count held to 0 or more. */
int64_t trace_side(int64_t side);
int64_t trace_count(int64_t count);

/* The functions a checkpoint reads the image with. */
typedef struct {
    int32_t (*GetLayerCount)(void);
    void (*GetRGBA64Layer)(uint8_t* rgba64, int32_t rowStep, int32_t layer);
    void (*SaveMask)(uint8_t* rgb, int32_t rowStep);
} TraceImageReaders;
/* "check SLOT=HASH ... mask=HASH" for the image of that size, without the newline; 0 (and
 * nothing appended) when the image is too large to be read at once. */
int trace_checkpoint_text(const TraceImageReaders* readers, int64_t width, int64_t height, TraceText* out);

/* A whole file's bytes (0 when it is not a readable regular file of at most `limit` bytes). */
int trace_read_file(const char* path, size_t limit, uint8_t** data, size_t* length);

#endif
