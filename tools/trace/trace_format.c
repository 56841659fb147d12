/* Pieces of the trace format shared by the recorder and the replay. */
#define _GNU_SOURCE
#include "trace_format.h"

#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

/* ---- hash: four lanes of multiply-rotate over 64-bit words, folded twice ----------------- */

static uint64_t rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

/* The multiplications carry bits upward and the rotation brings the high ones back down, so every
   bit of v can reach the whole lane. Both constants are odd, which makes each step reversible: for
   the same h, two different words give two different results. */
static uint64_t lane(uint64_t h, uint64_t v) {
    h += v * 0xC2B2AE3D27D4EB4FULL;
    h = rotl(h, 31);
    return h * 0x9E3779B97F4A7C15ULL;
}

static uint64_t fold(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

static uint64_t load64(const uint8_t* p) {
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}

/* Whole 32-byte blocks feed the four lanes side by side, the remaining whole words go through lane
   a, and the last 1 to 7 bytes go into d. For 45 bytes that is one block, one word and a tail of
   5. Changing a constant, a rotation or this order changes every hash, so existing traces would
   stop matching. */
TraceHash trace_hash(const void* data, size_t length) {
    const uint8_t* p = (const uint8_t*)data;
    uint64_t a = 0x243F6A8885A308D3ULL, b = 0x13198A2E03707344ULL, c = 0xA4093822299F31D0ULL, d = 0x082EFA98EC4E6C89ULL;
    size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        a = lane(a, load64(p + i));
        b = lane(b, load64(p + i + 8));
        c = lane(c, load64(p + i + 16));
        d = lane(d, load64(p + i + 24));
    }
    for (; i + 8 <= length; i += 8) a = lane(a, load64(p + i)), a = rotl(a, 17) ^ b;
    if (i < length) {
        uint64_t tail = 0;
        memcpy(&tail, p + i, length - i);
        /* The number of tail bytes goes into the top byte, so tails of zeros that differ in length
           still give different words. */
        d = lane(d, tail ^ ((uint64_t)(length - i) << 56));
    }
    TraceHash h;
    h.lo = fold(a + rotl(b, 7) + rotl(c, 12) + rotl(d, 18) + (uint64_t)length);
    /* Taking in the finished h.lo brings the length, which is added there, into the high half as
       well. */
    h.hi = fold(d ^ rotl(c, 23) ^ rotl(b, 29) ^ rotl(a, 41) ^ h.lo);
    return h;
}

int trace_hash_equal(TraceHash a, TraceHash b) { return a.lo == b.lo && a.hi == b.hi; }

void trace_hash_text(TraceHash h, char out[33]) {
    /* The high half comes first and both are padded to 16 digits; trace_hash_parse relies on this
       order and on the fixed width of 32. */
    snprintf(out, 33, "%016llx%016llx", (unsigned long long)h.hi, (unsigned long long)h.lo);
}

static int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/* Takes exactly 32 digits of either case from text, which needs no terminator. On failure *out is
   left untouched. */
int trace_hash_parse(const char* text, size_t length, TraceHash* out) {
    uint64_t words[2] = {0, 0};
    if (length != 32) return 0;
    for (size_t i = 0; i < 32; ++i) {
        const int v = hex_value(text[i]);
        if (v < 0) return 0;
        words[i / 16] = (words[i / 16] << 4) | (uint64_t)v;
    }
    out->hi = words[0];
    out->lo = words[1];
    return 1;
}

/* ---- growable text ------------------------------------------------------------------------ */

static void reserve(TraceText* t, size_t extra) {
    /* Room for the terminating NUL is counted here, so callers pass just the text's own length.
       With 250 bytes held and 10 more wanted, 261 are needed and a capacity of 256 doubles to 512. */
    if (t->length + extra + 1 <= t->capacity) return;
    size_t capacity = t->capacity ? t->capacity : 256;
    while (capacity < t->length + extra + 1) capacity *= 2;
    char* grown = (char*)realloc(t->data, capacity);
    /* Running out of memory ends the process, which is why the append functions have no failure to
       report. */
    if (grown == NULL) abort();
    t->data = grown;
    t->capacity = capacity;
}

