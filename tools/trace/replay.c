/* The replay's runtime: reads the trace line by line, keeps the host buffers the trace names
 * (regions) and the files it uses, and checks every output against the recording. */
#define _GNU_SOURCE
#include "replay.h"

#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <orvcore.h>

#include "replay_internal.h"
#include "trace_format.h"

/* The functions below only read this: the view size after each replayed call and the image size at
   each checkpoint. Whatever replays a call that changes them must update it before returning. */
TraceState replay_state;

/* Buffers and files larger than this are refused as malformed. */
static const int64_t kLargestRegion = (int64_t)4 << 30;
static const size_t kLargestFile = (size_t)256 << 20;
/* The recorder numbers buffers from 1 up; no session comes near this many. */
static const size_t kMostRegionIds = (size_t)1 << 22;
/* kMostArguments equals the recorder's TRACE_MAX_ARGUMENTS, so the two must change together. It
   sizes the per-call arrays of Replay. */
enum { kMostArguments = 64, kMostDifferencesShown = 10 };

/* A host buffer, found by its id as the index in Replay.regions. `bytes` is null until a call
   first names the id, and again after a drop. */
typedef struct {
    uint8_t* bytes;
    size_t size;
} Region;

/* The contents of a buffer or file, kept in their encoded form and decoded at each use. `length`
   is the decoded size and `textLength` the encoded one. A null `text` marks a free slot of the
   hash table. */
typedef struct {
    TraceHash hash;
    size_t length;
    char* text;
    size_t textLength;
} Blob;

/* Both strings are owned here. The array of pairs may move as it grows, but the strings stay put,
   so a mapped path can be handed out for the rest of the replay. */
typedef struct {
    char* original;
    char* mapped;
} MappedPath;

/* A slice of the line being read, not null-terminated: its length must go with each use, and it is
   valid only until the next line is read. */
typedef struct {
    const char* text;
    size_t length;
} Token;

/* One buffer argument of the current call. */
typedef struct {
    /* The offsets count from the region's first byte. `start` and `length` span the recorded
       bytes, while `pointer` is where the engine's argument points, which can lie elsewhere in the
       span, as for an image addressed from its last row. */
    int region;
    size_t start, length, pointer;
    int present;
} Placed;

/* State for one run of orv_replay. The tables of blobs, regions and paths last from line to line,
   while the fields of the current call are set anew by replay_call. */
struct Replay {
    const ReplayOptions* options;
    const ReplayHooks* hooks;
    ReplayResult* result;
    FILE* log;
    char* folder;
    int ownFolder;
    long line;
    /* Once set it stays set: the reading loop ends after the current line, and replay_ready
       refuses the call. */
    int failed;
    long shownDifferences;

    /* An open-addressed hash table whose capacity is a power of two, so that a mask can replace
       the modulo. */
    Blob* blobs;
    size_t blobCount, blobCapacity;
    Region* regions;
    size_t regionCapacity;
    MappedPath* paths;
    size_t pathCount;
    long views;

    /* the current call */
    const ReplayEntry* entry;
    /* Slot 0 holds the call's name and slot k + 1 its argument k. The result and outputs follow,
       if recorded. */
    Token tokens[kMostArguments + 2 + kMostArguments];
    int argumentCount;
    const Token* recordedResult; /* null: none recorded */
    const Token* outputs;
    int outputCount;
    Placed placed[kMostArguments];
    /* Borrowed from `paths`, so not freed with the call. It tells check_outputs which file an
       output means. */
    char* mappedArgument[kMostArguments];
    /* Owned by the current call: replay_call frees them once the outputs are checked, so a text
       given to the engine lives only that long. */
    char* texts[kMostArguments];
    ReplayCall info;
};

/* Only the first failure is logged, since later ones usually follow from it. The caller still has
   to return by itself, which the FAIL macro does for functions without a result. */
static void fail(Replay* r, const char* format, ...) __attribute__((format(printf, 2, 3)));
static void fail(Replay* r, const char* format, ...) {
    va_list args;
    if (r->failed) return;
    r->failed = 1;
    va_start(args, format);
    fprintf(r->log, "line %ld: ", r->line);
    vfprintf(r->log, format, args);
    fputc('\n', r->log);
    va_end(args);
}

/* Stops the replay at a line that cannot be replayed. */
#define FAIL(...)      \
  do {                 \
    fail(__VA_ARGS__); \
    return;            \
  } while (0)

/* A difference from the recording: the first few are shown. */
static void differ(Replay* r, const char* format, ...) __attribute__((format(printf, 2, 3)));
static void differ(Replay* r, const char* format, ...) {
    if (r->shownDifferences++ >= kMostDifferencesShown) return;
    va_list args;
    va_start(args, format);
    fprintf(r->log, "line %ld: ", r->line);
    vfprintf(r->log, format, args);
    fputc('\n', r->log);
    va_end(args);
}

/* ---- numbers and texts in tokens ------------------------------------------------------ */

