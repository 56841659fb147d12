/* The recorder's runtime: the trace file, host buffers stored by content, files that calls
 * read or write, and the checkpoints.
 *
 * Host buffers are told apart by address. A range the trace has seen before (a region) is
 * written as a reference when it still holds what the last call left there, so that a
 * picture the engine made and the host passes back (a render saved to a file) is replayed
 * from the engine's own output, never from a stored copy. To know that, the recorder keeps a
 * shadow copy of recent regions, within a budget; beyond it, only a hash of the whole range. */
#define _GNU_SOURCE
#include "record.h"

#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <sys/uio.h>
#include <unistd.h>

/* trace_checkpoint reads here whether an image exists and its size; without an image it writes
   nothing. */
TraceState trace_state;

/* trace_begin takes lock and trace_end releases it, so it is held across the engine call and
   recorded calls from several threads run one after another. It guards the regions, blobs and
   files below. engineLock is separate because trace_resolve also runs under lock, from the
   checkpoint in at_exit, and a default mutex must not be locked twice by one thread. */
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER, engineLock = PTHREAD_MUTEX_INITIALIZER;
/* Above zero while this thread is inside a recorded call. A nested call then returns from
   trace_begin before it reaches the lock its own thread already holds. */
static __thread int depth;
static FILE* out;
static int failed; /* the trace could not be opened: calls pass straight through */
static int exitRegistered;

/* 256 MiB for all shadows together; a region above kLargestShadow, 64 MiB, never gets one and is
   known by its hash alone. */
static const size_t kShadowBudget = (size_t)256 << 20;
static const size_t kLargestShadow = (size_t)64 << 20;
static const size_t kLargestFile = (size_t)256 << 20;
enum { kMostRegions = 256 };

typedef struct {
    uintptr_t start;
    size_t length;
    int id;
    uint8_t* shadow; /* the bytes the trace knows the region holds, or null */
    TraceHash hash;  /* of the whole region, when hashKnown */
    /* Cleared when the shadow changes, since rehashing the whole region at each call would be
       wasted work; drop_shadow computes the hash when it is needed. */
    int hashKnown;
    uint64_t lastUse;
    uint64_t call; /* the last call that passed it: never dropped during that call */
} Region;

static Region regions[kMostRegions];
static int regionCount, nextRegionId = 1;
/* The sum of the lengths of the regions that have a shadow; make_shadow and drop_shadow keep it in
   step. */
static size_t shadowBytes;
static uint64_t useClock, callSerial;

/* Blobs already written, as a hash set. */
static TraceHash* blobs;
/* The capacity is zero or a power of two, so that a mask picks the slot. A slot whose two halves
   are both zero is empty. */
static size_t blobCount, blobCapacity;

/* Files the trace has seen, with their last known content. */
typedef struct {
    char* path;
    TraceHash hash;
} KnownFile;
static KnownFile* files;
static size_t fileCount;

/* ---- the engine's own exports ---------------------------------------------------------- */

static void* engine;

/* RTLD_LOCAL keeps the engine's exports out of the global scope, so they are reached through this
   handle and do not compete with the recorder's functions of the same names. */
static void* open_engine(void) {
    const char* named = getenv("ORV_TRACE_LIBRARY");
    if (named != NULL && *named) return dlopen(named, RTLD_NOW | RTLD_LOCAL);
    /* liborvcore beside this library, then wherever the loader finds it. */
    Dl_info info;
    /* The address of a variable in this library makes dladdr name the file the library was loaded
       from, whose folder is then tried first. */
    if (dladdr((const void*)&engine, &info) != 0 && info.dli_fname != NULL) {
        const char* slash = strrchr(info.dli_fname, '/');
        if (slash != NULL) {
            char path[4096];
            snprintf(path, sizeof path, "%.*s/liborvcore.so.0", (int)(slash - info.dli_fname), info.dli_fname);
            void* h = dlopen(path, RTLD_NOW | RTLD_LOCAL);
            if (h != NULL) return h;
        }
    }
    return dlopen("liborvcore.so.0", RTLD_NOW | RTLD_LOCAL);
}