/* s must not point into t's own text, because reserve may move that buffer before the copy.
   Appending 0 bytes still leaves a terminated text. */
void trace_text_append(TraceText* t, const char* s, size_t n) {
    reserve(t, n);
    memcpy(t->data + t->length, s, n);
    t->length += n;
    t->data[t->length] = 0;
}

void trace_text_printf(TraceText* t, const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) return;
    /* n leaves out the NUL, so 255 characters still fit in the local buffer and 256 take the
       second pass. */
    if ((size_t)n < sizeof small) {
        trace_text_append(t, small, (size_t)n);
        return;
    }
    reserve(t, (size_t)n);
    /* The first vsnprintf used up the argument list, so it has to be started again before the text
       is formatted in place. */
    va_start(args, format);
    vsnprintf(t->data + t->length, (size_t)n + 1, format, args);
    va_end(args);
    t->length += (size_t)n;
}

void trace_text_quote(TraceText* t, const char* s) {
    if (s == NULL) {
        /* Written without quotes, so a null pointer stays distinct from the text "null". */
        trace_text_append(t, "null", 4);
        return;
    }
    trace_text_append(t, "\"", 1);
    /* Read as unsigned so that bytes from 0x80 up compare as large values and print as two hex
       digits, which the fixed length of 4 below depends on: a tab becomes \x09. */
    for (const unsigned char* p = (const unsigned char*)s; *p; ++p) {
        char e[8];
        if (*p == '"' || *p == '\\') {
            e[0] = '\\', e[1] = (char)*p;
            trace_text_append(t, e, 2);
        } else if (*p == '\n') {
            trace_text_append(t, "\\n", 2);
        } else if (*p < 0x20 || *p >= 0x7F) {
            snprintf(e, sizeof e, "\\x%02x", *p);
            trace_text_append(t, e, 4);
        } else {
            trace_text_append(t, (const char*)p, 1);
        }
    }
    trace_text_append(t, "\"", 1);
}

void trace_text_free(TraceText* t) {
    free(t->data);
    t->data = NULL;
    t->length = t->capacity = 0;
}

/* ---- blobs: zlib, then base64 ------------------------------------------------------------ */

static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/* Appends to out, and leaves it unchanged when it returns 0, since nothing is written there until
   the compression has succeeded. */