static int parse_int64(const char* s, size_t n, int64_t* v) {
    /* The token is copied because strtoll needs a terminator. 31 characters are enough for any
       64-bit number in decimal, with its sign. */
    char buf[32];
    if (n == 0 || n >= sizeof buf) return 0;
    memcpy(buf, s, n);
    buf[n] = 0;
    char* end;
    errno = 0;
    if (buf[0] == '-') {
        const long long x = strtoll(buf, &end, 10);
        if (errno || *end) return 0;
        *v = x;
    } else {
        /* Unsigned parsing covers both kinds of recorded integer: 18446744073709551615 becomes -1,
           which a cast to uint64_t turns back. strtoull would accept a leading plus or space, so
           those are refused here. */
        const unsigned long long x = strtoull(buf, &end, 10);
        if (errno || *end || buf[0] == '+' || buf[0] == ' ') return 0;
        *v = (int64_t)x; /* a uint64 above INT64_MAX wraps, as the cast back restores it */
    }
    return 1;
}

/* Reads digits from *s and moves it to the first character after them, so that callers can parse
   fields one after another. On failure neither *s nor *v changes. */
static int parse_size(const char** s, const char* end, size_t* v) {
    const char* p = *s;
    uint64_t x = 0;
    if (p == end || *p < '0' || *p > '9') return 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        /* Tested before multiplying, so x * 10 + 9 cannot overflow. The limit is
           1844674407370955160, which also turns away the last few values that would just fit. */
        if (x > (UINT64_MAX - 9) / 10) return 0;
        x = x * 10 + (uint64_t)(*p - '0');
    }
    *s = p;
    *v = (size_t)x;
    return 1;
}

/* A quoted text into a fresh string; 0 when malformed. "null" gives a null string. */
static int parse_text(const Token* t, char** out) {
    *out = NULL;
    if (t->length == 4 && memcmp(t->text, "null", 4) == 0) return 1;
    if (t->length < 2 || t->text[0] != '"' || t->text[t->length - 1] != '"') return 0;
    /* Unescaping never lengthens a text, and the two quotes are left out, so the token's length
       leaves room for the terminator. */
    char* s = (char*)malloc(t->length);
    if (s == NULL) return 0;
    size_t n = 0;
    for (size_t i = 1; i + 1 < t->length; ++i) {
        char c = t->text[i];
        if (c == '\\') {
            /* The escaped character must come before the closing quote, which is the token's last
               character. In a token of 4 characters with the backslash at 2, only the quote is
               left, and 2 + 2 >= 4 refuses it. */
            if (i + 2 >= t->length) goto bad;
            c = t->text[++i];
            if (c == 'n') {
                c = '\n';
            } else if (c == 'x') {
                if (i + 3 >= t->length) goto bad;
                int v = 0;
                for (int k = 0; k < 2; ++k) {
                    const char h = t->text[++i];
                    /* Only lowercase hex digits count. Any other character adds -1000, which the
                       other digit cannot make up for: f followed by a bad one gives 15 * 16 - 1000
                       = -760, so the test below catches it. */
                    v = v * 16 + (h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : -1000);
                }
                if (v <= 0) goto bad; /* no byte 0 inside a text */
                c = (char)v;
            } else if (c != '"' && c != '\\') {
                goto bad;
            }
        }
        s[n++] = c;
    }
    s[n] = 0;
    *out = s;
    return 1;
bad:
    free(s);
    return 0;
}

/* ---- blobs ---------------------------------------------------------------------------- */

static Blob* blob_find(Replay* r, TraceHash h) {
    if (r->blobCapacity == 0) return NULL;
    /* Linear probing from the hash's low bits. The loop ends because blob_insert keeps at least
       half of the slots free, and entries are never removed, so a free slot proves that the hash
       is absent. */
    for (size_t i = (size_t)h.lo & (r->blobCapacity - 1);; i = (i + 1) & (r->blobCapacity - 1)) {
        if (r->blobs[i].text == NULL) return NULL;
        if (trace_hash_equal(r->blobs[i].hash, h)) return &r->blobs[i];
    }
}

/* Takes ownership of b.text, which must not be null. It does not look for duplicates: the caller
   has to. Growing moves the table, so pointers from blob_find do not outlast an insert. */
static void blob_insert(Replay* r, Blob b) {
    /* Keeps the table at most half full: 256 slots hold 128 blobs, and the 129th (258 > 256)
       doubles them to 512. Each entry is placed again, because its slot depends on the capacity. */
    if ((r->blobCount + 1) * 2 > r->blobCapacity) {
        const size_t capacity = r->blobCapacity ? r->blobCapacity * 2 : 256;
        Blob* grown = (Blob*)calloc(capacity, sizeof *grown);
        if (grown == NULL) abort();
        for (size_t i = 0; i < r->blobCapacity; ++i) {
            if (r->blobs[i].text == NULL) continue;
            size_t j = (size_t)r->blobs[i].hash.lo & (capacity - 1);
            while (grown[j].text != NULL) j = (j + 1) & (capacity - 1);
            grown[j] = r->blobs[i];
        }
        free(r->blobs);
        r->blobs = grown;
        r->blobCapacity = capacity;
    }
    size_t i = (size_t)b.hash.lo & (r->blobCapacity - 1);
    while (r->blobs[i].text != NULL) i = (i + 1) & (r->blobCapacity - 1);
    r->blobs[i] = b;
    ++r->blobCount;
}