/* Finds the engine's function behind a wrapper of the same name. The next library in search order
   is asked first, which serves a preloaded recorder; if that gives nothing, or the wrapper itself,
   the engine is opened by hand. Accepting the wrapper would make it call itself without end. The
   process aborts when no function is found, as the wrapper would have nothing to call. */
void* trace_resolve(const char* name, TraceFunction selfFunction) {
    void* self = NULL;
    /* Copied as bytes because ISO C defines no conversion between function and object pointers. */
    if (selfFunction != NULL) memcpy(&self, &selfFunction, sizeof self);
    void* f = dlsym(RTLD_NEXT, name);
    if (f == NULL || f == self) {
        pthread_mutex_lock(&engineLock);
        if (engine == NULL) engine = open_engine();
        pthread_mutex_unlock(&engineLock);
        f = engine != NULL ? dlsym(engine, name) : NULL;
    }
    if (f == NULL || f == self) {
        fprintf(stderr, "orvcore-trace: the engine's %s is not found (%s); set ORV_TRACE_LIBRARY\n", name,
                engine == NULL ? dlerror() : "not exported");
        abort();
    }
    return f;
}

/* ---- reading host memory without trusting it ------------------------------------------ */

/* Copies the readable start of [p, p + n) into dst; returns how many bytes were readable. A
 * buffer shorter than the header's conventions say ends the copy instead of the process. */
static size_t read_host(const uint8_t* p, size_t n, uint8_t* dst) {
    static int direct; /* process_vm_readv is not allowed here: plain copies */
    if (direct) {
        memcpy(dst, p, n);
        return n;
    }
    size_t done = 0;
    const size_t kChunk = (size_t)1 << 20;
    while (done < n) {
        size_t want = n - done < kChunk ? n - done : kChunk;
        struct iovec local = {dst + done, want}, remote = {(void*)(p + done), want};
        /* Reading our own process through the kernel turns an unmapped address into an error or a
           short count, where a plain copy would raise a signal. */
        ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
        if (got < 0 && (errno == ENOSYS || errno == EPERM)) {
            direct = 1;
            memcpy(dst + done, p + done, n - done);
            return n;
        }
        if (got == (ssize_t)want) {
            done += want;
            continue;
        }
        /* Part of the chunk is not mapped: page by page up to the first gap. */
        const size_t page = (size_t)sysconf(_SC_PAGESIZE);
        while (want > 0) {
            /* Steps end at page boundaries, because a page is readable as a whole or not at all.
               With 4096-byte pages and a start 4000 bytes into one, the steps are 96 bytes, then
               4096 each. */
            const size_t toPage = page - ((uintptr_t)(p + done) % page);
            const size_t step = want < toPage ? want : toPage;
            struct iovec l = {dst + done, step}, r = {(void*)(p + done), step};
            if (process_vm_readv(getpid(), &l, 1, &r, 1, 0) != (ssize_t)step) return done;
            done += step;
            want -= step;
        }
    }
    return done;
}

/* ---- the trace file --------------------------------------------------------------------- */

static void write_text(const char* s, size_t n) {
    /* After a failed write out is null and failed is set: the call in progress still runs to its
       end without writing, and open_trace refuses the ones after it. */
    if (out != NULL && fwrite(s, 1, n, out) != n) {
        fprintf(stderr, "orvcore-trace: writing the trace failed; recording stops\n");
        fclose(out);
        out = NULL;
        failed = 1;
    }
}

static void at_exit(void) {
    /* A thread may still be inside a recorded call when the process exits, and waiting for its
       lock could hang the exit. The trace then ends without the last checkpoint and the end line,
       which would otherwise land in the middle of that call's line. */
    if (pthread_mutex_trylock(&lock) != 0) return;
    if (out != NULL) {
        trace_checkpoint();
        write_text("# end\n", 6);
        fflush(out);
    }
    pthread_mutex_unlock(&lock);
}