int trace_blob_encode(const void* data, size_t length, TraceText* out) {
    uLongf packedLength = compressBound((uLong)length);
    uint8_t* packed = (uint8_t*)malloc(packedLength ? packedLength : 1);
    if (packed == NULL) return 0;
    if (compress2(packed, &packedLength, (const Bytef*)data, (uLong)length, 1) != Z_OK) {
        free(packed);
        return 0;
    }
    /* Every started group of 3 bytes becomes 4 characters: 10 packed bytes need 16. The write
       pointer is taken after this call because reserve may move the text. */
    reserve(out, (packedLength + 2) / 3 * 4);
    char* o = out->data + out->length;
    size_t i = 0;
    for (; i + 3 <= packedLength; i += 3) {
        const uint32_t v = (uint32_t)packed[i] << 16 | (uint32_t)packed[i + 1] << 8 | packed[i + 2];
        *o++ = kBase64[v >> 18], *o++ = kBase64[(v >> 12) & 63], *o++ = kBase64[(v >> 6) & 63], *o++ = kBase64[v & 63];
    }
    /* One byte left over gives two digits and "==", two bytes give three digits and "=". */
    if (i < packedLength) {
        const uint32_t v = (uint32_t)packed[i] << 16 | (i + 1 < packedLength ? (uint32_t)packed[i + 1] << 8 : 0);
        *o++ = kBase64[v >> 18], *o++ = kBase64[(v >> 12) & 63];
        *o++ = i + 1 < packedLength ? kBase64[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
    out->length = (size_t)(o - out->data);
    out->data[out->length] = 0;
    free(packed);
    return 1;
}

static int base64_value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

int trace_blob_decode(const char* text, size_t textLength, size_t expected, uint8_t** out) {
    *out = NULL;
    if (textLength % 4 != 0) return 0;
    /* The extra byte keeps the request above zero for an empty text. */
    uint8_t* packed = (uint8_t*)malloc(textLength / 4 * 3 + 1);
    if (packed == NULL) return 0;
    size_t n = 0;
    for (size_t i = 0; i < textLength; i += 4) {
        int v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = text[i + k] == '=' && i + 4 == textLength && k >= 2 ? -2 : base64_value(text[i + k]);
        /* -2 marks padding, accepted just in the last two places of the final group; -1 is a bad
           character. Padding in the third place demands it in the fourth too, so "QQ=A" is
           refused. */
        if (v[0] < 0 || v[1] < 0 || v[2] == -1 || v[3] == -1 || (v[2] == -2 && v[3] != -2)) {
            free(packed);
            return 0;
        }
        const uint32_t w = (uint32_t)v[0] << 18 | (uint32_t)v[1] << 12 | (uint32_t)(v[2] < 0 ? 0 : v[2]) << 6 |
            (uint32_t)(v[3] < 0 ? 0 : v[3]);
        packed[n++] = (uint8_t)(w >> 16);
        if (v[2] >= 0) packed[n++] = (uint8_t)(w >> 8);
        if (v[3] >= 0) packed[n++] = (uint8_t)w;
    }
    uint8_t* data = (uint8_t*)malloc(expected ? expected : 1);
    uLongf length = (uLongf)expected;
    /* length goes in as the room available and comes back as the bytes produced. Data that
       inflates to more than expected makes uncompress fail, and data that inflates to less is
       caught by the comparison. */
    const int ok = data != NULL && uncompress(data, &length, packed, (uLong)n) == Z_OK && length == expected;
    free(packed);
    if (!ok) {
        free(data);
        return 0;
    }
    *out = data;
    return 1;
}

int trace_read_file(const char* path, size_t limit, uint8_t** data, size_t* length) {
    *data = NULL;
    *length = 0;
    /* O_NONBLOCK keeps the open from waiting on a pipe without a writer, and O_NOCTTY keeps a
       terminal from becoming the controlling one. The type is then checked on the open descriptor,
       so the file tested is the file read. */
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return 0;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (uint64_t)st.st_size > limit) {
        close(fd);
        return 0;
    }
    uint8_t* bytes = (uint8_t*)malloc((size_t)st.st_size + 1);
    size_t have = 0;
    while (bytes != NULL && have < (size_t)st.st_size) {
        const ssize_t n = read(fd, bytes + have, (size_t)st.st_size - have);
        if (n <= 0) break;
        have += (size_t)n;
    }
    close(fd);
    /* A file that shrank after its size was taken, or a failed read, gives 0 rather than partial
       bytes. */
    if (bytes == NULL || have != (size_t)st.st_size) {
        free(bytes);
        return 0;
    }
    *data = bytes;
    *length = have;
    return 1;
}

/* ---- extents and state ------------------------------------------------------------------ */

/* No host buffer this large exists; an extent beyond it comes from arguments out of range. */
static const int64_t kLargestExtent = (int64_t)1 << 40;

static const TraceExtent kNoBytes = {0, 0};
static const TraceExtent kBeyondAnyBuffer = {0, -1};

static TraceExtent extent(int64_t start, int64_t length) {
    if (length <= 0) return kNoBytes;
    if (length > kLargestExtent || start < -kLargestExtent) return kBeyondAnyBuffer;
    const TraceExtent e = {start, length};
    return e;
}

TraceExtent trace_extent_bytes(int64_t length) { return extent(0, length); }

/* The last row reaches rowBytes past its start, even where rows overlap (a step below a row's
 * bytes, or 0). */
TraceExtent trace_extent_rows(int64_t step, int64_t rows, int64_t rowBytes) {
    if (rows <= 0 || rowBytes < 0) return kNoBytes;
    if (rows > kLargestExtent || step < -kLargestExtent || step > kLargestExtent || rowBytes > kLargestExtent)
        return kBeyondAnyBuffer;
    const int64_t size = step < 0 ? -step : step;
    /* Dividing first keeps the products below within 64 bits. */
    if (size != 0 && rows > kLargestExtent / size) return kBeyondAnyBuffer;
    const int64_t reach = (rows - 1) * size + rowBytes;
    /* The length is the larger of the last row's end and the full steps. Step -100 with 3 rows of
       80 bytes reaches 280, so 300 full bytes from -200 are taken; step 40 with the same rows
       reaches 160, more than 120. */
    return extent(step < 0 ? (rows - 1) * step : 0, reach > size * rows ? reach : size * rows);
}

TraceExtent trace_extent_packed(int64_t width, int64_t height, int64_t pixelBytes) {
    if (width <= 0 || height <= 0) return kNoBytes;
    /* The limit is divided rather than the sides multiplied, so the product cannot overflow before
       it is tested. pixelBytes must be positive. */
    if (width > kLargestExtent / height / pixelBytes) return kBeyondAnyBuffer;
    return extent(0, width * height * pixelBytes);
}

/* A rectangle that starts left of or above the buffer lies outside it. */
TraceExtent trace_extent_rect(int64_t x, int64_t y, int64_t width, int64_t height, int64_t rowPixels,
                              int64_t pixelBytes) {
    if (width <= 0 || height <= 0) return kNoBytes;
    if (x < 0 || y < 0 || rowPixels < 0 || x > kLargestExtent || y > kLargestExtent || width > kLargestExtent ||
        height > kLargestExtent || rowPixels > kLargestExtent / (y + height))
        return kBeyondAnyBuffer;
    /* Counts from the buffer's start to the rectangle's last pixel, without the rest of that row.
       A 20 by 4 rectangle at (10, 5) in rows of 100 pixels needs 8 * 100 + 30 = 830 pixels. */
    const int64_t pixels = (y + height - 1) * rowPixels + x + width;
    if (pixels > kLargestExtent / pixelBytes) return kBeyondAnyBuffer;
    return extent(0, pixels * pixelBytes);
}

int64_t trace_side(int64_t side) { return side < 0 || side > 10000 ? 100 : side; }
int64_t trace_count(int64_t count) { return count < 0 ? 0 : count; }

/* ---- checkpoints -------------------------------------------------------------------------- */

/* Images larger than this are not read back for a checkpoint. */
static const int64_t kLargestCheckpoint = (int64_t)1 << 30;

int trace_checkpoint_text(const TraceImageReaders* r, int64_t width, int64_t height, TraceText* out) {
    if (width <= 0 || height <= 0 || width * height * 8 > kLargestCheckpoint) return 0;
    const size_t size = (size_t)(width * height * 8);
    uint8_t* plane = (uint8_t*)malloc(size);
    if (plane == NULL) return 0;
    /* A slot that holds no plane of the image's size leaves the buffer as it was. */
    memset(plane, 0xA5, size);
    const TraceHash untouched = trace_hash(plane, size);
    const int32_t planes = r->GetLayerCount();
    char hex[33];
    trace_text_append(out, "check", 5);
    /* Slots may have gaps, so the search runs until as many planes are found as the engine
       reports, or 64 slots have been tried. */
    for (int32_t slot = 0, found = 0; slot < 64 && found < planes; ++slot) {
        r->GetRGBA64Layer(plane, (int32_t)(width * 8), slot);
        const TraceHash h = trace_hash(plane, size);
        if (trace_hash_equal(h, untouched)) continue;
        ++found;
        trace_hash_text(h, hex);
        trace_text_printf(out, " %d=%s", (int)slot, hex);
        /* The pattern must be restored after each plane found; otherwise the next empty slot would
           show that plane's bytes and count as another. */
        memset(plane, 0xA5, size);
    }
    /* The mask takes 3 bytes a pixel and reuses the start of the 8-byte plane. Clearing it first
       gives any byte SaveMask leaves alone a fixed value in the hash. */
    memset(plane, 0, (size_t)(width * height * 3));
    r->SaveMask(plane, (int32_t)(width * 3));
    trace_hash_text(trace_hash(plane, (size_t)(width * height * 3)), hex);
    trace_text_printf(out, " mask=%s", hex);
    free(plane);
    return 1;
}