/* "blob HASH LENGTH DATA" */
static void read_blob(Replay* r, char* line) {
    char* hash = line + 5;
    char* space = strchr(hash, ' ');
    Blob b;
    const char* p;
    if (space == NULL || !trace_hash_parse(hash, (size_t)(space - hash), &b.hash)) FAIL(r, "malformed blob");
    p = space + 1;
    const char* end = p + strlen(p);
    if (!parse_size(&p, end, &b.length) || *p != ' ' || (int64_t)b.length > kLargestRegion) FAIL(r, "malformed blob");
    ++p;
    /* The hash stands for the contents, so a repeated blob adds nothing and the first one is kept. */
    if (blob_find(r, b.hash) != NULL) return;
    b.textLength = (size_t)(end - p);
    /* The line buffer is reused for the next line, so the text is copied. The extra byte for the
       terminator also keeps an empty text from being a null one, which would read as a free slot. */
    b.text = (char*)malloc(b.textLength + 1);
    if (b.text == NULL) FAIL(r, "out of memory");
    memcpy(b.text, p, b.textLength + 1);
    blob_insert(r, b);
}

/* The blob's bytes, checked against its hash; the caller frees them. */
static uint8_t* blob_bytes(Replay* r, TraceHash h, size_t length) {
    /* The length is compared before decoding, so a buffer whose recorded length disagrees with its
       blob is reported as missing its blob. */
    Blob* b = blob_find(r, h);
    uint8_t* bytes;
    if (b == NULL || b->length != length) {
        fail(r, "a buffer refers to a blob the trace does not hold");
        return NULL;
    }
    if (!trace_blob_decode(b->text, b->textLength, b->length, &bytes) ||
        !trace_hash_equal(trace_hash(bytes, length), h)) {
        free(bytes);
        fail(r, "a blob does not decode to its hash");
        return NULL;
    }
    return bytes;
}

/* ---- regions -------------------------------------------------------------------------- */

static Region* region(Replay* r, size_t id, size_t size) {
    /* Gives the region with at least `size` bytes, or null on a bad id or lack of memory. Regions
       grow and never shrink here. Growth can move the bytes, and a larger id can move the table,
       so neither address may be kept across another call of this function. */
    if (id == 0 || id > kMostRegionIds) return NULL;
    if (id >= r->regionCapacity) {
        /* Doubles until the id is a valid index: id 64 with 64 slots gives 128. The new slots are
           zeroed, since null bytes and size 0 mean an unused region. */
        size_t capacity = r->regionCapacity ? r->regionCapacity : 64;
        while (capacity <= id) capacity *= 2;
        Region* grown = (Region*)realloc(r->regions, capacity * sizeof *grown);
        if (grown == NULL) return NULL;
        memset(grown + r->regionCapacity, 0, (capacity - r->regionCapacity) * sizeof *grown);
        r->regions = grown;
        r->regionCapacity = capacity;
    }
    Region* g = &r->regions[id];
    if (size > g->size || g->bytes == NULL) {
        /* An empty region still gets one byte, so that a present buffer has a non-null address and
           stays distinct from a null argument. */
        uint8_t* grown = (uint8_t*)realloc(g->bytes, size ? size : 1);
        if (grown == NULL) return NULL;
        /* Bytes the trace has not given are zero rather than leftovers of the heap, so that
           repeated replays start from the same contents. */
        if (size > g->size) memset(grown + g->size, 0, size - g->size);
        g->bytes = grown;
        if (size > g->size) g->size = size;
    }
    return g;
}

static void drop(Replay* r, const char* text) {
    const char* p = text;
    size_t id;
    if (!parse_size(&p, p + strlen(p), &id) || *p) FAIL(r, "malformed drop");
    /* An id that was never used is ignored. After a drop, the next buffer with this id starts from
       zeroed memory. */
    if (id < r->regionCapacity) {
        free(r->regions[id].bytes);
        r->regions[id].bytes = NULL;
        r->regions[id].size = 0;
    }
}

/* ---- paths ---------------------------------------------------------------------------- */