/* Opens the trace at the first recorded call and returns whether calls can be recorded. The caller
   holds the lock. A failure is remembered, so the message appears once. */
static int open_trace(void) {
    if (out != NULL) return 1;
    if (failed) return 0;
    char fallback[64];
    const char* path = getenv("ORV_TRACE");
    if (path == NULL || *path == 0) {
        snprintf(fallback, sizeof fallback, "orvcore-%d.trace", (int)getpid());
        path = fallback;
    }
    /* The "e" opens the file close-on-exec, so programs the host starts do not inherit it. */
    out = fopen(path, "we");
    if (out == NULL) {
        fprintf(stderr, "orvcore-trace: cannot write %s (%s); the calls are not recorded\n", path, strerror(errno));
        failed = 1;
        return 0;
    }
    fprintf(stderr, "orvcore-trace: recording the calls into %s\n", path);
    fprintf(out, "%s\n# recorded by liborvcore-trace, process %d\n", TRACE_MAGIC, (int)getpid());
    return 1;
}

static int blob_known(TraceHash h) {
    if (blobCapacity == 0) return 0;
    /* Linear probing from the hash's low bits, wrapping at the end. The search ends because
       blob_add keeps at least half of the slots empty. */
    for (size_t i = (size_t)h.lo & (blobCapacity - 1);; i = (i + 1) & (blobCapacity - 1)) {
        if (blobs[i].lo == 0 && blobs[i].hi == 0) return 0;
        if (trace_hash_equal(blobs[i], h)) return 1;
    }
}

static void blob_add(TraceHash h) {
    /* The table is at most half full: 1024 slots take 512 hashes, and the 513th doubles it. Every
       hash is then placed anew, because its slot depends on the capacity. Duplicates are not
       looked for here; store asks blob_known first. */
    if ((blobCount + 1) * 2 > blobCapacity) {
        const size_t capacity = blobCapacity ? blobCapacity * 2 : 1024;
        TraceHash* grown = (TraceHash*)calloc(capacity, sizeof *grown);
        if (grown == NULL) abort();
        for (size_t i = 0; i < blobCapacity; ++i) {
            if (blobs[i].lo == 0 && blobs[i].hi == 0) continue;
            size_t j = (size_t)blobs[i].lo & (capacity - 1);
            while (grown[j].lo != 0 || grown[j].hi != 0) j = (j + 1) & (capacity - 1);
            grown[j] = blobs[i];
        }
        free(blobs);
        blobs = grown;
        blobCapacity = capacity;
    }
    size_t i = (size_t)h.lo & (blobCapacity - 1);
    while (blobs[i].lo != 0 || blobs[i].hi != 0) i = (i + 1) & (blobCapacity - 1);
    blobs[i] = h;
    ++blobCount;
}

/* Writes the bytes as a blob line unless the trace holds them already. */
static TraceHash store(const uint8_t* data, size_t n) {
    const TraceHash h = trace_hash(data, n);
    /* An empty buffer has a hash but never a blob line. */
    if (n == 0 || blob_known(h)) return h;
    TraceText line = {0};
    char hex[33];
    trace_hash_text(h, hex);
    trace_text_printf(&line, "blob %s %zu ", hex, n);
    if (!trace_blob_encode(data, n, &line)) {
        fprintf(stderr, "orvcore-trace: out of memory storing a buffer of %zu bytes\n", n);
        abort();
    }
    trace_text_append(&line, "\n", 1);
    /* The blob goes to the file at once, while the call that refers to it is still being gathered
       in its TraceCall, so a blob always stands before its first use. For the same reason store
       must not run between trace_call and trace_end, when the file ends in an unfinished line. */
    write_text(line.data, line.length);
    trace_text_free(&line);
    blob_add(h);
    return h;
}

/* ---- regions ---------------------------------------------------------------------------- */