/* Every path of the trace lives in the folder, under its own last name. */
static const char* map_path(Replay* r, const char* original) {
    /* The same original has to give the same file each time, so that what one call writes a later
       call can read. */
    for (size_t i = 0; i < r->pathCount; ++i)
        if (strcmp(r->paths[i].original, original) == 0) return r->paths[i].mapped;
    size_t n = strlen(original);
    while (n > 0 && original[n - 1] == '/') --n;
    size_t b = n;
    while (b > 0 && original[b - 1] != '/') --b;
    char name[256];
    snprintf(name, sizeof name, "%.*s", (int)(n - b < 200 ? n - b : 200), original + b);
    /* An empty name, as from "/", and the two dot names would stand for the folder itself or its
       parent, so they are replaced. */
    if (name[0] == 0 || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) snprintf(name, sizeof name, "file");
    char* mapped = NULL;
    /* Different originals may share a last name: after "/a/pic.png" has taken "pic.png",
       "/b/pic.png" becomes "1-pic.png". The number goes in front, so the extension stays at the
       end, where is_picture looks for it. */
    for (int k = 0;; ++k) {
        free(mapped);
        const int made =
            k ? asprintf(&mapped, "%s/%d-%s", r->folder, k, name) : asprintf(&mapped, "%s/%s", r->folder, name);
        if (made < 0) return NULL;
        size_t i = 0;
        while (i < r->pathCount && strcmp(r->paths[i].mapped, mapped) != 0) ++i;
        if (i == r->pathCount) break;
    }
    MappedPath* grown = (MappedPath*)realloc(r->paths, (r->pathCount + 1) * sizeof *grown);
    if (grown == NULL) return NULL;
    r->paths = grown;
    r->paths[r->pathCount].original = strdup(original);
    r->paths[r->pathCount].mapped = mapped;
    return r->paths[r->pathCount++].mapped;
}

static int write_file(const char* path, const uint8_t* bytes, size_t n) {
    /* O_NOFOLLOW makes the open fail if the last name is a symbolic link, rather than writing to
       the link's target. */
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    size_t done = 0;
    while (done < n) {
        /* A write may take fewer bytes than asked, so the loop goes on from where it stopped. An
           error or a write of nothing ends it, and the count then shows the failure. */
        const ssize_t w = write(fd, bytes + done, n - done);
        if (w <= 0) break;
        done += (size_t)w;
    }
    /* close comes first in the test, so the descriptor is released even after a short write, and
       an error it reports counts as a failure too. */
    return close(fd) == 0 && done == n;
}

/* ---- arguments ------------------------------------------------------------------------ */

static const Token* argument(Replay* r, int index) {
    if (index < 0 || index >= r->argumentCount) {
        fail(r, "argument %d is missing", index);
        return NULL;
    }
    return &r->tokens[1 + index];
}

/* On a missing or malformed argument the replay is marked as failed and 0 returned, so the value
   means something only if replay_ready then agrees. */
int64_t replay_int(Replay* r, int index) {
    const Token* t = argument(r, index);
    int64_t v = 0;
    if (t != NULL && !parse_int64(t->text, t->length, &v)) fail(r, "argument %d is not an integer", index);
    return v;
}

double replay_float(Replay* r, int index) {
    const Token* t = argument(r, index);
    char buf[64];
    if (t == NULL) return 0;
    if (t->length == 0 || t->length >= sizeof buf) {
        fail(r, "argument %d is not a number", index);
        return 0;
    }
    memcpy(buf, t->text, t->length);
    buf[t->length] = 0;
    char* end;
    const double v = strtod(buf, &end);
    if (*end) fail(r, "argument %d is not a number", index);
    return v;
}

const char* replay_text(Replay* r, int index) {
    const Token* t = argument(r, index);
    if (t == NULL) return NULL;
    if (!parse_text(t, &r->texts[index])) fail(r, "argument %d is not a text", index);
    return r->texts[index];
}

const char* replay_path(Replay* r, int index) {
    const Token* t = argument(r, index);
    if (t == NULL) return NULL;
    Token quoted = *t;
    TraceHash h = {0, 0};
    int given = 0, asLeft = 0;
    /* The prefix is "file=" or "file#", 32 hash digits and a colon: 5 + 32 + 1 = 38 characters,
       with the colon at 37. With "=" the trace supplies the contents, which are written before the
       call; with "#" the file should already be there from earlier calls. */
    if (t->length > 38 && (memcmp(t->text, "file=", 5) == 0 || memcmp(t->text, "file#", 5) == 0) &&
        t->text[37] == ':') {
        given = t->text[4] == '=';
        asLeft = !given;
        if (!trace_hash_parse(t->text + 5, 32, &h)) {
            fail(r, "argument %d has a malformed file hash", index);
            return NULL;
        }
        quoted.text += 38;
        quoted.length -= 38;
    }
    if (!parse_text(&quoted, &r->texts[index])) {
        fail(r, "argument %d is not a text", index);
        return NULL;
    }
    const char* original = r->texts[index];
    /* A null or empty path names no file, so it goes to the engine unchanged and no mapped path is
       noted for it. */
    if (original == NULL || *original == 0) return original;
    const char* mapped = map_path(r, original);
    if (mapped == NULL) {
        fail(r, "out of memory");
        return NULL;
    }
    r->mappedArgument[index] = (char*)mapped;
    if (given) {
        Blob* b = blob_find(r, h);
        uint8_t* bytes = b != NULL ? blob_bytes(r, h, b->length) : NULL;
        if (b == NULL) fail(r, "argument %d refers to a file the trace does not hold", index);
        if (bytes == NULL) return NULL;
        if (!write_file(mapped, bytes, b->length)) fail(r, "cannot write %s: %s", mapped, strerror(errno));
        free(bytes);
    } else if (asLeft) {
        uint8_t* bytes;
        size_t n;
        const int have = trace_read_file(mapped, kLargestFile, &bytes, &n);
        if (!have || !trace_hash_equal(trace_hash(bytes, n), h)) {
            /* A mismatch counts as a difference and not as a failure: the call is still replayed,
               with the file as it now stands. */
            ++r->result->outputsDiffer;
            differ(r, "argument %d: the file %s is not as the recording left it", index, original);
        }
        free(bytes);
    }
    return mapped;
}

/* The trace says only whether a handle was null, not its value, so the argument's form is checked
   and null is passed in either case. */
void* replay_handle(Replay* r, int index) {
    const Token* t = argument(r, index);
    if (t != NULL && !(t->length == 4 && memcmp(t->text, "null", 4) == 0) &&
        !(t->length == 6 && memcmp(t->text, "handle", 6) == 0))
        fail(r, "argument %d is not a handle", index);
    return NULL;
}

/* "bREGION:START:LENGTH[@POINTER][=HASH]" or "null" */
void replay_buffer(Replay* r, int index, TraceExtent needed) {
    const Token* t = argument(r, index);
    Placed* p = &r->placed[index];
    size_t id;
    if (t == NULL) return;
    if (t->length == 4 && memcmp(t->text, "null", 4) == 0) return;
    const char* s = t->text + 1;
    const char* end = t->text + t->length;
    if (t->text[0] != 'b' || !parse_size(&s, end, &id) || s == end || *s++ != ':' || !parse_size(&s, end, &p->start) ||
        s == end || *s++ != ':' || !parse_size(&s, end, &p->length))
        FAIL(r, "argument %d is not a buffer", index);
    /* Without "@" the engine's pointer is the first recorded byte. */
    p->pointer = p->start;
    if (s < end && *s == '@') {
        ++s;
        if (!parse_size(&s, end, &p->pointer)) FAIL(r, "argument %d is not a buffer", index);
    }
    TraceHash h;
    const int given = s < end && *s == '=';
    if (given && !trace_hash_parse(s + 1, (size_t)(end - s - 1), &h)) FAIL(r, "argument %d is not a buffer", index);
    if (!given && s != end) FAIL(r, "argument %d is not a buffer", index);
    if ((int64_t)p->start > kLargestRegion || (int64_t)p->length > kLargestRegion ||
        (int64_t)p->pointer > kLargestRegion)
        FAIL(r, "argument %d: a buffer beyond any real size", index);
    if (needed.length < 0) FAIL(r, "argument %d: the call's arguments describe a buffer beyond any real size", index);
    /* At least the bytes the recording had, and as many as the engine may touch. */
    const int64_t first = (int64_t)p->pointer + needed.start;
    const int64_t last = first + needed.length;
    if (needed.length > 0 && first < 0) FAIL(r, "argument %d: the buffer starts before its recorded bytes", index);
    size_t size = p->start + p->length;
    if (needed.length > 0 && (size_t)last > size) size = (size_t)last;
    /* Even when nothing is needed at the pointer, its offset must not lie past the region's end. */
    if ((size_t)p->pointer > size) size = p->pointer;
    if ((int64_t)size > kLargestRegion) FAIL(r, "argument %d: a buffer beyond any real size", index);
    Region* g = region(r, id, size);
    if (g == NULL) FAIL(r, "argument %d: no memory for a buffer of %zu bytes", index, size);
    /* Without a hash the region keeps what earlier calls left in it. With one, only the recorded
       span is overwritten. */
    if (given) {
        uint8_t* bytes = blob_bytes(r, h, p->length);
        if (bytes == NULL) return;
        memcpy(g->bytes + p->start, bytes, p->length);
        free(bytes);
    }
    /* Set last, so that an argument that failed on the way, or a null one, stays absent and its
       pointer stays null. */
    p->region = (int)id;
    p->present = 1;
}

/* To be called after all arguments are read and before the engine is. Addresses are taken only now
   because two arguments may share a region, and reading the second can enlarge and move what the
   first one used. */
int replay_ready(Replay* r) {
    if (r->failed) return 0;
    for (int i = 0; i < r->argumentCount; ++i)
        if (r->placed[i].present) {
            const Region* g = &r->regions[r->placed[i].region];
            r->info.pointers[i] = g->bytes + r->placed[i].pointer;
            r->info.regions[i] = g->bytes;
            r->info.regionSizes[i] = g->size;
        }
    return 1;
}

/* Null until replay_ready has run, and after it for an argument that is null or not a buffer. */
void* replay_pointer(Replay* r, int index) { return r->info.pointers[index]; }

/* ---- results and outputs -------------------------------------------------------------- */

static void result_differs(Replay* r, const char* got) {
    /* Counted apart from outputs and checkpoints: a differing result is reported but does not
       change what orv_replay returns. */
    ++r->result->resultsDiffer;
    differ(r, "%s returned %s, recorded %.*s (a result, not a picture)", r->entry->name, got,
           (int)r->recordedResult->length, r->recordedResult->text);
}

void replay_result_int(Replay* r, int64_t v) {
    int64_t recorded;
    if (r->recordedResult == NULL) return;
    if (!parse_int64(r->recordedResult->text, r->recordedResult->length, &recorded) || recorded != v) {
        char got[32];
        snprintf(got, sizeof got, "%lld", (long long)v);
        result_differs(r, got);
    }
}