static void drop_shadow(Region* r) {
    if (r->shadow == NULL) return;
    /* The hash is taken from the shadow, not from host memory, which may have changed since the
       last call. The region can still be recognised afterwards, but only when it is passed whole. */
    r->hash = trace_hash(r->shadow, r->length);
    r->hashKnown = 1;
    free(r->shadow);
    r->shadow = NULL;
    shadowBytes -= r->length;
}

static void drop_region(int index) {
    char line[32];
    drop_shadow(&regions[index]);
    snprintf(line, sizeof line, "drop %d\n", regions[index].id);
    write_text(line, strlen(line));
    /* The last region moves into the gap. Loops that drop must look at the same index again, and a
       Region pointer kept across a drop may point at another region. */
    regions[index] = regions[--regionCount];
}

/* Makes room for a shadow of n bytes by dropping the least recently used shadows. */
static void make_shadow(Region* r, const uint8_t* bytes) {
    if (r->length > kLargestShadow) return;
    while (shadowBytes + r->length > kShadowBudget) {
        Region* oldest = NULL;
        for (int i = 0; i < regionCount; ++i)
            if (regions[i].shadow != NULL && (oldest == NULL || regions[i].lastUse < oldest->lastUse))
                oldest = &regions[i];
        /* Without a shadow, here or when malloc fails, the region stays usable through its hash. */
        if (oldest == NULL) return;
        drop_shadow(oldest);
    }
    r->shadow = (uint8_t*)malloc(r->length ? r->length : 1);
    if (r->shadow == NULL) return;
    memcpy(r->shadow, bytes, r->length);
    shadowBytes += r->length;
}

/* Finds a region that contains the whole range; a partial overlap does not count. Regions can
   overlap when one call passes overlapping buffers, and then the most recently used one wins. */
static Region* region_holding(uintptr_t a, size_t n) {
    Region* best = NULL;
    for (int i = 0; i < regionCount; ++i)
        if (regions[i].start <= a && a + n <= regions[i].start + regions[i].length &&
            (best == NULL || regions[i].lastUse > best->lastUse))
            best = &regions[i];
    return best;
}

static Region* new_region(uintptr_t a, size_t n, const uint8_t* bytes) {
    /* Regions the new one overlaps are gone, unless an earlier argument of this call uses one. */
    for (int i = 0; i < regionCount;)
        if (regions[i].start < a + n && a < regions[i].start + regions[i].length && regions[i].call != callSerial)
            drop_region(i);
        else
            ++i;
    /* The table is full: the least recently used region goes, but none that this call has passed,
       since its id is already in the call's line. */
    if (regionCount == kMostRegions) {
        int oldest = -1;
        for (int i = 0; i < regionCount; ++i)
            if (regions[i].call != callSerial && (oldest < 0 || regions[i].lastUse < regions[oldest].lastUse))
                oldest = i;
        if (oldest < 0) abort(); /* more buffer arguments in one call than regions */
        drop_region(oldest);
    }
    Region* r = &regions[regionCount++];
    /* lastUse and call stay zero until region_learn sets them, which trace_buffer does right
       after. */
    memset(r, 0, sizeof *r);
    r->start = a;
    r->length = n;
    r->id = nextRegionId++;
    r->hash = trace_hash(bytes, n);
    r->hashKnown = 1;
    make_shadow(r, bytes);
    return r;
}

/* The region now holds `bytes` at [a, a + n). */
static void region_learn(Region* r, uintptr_t a, size_t n, const uint8_t* bytes) {
    r->lastUse = ++useClock;
    r->call = callSerial;
    if (r->shadow != NULL) {
        memcpy(r->shadow + (a - r->start), bytes, n);
        r->hashKnown = 0;
    } else if (a == r->start && n == r->length) {
        r->hash = trace_hash(bytes, n);
        r->hashKnown = 1;
    } else {
        /* Only part of the region is known now and there is no shadow to merge it into, so the old
           hash no longer describes the whole. The next pass stores the content again. */
        r->hashKnown = 0;
    }
}