void replay_result_float(Replay* r, double v) {
    if (r->recordedResult == NULL) return;
    char got[64];
    /* The hexadecimal form is exact, so comparing the texts compares the values without rounding,
       and it tells -0 from 0. */
    snprintf(got, sizeof got, "%a", v);
    if (strlen(got) != r->recordedResult->length || memcmp(got, r->recordedResult->text, strlen(got)) != 0)
        result_differs(r, got);
}

void replay_result_text(Replay* r, const char* s) {
    if (r->recordedResult == NULL) return;
    TraceText got = {0};
    /* The result is quoted as in a trace, so the two are compared in escaped form and the message
       can show both alike. */
    trace_text_quote(&got, s);
    if (got.length != r->recordedResult->length || memcmp(got.data, r->recordedResult->text, got.length) != 0)
        result_differs(r, got.data);
    trace_text_free(&got);
}

void replay_result_handle(Replay* r, const void* p) {
    if (r->recordedResult == NULL) return;
    /* Addresses vary from run to run, so only null or not null is compared. */
    const char* got = p ? "handle" : "null";
    if (strlen(got) != r->recordedResult->length || memcmp(got, r->recordedResult->text, strlen(got)) != 0)
        result_differs(r, got);
}

static int is_picture(const char* path) {
    /* Only the part from the last dot on is compared, regardless of case: "A.PNG" matches,
       "a.png.tmp" does not. */
    const char* dot = strrchr(path, '.');
    static const char* const kinds[] = {".png", ".jpg", ".bmp", ".gif", ".tif", ".tga", ".pcx", ".psd"};
    if (dot == NULL) return 0;
    for (size_t i = 0; i < sizeof kinds / sizeof *kinds; ++i)
        if (strcasecmp(dot, kinds[i]) == 0) return 1;
    return 0;
}

static void check_outputs(Replay* r) {
    /* Each output is "INDEX#HASH", or "INDEX#-" for a file that was gone after the call, where
       INDEX is the argument's position. A malformed one fails the replay and leaves the rest
       unchecked. */
    for (int k = 0; k < r->outputCount; ++k) {
        const Token* t = &r->outputs[k];
        const char* s = t->text;
        const char* end = s + t->length;
        size_t index;
        if (!parse_size(&s, end, &index) || s == end || *s++ != '#' || (int)index >= r->argumentCount)
            FAIL(r, "malformed output %.*s", (int)t->length, t->text);
        const int gone = end - s == 1 && *s == '-';
        TraceHash h;
        if (!gone && !trace_hash_parse(s, (size_t)(end - s), &h))
            FAIL(r, "malformed output %.*s", (int)t->length, t->text);
        ++r->result->outputsChecked;
        const Placed* p = &r->placed[index];
        if (p->present) {
            const Region* g = &r->regions[p->region];
            /* Only the span the recording had is hashed. The region may be larger, and its other
               bytes have no recorded value. */
            if (gone || !trace_hash_equal(trace_hash(g->bytes + p->start, p->length), h)) {
                ++r->result->outputsDiffer;
                differ(r, "%s: argument %zu's buffer differs from the recording", r->entry->name, index);
            }
            continue;
        }
        const char* mapped = r->mappedArgument[index];
        if (mapped == NULL) FAIL(r, "output %zu names neither a buffer nor a file", index);
        uint8_t* bytes;
        size_t n;
        const int have = trace_read_file(mapped, kLargestFile, &bytes, &n);
        /* A file recorded as gone matches when none can be read; otherwise it must be readable and
           have the recorded hash. */
        const int same = gone ? !have : have && trace_hash_equal(trace_hash(bytes, n), h);
        free(bytes);
        if (!same) {
            ++r->result->outputsDiffer;
            differ(r, "%s: the file %s differs from the recording", r->entry->name, r->texts[index]);
        } else if (!gone && is_picture(mapped)) {
            ++r->result->pictures;
            if (r->options->listPictures) fprintf(stdout, "picture %s %ld\n", mapped, r->line);
        }
    }
}

/* The view a render left in its buffer, as a PNG (written by the engine's own writer). */
static void write_view(Replay* r) {
    /* Argument 0 is taken as the buffer and argument 1 as the bytes from one row to the next. The
       step may be negative, with rows going up from the pointer, so its size is compared: a width
       of 100 needs at least 300. */
    const int64_t w = r->info.viewWidth, h = r->info.viewHeight, step = r->info.integers[1];
    const uint8_t* bgr = r->info.pointers[0];
    if (bgr == NULL || w <= 0 || h <= 0 || (step < 0 ? -step : step) < w * 3) return;
    uint8_t* rgb = (uint8_t*)malloc((size_t)(w * h * 3));
    if (rgb == NULL) return;
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
            const uint8_t* s = bgr + y * step + x * 3;
            uint8_t* d = rgb + (y * w + x) * 3;
            /* The buffer holds blue, green, red, while the writer takes red first. */
            d[0] = s[2], d[1] = s[1], d[2] = s[0];
        }
    char* path;
    if (asprintf(&path, "%s/view-%03ld.png", r->options->views, ++r->views) >= 0) {
        if (ORV_WriteToFileRGB24(rgb, (int32_t)w, (int32_t)h, path, ".png", 0)) {
            ++r->result->pictures;
            if (r->options->listPictures) fprintf(stdout, "picture %s %ld\n", path, r->line);
        }
        free(path);
    }
    free(rgb);
}