static int region_holds(const Region* r, uintptr_t a, size_t n, const uint8_t* bytes) {
    if (r->shadow != NULL) return memcmp(r->shadow + (a - r->start), bytes, n) == 0;
    /* Without a shadow a part of the region cannot be compared, so the answer is no and the caller
       writes the content's hash. That is always correct, only less compact. */
    return a == r->start && n == r->length && r->hashKnown && trace_hash_equal(r->hash, trace_hash(bytes, n));
}

/* ---- files ----------------------------------------------------------------------------- */

static KnownFile* known_file(const char* path) {
    for (size_t i = 0; i < fileCount; ++i)
        if (strcmp(files[i].path, path) == 0) return &files[i];
    return NULL;
}

/* Called by trace_end, so the list holds each file as the last recorded call that named it left
   it. A file that is gone loses its entry, and the last entry takes its place. */
static void learn_file(const char* path, int exists, TraceHash h) {
    KnownFile* f = known_file(path);
    if (!exists) {
        if (f != NULL) {
            free(f->path);
            *f = files[--fileCount];
        }
        return;
    }
    if (f == NULL) {
        KnownFile* grown = (KnownFile*)realloc(files, (fileCount + 1) * sizeof *files);
        /* The file merely stays unknown, and its content is stored when it is next passed. */
        if (grown == NULL) return;
        files = grown;
        f = &files[fileCount++];
        f->path = strdup(path);
    }
    f->hash = h;
}

/* ---- calls ----------------------------------------------------------------------------- */

int trace_begin(TraceCall* c, const char* name) {
    /* Returns 1 when the call is to be recorded; the lock is then held and depth raised until
       trace_end, so trace_end must follow exactly then. After 0 neither has changed. */
    if (depth > 0) return 0;
    pthread_mutex_lock(&lock);
    if (!open_trace()) {
        pthread_mutex_unlock(&lock);
        return 0;
    }
    ++depth;
    /* A new serial lifts the protection from the regions of the previous call. */
    ++callSerial;
    memset(&c->line, 0, sizeof c->line);
    c->outputCount = c->argumentCount = 0;
    trace_text_append(&c->line, name, strlen(name));
    return 1;
}

/* Callers that need the argument's index read argumentCount before this, so indexes count from
   zero. */
static void separate(TraceCall* c) {
    trace_text_append(&c->line, " ", 1);
    ++c->argumentCount;
}

void trace_int(TraceCall* c, int64_t v) {
    separate(c);
    trace_text_printf(&c->line, "%lld", (long long)v);
}

void trace_uint(TraceCall* c, uint64_t v) {
    separate(c);
    trace_text_printf(&c->line, "%llu", (unsigned long long)v);
}

void trace_float(TraceCall* c, double v) {
    separate(c);
    /* Hexadecimal floating point keeps every bit of the value, which a short decimal form would
       not. */
    trace_text_printf(&c->line, "%a", v);
}

void trace_text(TraceCall* c, const char* s) {
    separate(c);
    trace_text_quote(&c->line, s);
}

/* An address means nothing in another process, so only null or not null is recorded. */
void trace_handle(TraceCall* c, const void* p) {
    separate(c);
    trace_text_append(&c->line, p ? "handle" : "null", p ? 6 : 4);
}

void trace_path(TraceCall* c, const char* s) {
    const int index = c->argumentCount;
    separate(c);
    if (s == NULL || *s == 0 || c->outputCount == TRACE_MAX_ARGUMENTS) {
        trace_text_quote(&c->line, s);
        return;
    }
    TraceOutput* o = &c->outputs[c->outputCount++];
    memset(o, 0, sizeof *o);
    o->index = index;
    o->isPath = 1;
    /* The host's string is borrowed, not copied: it must stay valid until trace_end reads the file
       again. */
    o->path = s;
    uint8_t* bytes;
    size_t n;
    if (trace_read_file(s, kLargestFile, &bytes, &n)) {
        char hex[33];
        const KnownFile* f = known_file(s);
        o->fileExisted = 1;
        o->fileHash = trace_hash(bytes, n);
        trace_hash_text(o->fileHash, hex);
        /* "file#" says the file still holds what an earlier recorded call left there, so no copy
           is stored; "file=" names a blob with content the trace did not know. A file that could
           not be read has the quoted path alone. */
        if (f != NULL && trace_hash_equal(f->hash, o->fileHash)) {
            trace_text_printf(&c->line, "file#%s:", hex);
        } else {
            store(bytes, n);
            trace_text_printf(&c->line, "file=%s:", hex);
        }
        free(bytes);
    }
    trace_text_quote(&c->line, s);
}

/* Writes a buffer as bID:OFFSET:LENGTH, then "@" and the pointer's own offset when the extent does
   not start at the pointer, then "=" and a hash when the content is new to the trace. A pointer at
   5000 whose extent starts 900 bytes before it and is 1000 long reads from 4100; as new region 9
   it becomes b9:0:1000@900. */
void trace_buffer(TraceCall* c, const void* p, int written, TraceExtent e) {
    const int index = c->argumentCount;
    separate(c);
    if (p == NULL) {
        trace_text_append(&c->line, "null", 4);
        return;
    }
    if (e.length < 0) e.start = e.length = 0; /* arguments beyond any buffer: the pointer alone */
    const uintptr_t a = (uintptr_t)p + (intptr_t)e.start;
    size_t n = (size_t)e.length;
    uint8_t* bytes = (uint8_t*)malloc(n ? n : 1);
    if (bytes == NULL) {
        fprintf(stderr, "orvcore-trace: out of memory reading a buffer of %zu bytes\n", n);
        abort();
    }
    /* From here on n is what could be read, so the region and the output cover no byte beyond
       that. */
    n = read_host((const uint8_t*)a, n, bytes);
    Region* r = region_holding(a, n);
    int known = r != NULL && region_holds(r, a, n, bytes);
    /* known stays 0 for a new region, so its content is written below. */
    if (r == NULL) r = new_region(a, n, bytes);
    trace_text_printf(&c->line, "b%d:%zu:%zu", r->id, (size_t)(a - r->start), n);
    if ((uintptr_t)p != a) trace_text_printf(&c->line, "@%zu", (size_t)((uintptr_t)p - r->start));
    if (!known && n > 0) {
        char hex[33];
        trace_hash_text(store(bytes, n), hex);
        trace_text_printf(&c->line, "=%s", hex);
    }
    /* This also marks the region as used by this call, which keeps a later argument from dropping
       it. */
    region_learn(r, a, n, bytes);
    free(bytes);
    if (written && c->outputCount < TRACE_MAX_ARGUMENTS) {
        TraceOutput* o = &c->outputs[c->outputCount++];
        memset(o, 0, sizeof *o);
        o->pointer = (const uint8_t*)a;
        o->extent.length = (int64_t)n;
        /* The id and not a pointer, because dropping a region moves another one within the array. */
        o->region = r->id;
        o->index = index;
    }
}

/* Writes and flushes the call before the engine runs, so that a crash inside the engine leaves the
   fatal call in the trace. The line has no newline yet; trace_end completes it with the result and
   the outputs. */
void trace_call(TraceCall* c) {
    write_text(c->line.data, c->line.length);
    if (out != NULL) fflush(out);
    c->line.length = 0;
}

void trace_result_int(TraceCall* c, int64_t v) { trace_text_printf(&c->line, " = %lld", (long long)v); }
void trace_result_float(TraceCall* c, double v) { trace_text_printf(&c->line, " = %a", v); }
void trace_result_text(TraceCall* c, const char* s) {
    trace_text_append(&c->line, " = ", 3);
    trace_text_quote(&c->line, s);
}
void trace_result_handle(TraceCall* c, const void* p) {
    trace_text_append(&c->line, p ? " = handle" : " = null", p ? 9 : 7);
}