/* ---- lines ---------------------------------------------------------------------------- */

/* Splits a call line into tokens; a quoted text is one token, spaces and all. */
static int tokenize(Replay* r, char* line, int* count) {
    int n = 0;
    char* p = line;
    const int most = (int)(sizeof r->tokens / sizeof *r->tokens);
    while (*p) {
        while (*p == ' ') ++p;
        if (!*p) break;
        if (n == most) return 0;
        char* start = p;
        int quoted = 0;
        /* A quote may open in the middle of a token, as in file=HASH:"a b", so the state is kept
           per character. Inside quotes a backslash skips the next character, which keeps an
           escaped quote from ending the text. */
        while (*p && (quoted || *p != ' ')) {
            if (*p == '"')
                quoted = !quoted;
            else if (*p == '\\' && quoted && p[1])
                ++p;
            ++p;
        }
        if (quoted) return 0;
        r->tokens[n].text = start;
        r->tokens[n].length = (size_t)(p - start);
        ++n;
    }
    *count = n;
    return 1;
}

/* bsearch needs replay_entries sorted by name in strcmp order; an entry out of place would be
   reported as no export. */
static int compare_entries(const void* key, const void* entry) {
    return strcmp((const char*)key, ((const ReplayEntry*)entry)->name);
}

static void replay_call(Replay* r, char* line, int complete) {
    int count;
    if (!tokenize(r, line, &count) || count == 0) FAIL(r, "malformed call");
    char name[128];
    snprintf(name, sizeof name, "%.*s", (int)r->tokens[0].length, r->tokens[0].text);
    r->entry = (const ReplayEntry*)bsearch(name, replay_entries, (size_t)replay_entry_count, sizeof *replay_entries,
                                           compare_entries);
    if (r->entry == NULL) FAIL(r, "%s is not an export of this engine", name);
    /* For "NAME 5 null = 1 -> OUT" count is 7 and the "=" is at 3, so there are 2 arguments, the
       result is token 4 and the single output is token 6. A quoted "=" is three characters long,
       so it is not taken for the separator. */
    int arguments = count - 1, results = count;
    for (int i = 1; i < count; ++i)
        if (r->tokens[i].length <= 2 &&
            (memcmp(r->tokens[i].text, "=", r->tokens[i].length) == 0 ||
             memcmp(r->tokens[i].text, "->", r->tokens[i].length) == 0)) {
            arguments = i - 1;
            results = i;
            break;
        }
    if (arguments != r->entry->argumentCount || arguments > kMostArguments)
        FAIL(r, "%s takes %d arguments, the trace gives %d", name, r->entry->argumentCount, arguments);
    r->argumentCount = arguments;
    r->recordedResult = NULL;
    r->outputs = NULL;
    r->outputCount = 0;
    int i = results;
    if (i < count && r->tokens[i].length == 1 && r->tokens[i].text[0] == '=') {
        if (i + 1 >= count) FAIL(r, "a result is missing");
        r->recordedResult = &r->tokens[i + 1];
        i += 2;
    }
    if (i < count) {
        if (!(r->tokens[i].length == 2 && memcmp(r->tokens[i].text, "->", 2) == 0)) FAIL(r, "malformed outputs");
        r->outputs = &r->tokens[i + 1];
        r->outputCount = count - i - 1;
    }
    /* The argument readers fill only the slots of their own kind, so leftovers of the last call
       would pass for buffers or files of this one. */
    memset(r->placed, 0, sizeof r->placed);
    memset(r->mappedArgument, 0, sizeof r->mappedArgument);
    memset(&r->info, 0, sizeof r->info);
    for (int k = 0; k < arguments; ++k) r->texts[k] = NULL;
    r->info.name = r->entry->name;
    r->info.line = r->line;
    r->info.argumentCount = arguments;
    /* Failure is ignored on purpose: a token that is no integer leaves the 0 from the memset. This
       gives write_view its step, whatever the entry itself reads. */
    for (int k = 0; k < arguments; ++k)
        parse_int64(r->tokens[1 + k].text, r->tokens[1 + k].length, &r->info.integers[k]);
    /* A last line without its newline is a call the recorder wrote before entering the engine and
       never finished. Outputs and a result are compared only if the line holds them. */
    if (!complete) {
        r->result->incompleteLast = 1;
        fprintf(r->log, "line %ld: the host ended inside %s; replaying it\n", r->line, name);
    }
    r->entry->call(r);
    if (!r->failed) {
        ++r->result->calls;
        check_outputs(r);
        /* Read after the call, so that it is the size the call left behind. Both write_view and
           the hook use it. */
        r->info.viewWidth = replay_state.view_width;
        r->info.viewHeight = replay_state.view_height;
        if (r->options->views != NULL && strcmp(name, "ORV_Render") == 0) write_view(r);
        if (r->hooks != NULL && r->hooks->afterCall != NULL) r->hooks->afterCall(r->hooks->user, &r->info);
    }
    for (int k = 0; k < arguments; ++k) free(r->texts[k]);
}