static void add_output(TraceCall* c, int* first, const char* text) {
    /* The arrow comes once, before the first output, as in " -> 2#HASH 5#HASH"; a call with no
       outputs to report has none. */
    if (*first) trace_text_append(&c->line, " ->", 3);
    *first = 0;
    trace_text_append(&c->line, " ", 1);
    trace_text_append(&c->line, text, strlen(text));
}

void trace_end(TraceCall* c) {
    int first = 1;
    for (int i = 0; i < c->outputCount; ++i) {
        TraceOutput* o = &c->outputs[i];
        char item[48], hex[33];
        if (o->isPath) {
            uint8_t* bytes;
            size_t n;
            if (trace_read_file(o->path, kLargestFile, &bytes, &n)) {
                const TraceHash h = trace_hash(bytes, n);
                free(bytes);
                /* A file is listed only when the call created or changed it; "#-" below marks one
                   that the call removed. */
                if (!o->fileExisted || !trace_hash_equal(h, o->fileHash)) {
                    trace_hash_text(h, hex);
                    snprintf(item, sizeof item, "%d#%s", o->index, hex);
                    add_output(c, &first, item);
                }
                learn_file(o->path, 1, h);
            } else {
                if (o->fileExisted) {
                    snprintf(item, sizeof item, "%d#-", o->index);
                    add_output(c, &first, item);
                }
                learn_file(o->path, 0, o->fileHash);
            }
            continue;
        }
        const size_t n = (size_t)o->extent.length;
        uint8_t* bytes = (uint8_t*)malloc(n ? n : 1);
        if (bytes == NULL) abort();
        read_host(o->pointer, n, bytes);
        /* Only the hash of an output is written, never its bytes: a replay has to produce them
           itself. */
        trace_hash_text(trace_hash(bytes, n), hex);
        snprintf(item, sizeof item, "%d#%s", o->index, hex);
        add_output(c, &first, item);
        /* The region now holds the engine's output, so a host that passes the buffer on unchanged
           gets a plain reference. The region still exists, as those of the current call are not
           dropped. */
        for (int k = 0; k < regionCount; ++k)
            if (regions[k].id == o->region) region_learn(&regions[k], (uintptr_t)o->pointer, n, bytes);
        free(bytes);
    }
    trace_text_append(&c->line, "\n", 1);
    write_text(c->line.data, c->line.length);
    if (out != NULL) fflush(out);
    trace_text_free(&c->line);
    if (!exitRegistered) {
        /* After the engine's first call, so that this runs before the engine's own teardown. */
        exitRegistered = 1;
        atexit(at_exit);
    }
    --depth;
    pthread_mutex_unlock(&lock);
}

/* ---- checkpoints ------------------------------------------------------------------------ */

void trace_checkpoint(void) {
    /* Kept between checkpoints, so the engine's functions are looked up once. They are resolved
       past the wrappers, so reading the image is not itself recorded as calls. */
    static TraceImageReaders readers;
    if (!trace_state.image_exists || out == NULL) return;
    if (readers.GetLayerCount == NULL) {
        void* f = trace_resolve("ORV_GetLayerCount", NULL);
        memcpy(&readers.GetLayerCount, &f, sizeof f);
        f = trace_resolve("ORV_GetRGBA64Layer", NULL);
        memcpy(&readers.GetRGBA64Layer, &f, sizeof f);
        f = trace_resolve("ORV_SaveMask", NULL);
        memcpy(&readers.SaveMask, &f, sizeof f);
    }
    TraceText line = {0};
    /* A checkpoint is a line of its own and must not be written between trace_call and trace_end. */
    if (trace_checkpoint_text(&readers, trace_state.image_width, trace_state.image_height, &line)) {
        trace_text_append(&line, "\n", 1);
        write_text(line.data, line.length);
    }
    trace_text_free(&line);
}