static void check(Replay* r, const char* recorded) {
    static const TraceImageReaders readers = {ORV_GetLayerCount, ORV_GetRGBA64Layer, ORV_SaveMask};
    TraceText ours = {0};
    ++r->result->checkpoints;
    /* The recorded text is the whole line, its first word included, so trace_checkpoint_text has
       to produce that same form. A missing image counts as a difference, and the replay goes on. */
    if (!replay_state.image_exists ||
        !trace_checkpoint_text(&readers, replay_state.image_width, replay_state.image_height, &ours)) {
        ++r->result->checkpointsDiffer;
        differ(r, "a checkpoint with no image to compare");
    } else if (strcmp(ours.data, recorded) != 0) {
        ++r->result->checkpointsDiffer;
        differ(r, "layers or mask differ from the recording:\n  recorded %s\n  replayed %s", recorded, ours.data);
    }
    trace_text_free(&ours);
}

static int remove_entry(const char* path, const struct stat* st, int flag, struct FTW* ftw) {
    (void)st, (void)flag, (void)ftw;
    /* The walk is depth first, so a directory is already empty when its turn comes. A nonzero
       return stops the walk. */
    return remove(path);
}

/* Returns 0 when outputs and checkpoints match, 1 when some differ and 2 when the trace could not
   be replayed to its end. The result is cleared first, and its counts remain filled in after a
   failure. */
int orv_replay(const ReplayOptions* options, const ReplayHooks* hooks, ReplayResult* result) {
    Replay* r = (Replay*)calloc(1, sizeof *r);
    if (r == NULL) return 2;
    memset(result, 0, sizeof *result);
    r->options = options;
    r->hooks = hooks;
    r->result = result;
    r->log = options->log ? options->log : stderr;
    FILE* in = fopen(options->trace, "re");
    if (in == NULL) {
        fprintf(r->log, "cannot open %s: %s\n", options->trace, strerror(errno));
        free(r);
        result->error = 1;
        return 2;
    }
    if (options->files != NULL) {
        /* The outcome is not tested, since the folder may exist already. If it could not be made,
           realpath gives null and the test below reports it. */
        mkdir(options->files, 0755);
        r->folder = realpath(options->files, NULL);
    } else {
        char tmp[] = "/tmp/orvreplay-XXXXXX";
        if (mkdtemp(tmp) != NULL) r->folder = strdup(tmp);
        r->ownFolder = 1;
    }
    if (r->folder == NULL) {
        fprintf(r->log, "no folder for the trace's files\n");
        r->failed = 1;
    }
    char* line = NULL;
    size_t capacity = 0;
    ssize_t n;
    /* The flag is tested first, so without a folder no line is read, and a failed line is the last
       one. */
    while (!r->failed && (n = getline(&line, &capacity, in)) >= 0) {
        ++r->line;
        const int complete = n > 0 && line[n - 1] == '\n';
        if (complete) line[--n] = 0;
        if (r->line == 1) {
            if (strcmp(line, TRACE_MAGIC) != 0) fail(r, "not a call trace (the first line is not \"%s\")", TRACE_MAGIC);
            continue;
        }
        if (n == 0 || line[0] == '#') continue;
        if (strncmp(line, "blob ", 5) == 0) {
            read_blob(r, line);
        } else if (strncmp(line, "check", 5) == 0 && (line[5] == ' ' || line[5] == 0)) {
            /* A checkpoint cut off in the middle would differ for that reason alone, so it is
               skipped. */
            if (complete) check(r, line);
        } else if (strncmp(line, "drop ", 5) == 0) {
            drop(r, line + 5);
        } else if (strncmp(line, "ORV_", 4) == 0) {
            replay_call(r, line, complete);
        } else {
            fail(r, "unknown line");
        }
    }
    /* getline returns -1 at the end of the file as well as on an error; only ferror tells them
       apart. */
    if (!r->failed && ferror(in)) fail(r, "reading the trace failed");
    free(line);
    fclose(in);

    result->error = r->failed;
    for (size_t i = 0; i < r->blobCapacity; ++i) free(r->blobs[i].text);
    free(r->blobs);
    for (size_t i = 0; i < r->regionCapacity; ++i) free(r->regions[i].bytes);
    free(r->regions);
    for (size_t i = 0; i < r->pathCount; ++i) free(r->paths[i].original), free(r->paths[i].mapped);
    free(r->paths);
    /* Only the temporary folder is deleted; one the caller named keeps its files. FTW_PHYS removes
       symbolic links themselves instead of walking into their targets. */
    if (r->ownFolder && r->folder != NULL) nftw(r->folder, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    free(r->folder);
    free(r);
    if (result->error) return 2;
    return result->outputsDiffer || result->checkpointsDiffer ? 1 : 0;
}
