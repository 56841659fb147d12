// A model-driven random host over the shared library.
//
// It reads the exports from the public header, opens the library and calls them through
// libffi in long random sequences, valid and hostile arguments mixed: layer numbers beyond
// 0..63, zero, negative and overflowing sizes, NaN and infinities, unknown and over-long names,
// hostile and truncated files, calls without an image and after its deletion, zero-area images,
// huge undo budgets. Every host buffer has the size that the header makes the caller's duty,
// with guard bytes on both sides checked after the call (and buffers the call may only read
// checked unchanged). After every step it checks what the host can know: the layer count and
// the current layer against its own picture of the slots, the error text's length and place,
// and the range of each result. Undo episodes check that undo and redo restore exactly the
// layer states the host recorded, and a deep check compares the transfer formats of every
// layer. An export the host has no model for is called with hostile arguments by type: a
// pointer is null, or an image-sized buffer when its comment says "image-sized".
//
// Every call goes to a call list first; a failure (an invariant, a sanitizer report, a signal,
// a call that hangs) prints the seed and the list's path, and `--replay LIST` runs it again,
// checks included. Lines of a list can be deleted to shrink it.
//
//   orvcore_stress --library liborvcore.so --header orvcore.h [--seed N] [--calls N]
//                  [--files DIR]... [--replay LIST] [--log LIST] [--timeout SECONDS]
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <ffi.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "call_list.h"
#include "header_exports.h"

// Declared weak so that the program also links without a sanitizer runtime. The address is then
// null, and Main tests it before the call.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace orv::stress {

namespace {

// ---- The call list on disk, written ahead of each call ---------------------------------

// Each line is on disk before its call runs, so that whatever ends the process (a sanitizer
// report ends it without running any of our code) the list is complete.
struct CallLog {
    // While this is negative, Add keeps lines in memory but writes none to disk.
    int fd = -1;
    std::string path;
    std::vector<std::string> recent;
    std::size_t next = 0;
    long long seed = 0;

    // Uses write() directly, because text in a stdio buffer would be lost when the process ends
    // abruptly. write() may take part of the text, hence the loop; an error ends the loop and the
    // run goes on.
    void Add(const std::string& line) {
        const std::string text = line + '\n';
        std::size_t done = 0;
        while (fd >= 0 && done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        if (recent.size() < 40)
            recent.push_back(line);
        else
            recent[next++ % recent.size()] = line;
    }
};

// Global because the signal handler and the sanitizer's callback get no pointer to any state of
// ours.
CallLog gLog;

// Goes to descriptor 2 without stdio. The odd (void)! keeps the compiler quiet about the ignored
// result.
void WriteText(const char* text) { (void)!::write(2, text, std::strlen(text)); }

// The failure paths: what a developer needs to replay the run.
void ReportReplay() {
    // The path goes in twice and snprintf cuts what does not fit, so a very long path shortens the
    // message but cannot overrun the array.
    char text[600];
    std::snprintf(text, sizeof text,
                  "stress: seed %lld; the calls up to the failure are in %s\n"
                  "stress: replay with --replay %s\n",
                  gLog.seed, gLog.path.c_str(), gLog.path.c_str());
    WriteText(text);
}

void OnDeath() { ReportReplay(); }

// Handles both the alarm that Executor::Run sets around a call and real crashes. A timeout ends
// the process with status 1 through _exit, which runs no destructors or exit handlers while the
// library is stuck in the middle of a call.
void OnSignal(int sig) {
    WriteText(sig == SIGALRM ? "stress: a call did not return in time\n" : "stress: the process got a fatal signal\n");
    ReportReplay();
    // The default action has to be back before raise(), or the signal would come here again. With
    // it the process ends by the original signal, and its parent sees that signal in the exit
    // status.
    signal(sig, SIG_DFL);
    if (sig == SIGALRM) _exit(1);
    raise(sig);
}

// The single way out for a failed check or bad input. It does not return, so callers may rely on
// the tested condition afterwards. Main's clean-up is not reached, which leaves the run's folder
// and the call list in place for a replay.
[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "stress: FAILED: %s\nstress: the last calls, oldest first:\n", why.c_str());
    // Starts at the oldest slot of the ring. Before the ring is full next is 0 and this is plain
    // order; with an empty ring the body does not run, so there is no division by zero.
    for (std::size_t i = 0; i < gLog.recent.size(); ++i)
        std::fprintf(stderr, "  %s\n", gLog.recent[(gLog.next + i) % gLog.recent.size()].c_str());
    // ReportReplay writes past stdio, so buffered text must go out first to keep the messages in
    // order.
    std::fflush(stderr);
    ReportReplay();
    std::exit(1);
}

// ---- Random numbers ---------------------------------------------------------------------

struct Rng {
    // The whole state of the generator. The same start value gives the same sequence, which is
    // what makes a seed repeat a run's choices.
    std::uint64_t state;
    std::uint64_t Next() {
        // SplitMix64: the state moves by a fixed odd step and the result is a mix of it, so even
        // neighbouring seeds and a seed of 0 give unrelated numbers.
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0..n-1. For n of 0 it gives 0 and draws nothing.
    std::uint32_t Below(std::uint32_t n) { return n == 0 ? 0 : static_cast<std::uint32_t>(Next() % n); }
    // Percent(0) is never true and Percent(100) always is; both still use up one draw.
    bool Percent(int p) { return Below(100) < static_cast<std::uint32_t>(p); }
    // Both ends are included: Between(1, 3) gives 1, 2 or 3.
    int Between(int lo, int hi) { return lo + static_cast<int>(Below(static_cast<std::uint32_t>(hi - lo + 1))); }
    // The vector must not be empty, since Below(0) gives index 0. Callers test their pools first.
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[Below(static_cast<std::uint32_t>(v.size()))];
    }
    template <class T, std::size_t N>
    T Pick(const T (&v)[N]) {
        return v[Below(N)];
    }
};

// Rebuilds a buffer's contents from a 32-bit seed, so a call needs to carry a size and a seed but
// not the bytes. Changing this function changes what existing call lists replay.
void FillRandom(std::uint8_t* p, std::size_t n, std::uint32_t seed) {
    Rng r{seed * 0x100000001B3ull + 1};
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t v = r.Next();
        // p need not be aligned for a 64-bit store, so the eight bytes are copied. The tail below
        // draws one number for each remaining byte.
        std::memcpy(p + i, &v, 8);
    }
    for (; i < n; ++i) p[i] = static_cast<std::uint8_t>(r.Next());
}

// ---- The library, opened by path, its exports looked up by the header ---------------------

ffi_type* FfiType(ValueType t) {
    switch (t) {
    case ValueType::Void: return &ffi_type_void;
    case ValueType::Int32: return &ffi_type_sint32;
    case ValueType::UInt32: return &ffi_type_uint32;
    case ValueType::Int16: return &ffi_type_sint16;
    case ValueType::UInt16: return &ffi_type_uint16;
    case ValueType::Int8: return &ffi_type_sint8;
    case ValueType::UInt8: return &ffi_type_uint8;
    case ValueType::Int64: return &ffi_type_sint64;
    case ValueType::UInt64: return &ffi_type_uint64;
    case ValueType::Float: return &ffi_type_float;
    case ValueType::Double: return &ffi_type_double;
    case ValueType::Pointer: return &ffi_type_pointer;
    }
    // Reached for a value outside the enumeration; the switch has no default, so a compiler can
    // still warn about a missing case.
    return &ffi_type_void;
}

// What is needed to call one export. The cif refers to the array inside types, so types must not
// be changed or freed once the cif has been prepared.
struct Function {
    // Points into Library::header.exports, which therefore must not grow or shrink after Open.
    const ExportDecl* decl = nullptr;
    void* address = nullptr;
    ffi_cif cif{};
    std::vector<ffi_type*> types;
};

// The opened library and the header's view of it. Open fills it once; after that the executor
// looks functions up by name, and the generator reads the declarations and the quoted names.
struct Library {
    HeaderInfo header;
    std::map<std::string, Function> functions;
    // These three are called directly, without libffi or the call list, because the executor needs
    // them to check the state after each listed call.
    const char* (*GetLastError)() = nullptr;
    std::int32_t (*GetLayerCount)() = nullptr;
    std::int32_t (*GetLayerNum)() = nullptr;

    void Open(const std::string& libraryPath, const std::string& headerPath) {
        std::ifstream in(headerPath);
        if (!in) Fail("cannot read the header " + headerPath);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> skipped;
        header = ParseHeader(text.str(), &skipped);
        for (const auto& name : skipped)
            std::fprintf(stderr, "stress: %s has a type the host cannot pass; not called\n", name.c_str());
        // RTLD_NOW makes a missing dependency symbol fail here and not in the middle of a run;
        // RTLD_LOCAL keeps the library's symbols from serving later loads. The handle is never
        // closed, so the addresses stay valid until the process ends.
        void* handle = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) Fail(std::string("cannot open the library: ") + dlerror());
        for (const ExportDecl& e : header.exports) {
            Function f;
            f.decl = &e;
            f.address = dlsym(handle, e.name.c_str());
            // A declaration without a matching symbol ends the run, so header and library have to
            // belong together.
            if (f.address == nullptr) Fail(e.name + " is declared but the library does not export it");
            for (const Parameter& p : e.parameters) f.types.push_back(FfiType(p.type));
            functions[e.name] = std::move(f);
        }
        // A second pass, when each Function sits in its final place in the map: libffi keeps the
        // address of the types array that it is given here.
        for (auto& [name, f] : functions)
            if (ffi_prep_cif(&f.cif, FFI_DEFAULT_ABI, static_cast<unsigned>(f.types.size()), FfiType(f.decl->result),
                             f.types.data()) != FFI_OK)
                Fail("libffi cannot describe " + name);
        // The casts fix the signatures in this code; Address ends the run if the header lacks one
        // of the names.
        GetLastError = reinterpret_cast<const char* (*)()>(Address("ORV_GetLastError"));
        GetLayerCount = reinterpret_cast<std::int32_t (*)()>(Address("ORV_GetLayerCount"));
        GetLayerNum = reinterpret_cast<std::int32_t (*)()>(Address("ORV_GetLayerNum"));
    }
    // For exports the host cannot do without: a missing name ends the run, where Find returns null
    // and leaves the decision to its caller.
    void* Address(const std::string& name) {
        auto it = functions.find(name);
        if (it == functions.end()) Fail("the header declares no " + name);
        return it->second.address;
    }
    const Function* Find(const std::string& name) const {
        auto it = functions.find(name);
        return it == functions.end() ? nullptr : &it->second;
    }
};

// ---- What the host knows of the engine, kept from the calls and their results -------------

constexpr int kSlots = 64;
// The largest image side the host's picture accepts, and also the upper limit of several result
// ranges below.
constexpr int kMaxImageSide = 10000;
constexpr std::size_t kMaxHostBuffer = std::size_t{48} << 20;  // larger duties get a null pointer

// The side the host assumes after an image is created or resized: 0..10000 stand as given,
// anything else counts as 100. So -1 and 10001 both give 100, while 0 stays 0 and makes an image
// without pixels.
int ClampSide(std::int64_t side) { return side < 0 || side > kMaxImageSide ? 100 : static_cast<int>(side); }

// The host's picture of the engine. Executor::Update changes it after each export call, CheckAfter
// compares it with the library, and the generator sizes arguments and buffers from it. If it fell
// behind the engine, the host would report false failures or pass buffers that are too small.
struct Shadow {
    bool imageExists = false;
    int width = 0, height = 0;
    bool slotsKnown = true;  // false after an export the host has no model for
    // True for the slots that should hold a layer; the number of true entries must equal the
    // library's layer count while slotsKnown holds.
    std::array<bool, kSlots> occupied{};
    int current = 0;
    // Kept exactly as passed to ORV_SetViewSize, negative or huge values included; BufferFor deals
    // with those.
    int viewWidth = 0, viewHeight = 0;
    // Grows and is never lowered, not even by deleting the image, so it stays an upper bound for
    // buffers whose needed size depends on a plane the host has not measured.
    int maxSide = 0;  // the largest side any plane can have had
    // The latest compressed layer the library produced. MakeBuffer feeds it back as input, whole,
    // cut or slightly changed.
    std::vector<std::uint8_t> lastBlock;
    std::size_t pixels() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
    int occupiedCount() const { return static_cast<int>(std::count(occupied.begin(), occupied.end(), true)); }
};

// Slots are numbered 0..63; the wide type lets hostile values be tested before they are narrowed.
bool IsLayer(std::int64_t v) { return v >= 0 && v < kSlots; }

// Result ranges the header states.
struct ResultRange {
    // Both ends of the range are allowed values.
    const char* name;
    std::int64_t low, high;
};
// CheckAfter looks each export up here by name, and one without an entry gets no range check. An
// entry such as 0..0 means that any other result fails the run.
constexpr ResultRange kResultRanges[] = {
    {"ORV_GetLayerNum", 0, 63},
    {"ORV_GetLayerCount", 0, 64},
    {"ORV_CreateLayer", 0, 1},
    {"ORV_GetRed64", 0, 65535},
    {"ORV_GetGreen64", 0, 65535},
    {"ORV_GetBlue64", 0, 65535},
    {"ORV_GetAlpha64", 0, 65535},
    {"ORV_GetColorAt", -1, 0xFFFFFF},
    {"ORV_GetColorAtSurface", -1, 0xFFFFFF},
    {"ORV_GetColorAtUnderLayer", -1, 0xFFFFFF},
    {"ORV_GetColorAtLayer", -1, 0xFFFFFF},
    {"ORV_GetColorAtHistory", -1, 0xFFFFFF},
    {"ORV_GetColorAtTrace", -1, 0xFFFFFF},
    {"ORV_CanUndo", 0, 1},
    {"ORV_CanRedo", 0, 1},
    {"ORV_ReadFromFile", 0, 1},
    {"ORV_ReadFromFileRGB24", 0, 1},
    {"ORV_ReadFromFileRGBA32", 0, 1},
    {"ORV_WriteToFileRGB24", 0, 1},
    {"ORV_WriteToFileRGBA32", 0, 1},
    {"ORV_MakeThumbnail", 0, 0},
    {"ORV_GetNewRGBAWidth", 0, kMaxImageSide},
    {"ORV_GetNewRGBAHeight", 0, kMaxImageSide},
    {"ORV_SetUndoLevels", INT32_MIN, 500},
    {"ORV_GetCurrentUndoMemory", 0, INT32_MAX},
    {"ORV_LoadRGBA32Layer", 0, kMaxImageSide},
    {"ORV_LoadRGBA32", 0, kMaxImageSide},
    {"ORV_LoadRGBA32Into", 0, kMaxImageSide},
    {"ORV_SetInNewRGBA", 0, kMaxImageSide},
    {"ORV_ReadTabletPressure", 1, 100},
    {"ORV_IsPacketInvert", 0, 1},
    {"ORV_RenameFile", 0, 1},
    {"ORV_FromClipboard", 0, 1},
    {"ORV_FromClipboardInto", 0, 1},
    {"ORV_ScreenCapture", 0, 1},
    {"ORV_ScreenCaptureInto", 0, 1},
};

// ---- Host buffers with guard bytes ------------------------------------------------------

constexpr std::size_t kGuard = 64;
// The value changes with the position, so an overrun that writes one repeated byte is noticed. The
// rear guard uses index i + 1 to differ from the front one: the front starts with 0xA5, the rear
// with 0xA5 ^ 29, which is 0xB8.
std::uint8_t GuardByte(std::size_t i) { return static_cast<std::uint8_t>(0xA5 ^ (i * 29)); }

// Storage is laid out as 64 guard bytes, the buffer itself and 64 more guard bytes. With a size of
// 0 the body is empty, and a write at its start already lands in the rear guard.
struct HostBuffer {
    std::vector<std::uint8_t> storage;
    std::vector<std::uint8_t> before;  // for a buffer the call may only read
    // The offset is where the passed pointer lies inside the body. It is not 0 for bottom-up
    // images, whose pointer goes to the last row in memory.
    std::size_t bytes = 0, offset = 0;
    bool readOnly = false;

    std::uint8_t* body() { return storage.data() + kGuard; }
    void* pointer() { return body() + offset; }
    bool GuardsHold() const {
        for (std::size_t i = 0; i < kGuard; ++i)
            if (storage[i] != GuardByte(i) || storage[kGuard + bytes + i] != GuardByte(i + 1)) return false;
        return true;
    }
};

// ---- Running and checking calls ----------------------------------------------------------

struct Options {
    std::string library, header, replay, log;
    std::vector<std::string> fileDirs;
    long long seed = 1;
    // Counts calls of exports, those made while setting up the input files included. The generator
    // finishes the step it is in, so the total can end a little higher.
    long long calls = 20000;
    // Seconds that one export call may take. A value of 0 turns the limit off, because alarm(0)
    // sets no alarm.
    int timeout = 120;
};

// Runs one call after another and checks each. Run lists the call, converts its arguments to
// native values, calls through libffi, inspects the buffers, updates the shadow and then compares
// it with the library. Names that start with '@' are directives: file set-up or larger checks made
// of several calls. The generator and the replay loop both go through Run, which is why a replayed
// list gets the same checks.
class Executor {
  public:
    Executor(Library& library, const Options& options, std::string dir)
        : lib_(library), options_(options), dir_(std::move(dir)) {
        // The address is taken before the first listed call; CheckAfter requires the library to
        // return this same address from then on. The library must already be open here.
        errorText_ = lib_.GetLastError();
    }

    const Shadow& shadow() const { return shadow_; }
    // The result of the latest export call made through Run, as a signed number. It is 0 for void,
    // pointer and floating-point results, so those cannot be judged by it.
    std::int64_t lastResult() const { return lastResult_; }
    const std::string& dir() const { return dir_; }
    long long exportCalls() const { return exportCalls_; }
    const std::set<std::string>& texts() const { return texts_; }
    long long checks() const { return checks_; }
    struct Slowest {
        double seconds = 0;
        std::string call;
    };
    const Slowest& slowest() const { return slowest_; }

    // The order inside matters: the line is on disk before anything can go wrong, the guards are
    // examined before the shadow is trusted, and the shadow is updated before it is compared with
    // the library.
    void Run(const Call& call) {
        // The calls a directive makes are not listed: replaying the directive makes them.
        if (directiveDepth_ == 0) gLog.Add(FormatCall(call));
        // The depth is raised for the time of the directive, so that exports it calls through Run
        // are not listed as well.
        if (call.name[0] == '@') {
            ++directiveDepth_;
            Directive(call);
            --directiveDepth_;
            return;
        }
        const Function* f = lib_.Find(call.name);
        if (f == nullptr) Fail("no export " + call.name + " in the header");
        const ExportDecl& e = *f->decl;
        // A hand-edited list, or one made for another header, may not fit the declaration; libffi
        // would otherwise read arguments that are not there.
        if (call.args.size() != e.parameters.size()) Fail(call.name + ": wrong number of arguments");
        std::vector<HostBuffer> buffers;
        buffers.reserve(call.args.size());
        // Created at full size, because v.p points into these strings. Short text can be stored
        // inside the string object itself, so the objects must not move before the call.
        std::vector<std::string> strings(call.args.size());
        // libffi reads each argument through the address of a value of its declared type. The
        // members of the union share one address, so a slot serves whichever type was written to
        // it.
        union Value {
            std::int8_t i8;
            std::uint8_t u8;
            std::int16_t i16;
            std::uint16_t u16;
            std::int32_t i32;
            std::uint32_t u32;
            std::int64_t i64;
            std::uint64_t u64;
            float f;
            double d;
            void* p;
        };
        // Also at full size from the start, since pointers keeps the address of each slot.
        std::vector<Value> values(call.args.size());
        std::vector<void*> pointers(call.args.size());
        for (std::size_t i = 0; i < call.args.size(); ++i) {
            const Arg& a = call.args[i];
            const Parameter& p = e.parameters[i];
            Value& v = values[i];
            // Clears all eight bytes, so a narrow value does not leave stray bits beside it.
            v.u64 = 0;
            if (p.type == ValueType::Pointer) {
                // A string argument goes in as writable memory of its own, alive until Run
                // returns. Buffers follow the same rule; other kinds of argument given for a
                // pointer become null.
                if (a.kind == Arg::Kind::String) {
                    strings[i] = Expand(a.text);
                    v.p = strings[i].data();
                } else if (a.kind == Arg::Kind::Buffer || a.kind == Arg::Kind::Block) {
                    buffers.push_back(MakeBuffer(a, p.isConst));
                    v.p = buffers.back().pointer();
                } else {
                    v.p = nullptr;
                }
            } else if (p.type == ValueType::Float || p.type == ValueType::Double) {
                // A whole number in the list also serves for a floating-point parameter, and is
                // converted.
                const double d = a.kind == Arg::Kind::Float ? a.real : static_cast<double>(a.value);
                if (p.type == ValueType::Float)
                    v.f = static_cast<float>(d);
                else
                    v.d = d;
            } else {
                // Narrow types keep the low bits, which lets the list hold values outside the
                // parameter's range.
                const std::int64_t n = a.kind == Arg::Kind::Float ? static_cast<std::int64_t>(a.real) : a.value;
                switch (p.type) {
                case ValueType::Int8: v.i8 = static_cast<std::int8_t>(n); break;
                case ValueType::UInt8: v.u8 = static_cast<std::uint8_t>(n); break;
                case ValueType::Int16: v.i16 = static_cast<std::int16_t>(n); break;
                case ValueType::UInt16: v.u16 = static_cast<std::uint16_t>(n); break;
                case ValueType::Int32: v.i32 = static_cast<std::int32_t>(n); break;
                case ValueType::UInt32: v.u32 = static_cast<std::uint32_t>(n); break;
                default: v.i64 = n; break;
                }
            }
            pointers[i] = &v;
        }

        // libffi stores integer results narrower than a register widened to ffi_arg, so the space
        // must be at least that large whatever the declared type. Sixteen aligned bytes hold any
        // type the parser accepts.
        alignas(16) std::uint64_t result[2] = {0, 0};
        // If the call is still running when the time is up, SIGALRM reaches OnSignal, which ends
        // the run.
        alarm(static_cast<unsigned>(options_.timeout));
        const auto start = std::chrono::steady_clock::now();
        // ffi_call takes a cif that is not const, hence the cast on the shared description.
        ffi_call(const_cast<ffi_cif*>(&f->cif), FFI_FN(f->address), result, pointers.data());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Stops the alarm before the host's own work, so the limit applies to the export alone.
        alarm(0);
        if (seconds > slowest_.seconds) slowest_ = {seconds, FormatCall(call)};
        ++exportCalls_;
        lastResult_ = ResultValue(e, result);

        // Guards come first: once the library has written outside a buffer, later comparisons
        // would hide the cause behind its consequences.
        for (std::size_t b = 0; b < buffers.size(); ++b) {
            HostBuffer& h = buffers[b];
            if (!h.GuardsHold())
                Fail(call.name + " wrote outside a host buffer of " + std::to_string(h.bytes) + " bytes");
            // Compares the whole body, bytes before the passed pointer and padding between rows
            // included.
            if (h.readOnly && !std::equal(h.before.begin(), h.before.end(), h.body()))
                Fail(call.name + " wrote into a buffer it may only read");
        }
        // Runs while the buffers are still alive, because one case copies a result out of them.
        Update(call, buffers);
        CheckAfter(call);
    }

  private:
    // Listed paths start with "$DIR", so that a list replays in the folder of the new run:
    // "$DIR/in/s0.png" becomes that folder followed by "/in/s0.png". It is replaced at the start
    // of a string and nowhere else.
    std::string Expand(const std::string& s) const { return s.rfind("$DIR", 0) == 0 ? dir_ + s.substr(4) : s; }

    // Builds the buffer an argument describes, with guards in place and contents that depend on
    // the seed and, for a block, on the last compressed layer.
    HostBuffer MakeBuffer(const Arg& a, bool readOnly) {
        // A pointer just behind the last byte is allowed, as for an empty buffer.
        if (a.offset > a.bytes) Fail("a buffer's pointer lies beyond it");
        HostBuffer h;
        h.bytes = a.bytes;
        h.offset = a.offset;
        h.readOnly = readOnly;
        // For 100 bytes this makes 228: guards at 0..63 and 164..227, the body between them.
        h.storage.resize(a.bytes + 2 * kGuard);
        for (std::size_t i = 0; i < kGuard; ++i) {
            h.storage[i] = GuardByte(i);
            h.storage[kGuard + a.bytes + i] = GuardByte(i + 1);
        }
        const auto seed = static_cast<std::uint32_t>(a.value);
        FillRandom(h.body(), a.bytes, seed);
        if (a.kind == Arg::Kind::Block) {
            // The last compressed block, cut to the size, and with a few bytes changed unless
            // the seed is 0.
            const std::size_t n = std::min(a.bytes, shadow_.lastBlock.size());
            // Skipped for an empty block, whose data pointer may be null. When the block is
            // shorter than the buffer, the random bytes behind it stay.
            if (n != 0) std::memcpy(h.body(), shadow_.lastBlock.data(), n);
            Rng r{seed};
            // A seed of 0 keeps the block intact; any other gives one to four changes. Each change
            // xors with 1..255 and so never with 0, which would leave the byte as it was.
            const int changes = seed == 0 ? 0 : static_cast<int>(r.Below(4)) + 1;
            for (int c = 0; c < changes && a.bytes != 0; ++c)
                h.body()[r.Below(static_cast<std::uint32_t>(a.bytes))] ^= static_cast<std::uint8_t>(1 + r.Below(255));
        }
        // Must come after the last write to the body, or Run would take the host's own changes for
        // the library's.
        if (readOnly) h.before.assign(h.body(), h.body() + a.bytes);
        return h;
    }

    static std::int64_t ResultValue(const ExportDecl& e, const std::uint64_t* r) {
        // The low bits hold the value in its declared type, and the casts below drop the widening
        // and restore the sign. An Int8 result of 0xFF comes out as -1, the same bits as UInt8 as
        // 255.
        const auto a = static_cast<ffi_arg>(r[0]);
        switch (e.result) {
        case ValueType::Int8: return static_cast<std::int8_t>(a);
        case ValueType::UInt8: return static_cast<std::uint8_t>(a);
        case ValueType::Int16: return static_cast<std::int16_t>(a);
        case ValueType::UInt16: return static_cast<std::uint16_t>(a);
        case ValueType::Int32: return static_cast<std::int32_t>(a);
        case ValueType::UInt32: return static_cast<std::uint32_t>(a);
        case ValueType::Int64:
        case ValueType::UInt64: return static_cast<std::int64_t>(r[0]);
        default: return 0;
        }
    }

    // The host's picture of the slots, from the calls it made.
    void Update(const Call& call, std::vector<HostBuffer>& buffers) {
        // Each branch repeats the effect that its export should have for these arguments,
        // including the cases in which it should do nothing. A new export that changes slots needs
        // a branch here and its name in HasModel.
        const std::string& n = call.name;
        auto arg = [&](std::size_t i) { return call.args[i].value; };
        Shadow& s = shadow_;
        // Argument 0 is the host window, so width and height are arguments 1 and 2. A new image
        // empties the slots, which also makes the picture exact again after an export without a
        // model; a new size leaves the slots as they are.
        if (n == "ORV_CreateImage" || n == "ORV_NewSize") {
            s.imageExists = true;
            s.width = ClampSide(arg(1));
            s.height = ClampSide(arg(2));
            s.maxSide = std::max({s.maxSide, s.width, s.height});
            if (n == "ORV_CreateImage") {
                s.occupied.fill(false);
                s.slotsKnown = true;
            }
        } else if (n == "ORV_DeleteImage") {
            // Width and height keep their last values, so calls made without an image still get
            // buffers for the old size.
            s.imageExists = false;
            s.occupied.fill(false);
            s.slotsKnown = true;
        } else if (n == "ORV_CreateLayer") {
            // With a bad slot number or a negative side the picture stays as it was. Otherwise the
            // result alone decides whether the slot now counts as occupied, whatever it held
            // before.
            if (IsLayer(arg(0)) && arg(1) >= 0 && arg(2) >= 0) {
                // A failed allocation leaves the slot empty.
                s.occupied[static_cast<std::size_t>(arg(0))] = lastResult_ == 1;
                if (lastResult_ == 1)
                    s.maxSide = std::max({s.maxSide, static_cast<int>(arg(1)), static_cast<int>(arg(2))});
            }
        } else if (n == "ORV_DeleteLayer") {
            if (IsLayer(arg(0))) s.occupied[static_cast<std::size_t>(arg(0))] = false;
        } else if (n == "ORV_SwapLayers") {
            // One bad number cancels the whole swap, even if the other slot exists.
            if (IsLayer(arg(0)) && IsLayer(arg(1)))
                std::swap(s.occupied[static_cast<std::size_t>(arg(0))], s.occupied[static_cast<std::size_t>(arg(1))]);
        } else if (n == "ORV_SetLayer") {
            // A number outside 0..63 must leave the current layer alone, and CheckAfter verifies
            // that.
            if (IsLayer(arg(0))) s.current = static_cast<int>(arg(0));
        } else if (n == "ORV_Undo" || n == "ORV_Redo") {
            s.current = lib_.GetLayerNum();  // undo may switch to the entry's layer
        } else if (n == "ORV_SetViewSize") {
            s.viewWidth = static_cast<int>(arg(0));
            s.viewHeight = static_cast<int>(arg(1));
        } else if (n == "ORV_IPLResize") {
            // The export itself changes no slot; its size can still raise the bound on plane
            // sides.
            if (arg(0) >= 1 && arg(0) <= kMaxImageSide && arg(1) >= 1 && arg(1) <= kMaxImageSide)
                s.maxSide = std::max({s.maxSide, static_cast<int>(arg(0)), static_cast<int>(arg(1))});
        } else if (n == "ORV_GetRGBA32LayerCompressed") {
            // The comparison with the buffer's size matters here, because CheckAfter tests the
            // returned length against the capacity later than this copy.
            if (lastResult_ > 0 && !buffers.empty() && static_cast<std::size_t>(lastResult_) <= buffers[0].bytes)
                s.lastBlock.assign(buffers[0].body(), buffers[0].body() + lastResult_);
        } else if (!Modelled(n)) {
            s.slotsKnown = false;  // an export the host does not know may change any slot
            s.current = lib_.GetLayerNum();
        }
    }

    static bool Modelled(const std::string& name);

  public:
    // Whether the host knows what the export does to the slots (Update's own lines, or none).
    static bool HasModel(const std::string& name) {
        // Has to name the exports that Update handles in branches of its own. Main prints each
        // export for which neither this set nor Modelled has an entry.
        static const std::set<std::string> kUpdated = {
            "ORV_CreateImage", "ORV_NewSize",     "ORV_DeleteImage", "ORV_CreateLayer",
            "ORV_DeleteLayer", "ORV_SwapLayers",  "ORV_SetLayer",    "ORV_Undo",
            "ORV_Redo",        "ORV_SetViewSize", "ORV_IPLResize",   "ORV_GetRGBA32LayerCompressed"};
        return Modelled(name) || kUpdated.count(name) != 0;
    }

  private:
    void CheckAfter(const Call& call) {
        const char* text = lib_.GetLastError();
        // Compares addresses, not contents: a host may keep the pointer, so it has to stay the
        // same throughout the run.
        if (text != errorText_) Fail(call.name + " moved the error text");
        // The limit of 600 stops the scan soon if the terminator is missing; such a text then
        // counts as too long.
        if (strnlen(text, 600) > 511) Fail(call.name + " left an error text longer than 511 characters");
        // Texts the engine recorded (the host's own through ORV_SetLastError aside).
        if (call.name == "ORV_SetLastError")
            hostText_ = text;
        else if (*text != '\0' && text != hostText_)
            texts_.insert(text);
        const int count = lib_.GetLayerCount();
        if (count < 0 || count > kSlots) Fail(call.name + ": layer count " + std::to_string(count));
        // Left out while the slots are unknown. The count becomes comparable again with the next
        // created or deleted image.
        if (shadow_.slotsKnown && count != shadow_.occupiedCount())
            Fail(call.name + ": " + std::to_string(count) + " layers where the host made " +
                 std::to_string(shadow_.occupiedCount()));
        // Checked even while the slots are unknown, since Update reads the current layer anew
        // after an export without a model.
        const int current = lib_.GetLayerNum();
        if (current != shadow_.current)
            Fail(call.name + ": current layer " + std::to_string(current) + " where the host chose " +
                 std::to_string(shadow_.current));
        for (const ResultRange& r : kResultRanges)
            if (call.name == r.name && (lastResult_ < r.low || lastResult_ > r.high))
                Fail(call.name + " returned " + std::to_string(lastResult_) + ", outside " + std::to_string(r.low) +
                     ".." + std::to_string(r.high));
        if (call.name == "ORV_GetDPIFromFile") {
            // The reader must answer with one of these values for any input, a missing or damaged
            // file included.
            static const std::set<std::int64_t> kSnapped = {72, 96, 150, 200, 300, 450, 600};
            if (kSnapped.count(lastResult_) == 0) Fail("ORV_GetDPIFromFile returned " + std::to_string(lastResult_));
        }
        // A negative capacity counts as 0. Results below 0 pass this test.
        if (call.name == "ORV_GetRGBA32LayerCompressed" && lastResult_ > std::max<std::int64_t>(call.args[2].value, 0))
            Fail("ORV_GetRGBA32LayerCompressed returned more than the capacity");
    }

    // ---- directives: file set-up and the host's own checks ----

    std::vector<std::uint8_t> ReadBytes(const std::string& path) {
        // A file that cannot be opened gives an empty vector and no failure, so a copy of it
        // becomes an empty file.
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The current layer's image area and the mask (as the host reads them back).
    std::vector<std::uint8_t> ReadLayerAndMask() {
        const std::size_t n = shadow_.pixels();
        // Eight bytes for each pixel of the layer, then three for each pixel of the mask: a 7 x 5
        // image takes 280 + 105 = 385 bytes. The fill value gives parts that the library leaves
        // unwritten the same contents in each reading, so two readings remain comparable.
        std::vector<std::uint8_t> v(n * 8 + n * 3, 0x5A);
        auto get64 =
            reinterpret_cast<void (*)(std::uint8_t*, std::int32_t, std::int32_t)>(lib_.Address("ORV_GetRGBA64Layer"));
        auto saveMask = reinterpret_cast<void (*)(std::uint8_t*, std::int32_t)>(lib_.Address("ORV_SaveMask"));
        // Called directly and not through Run, so that taking a snapshot adds nothing to the list,
        // the call count or the shadow. Rows are packed without padding.
        get64(v.data(), shadow_.width * 8, shadow_.current);
        saveMask(v.data() + n * 8, shadow_.width * 3);
        return v;
    }

    void Directive(const Call& call) {
        const std::string& n = call.name;
        // The prefix takes in "@expect-can" too.
        if (n.rfind("@expect", 0) == 0 || n == "@check") ++checks_;
        // at() throws when a list line has too few arguments, where plain indexing would read past
        // them.
        auto text = [&](std::size_t i) { return Expand(call.args.at(i).text); };
        auto value = [&](std::size_t i) { return call.args.at(i).value; };
        if (n == "@mkdir") {
            ::mkdir(text(0).c_str(), 0755);
        } else if (n == "@copy") {
            // The target comes first and the source second, in "@derive" as well.
            WriteBytes(text(0), ReadBytes(text(1)));
        } else if (n == "@derive") {
            // A damaged copy: kind 0 cuts the file at `amount` bytes, 1 flips bits chosen by the
            // seed `amount`, 2 writes 0xFFFFFFFF at offset `amount`.
            std::vector<std::uint8_t> bytes = ReadBytes(text(1));
            const std::int64_t kind = value(2), amount = value(3);
            // Taking the smaller size means that the file is cut but never extended.
            if (kind == 0) bytes.resize(std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(amount)));
            Rng r{static_cast<std::uint64_t>(amount)};
            // Four draws of a byte and a bit in it. An empty file has no byte to choose and is
            // left alone.
            for (int i = 0; kind == 1 && !bytes.empty() && i < 4; ++i)
                bytes[r.Below(static_cast<std::uint32_t>(bytes.size()))] ^= static_cast<std::uint8_t>(1u << r.Below(8));
            // Stops at the end of the file: with amount 18 a file of 20 bytes gets 0xFF at 18 and
            // 19, and a shorter one is unchanged.
            for (std::size_t i = 0; kind == 2 && i < 4 && static_cast<std::size_t>(amount) + i < bytes.size(); ++i)
                bytes[static_cast<std::size_t>(amount) + i] = 0xFF;
            WriteBytes(text(0), bytes);
        } else if (n == "@snap") {
            // Stored under the number the generator chose; "@expect" names the same number later.
            snapshots_[value(0)] = ReadLayerAndMask();
        } else if (n == "@expect") {
            // Looked up with count, since operator[] would create an empty snapshot. The case
            // arises when the "@snap" line was deleted from a list.
            if (snapshots_.count(value(0)) == 0) Fail("no snapshot " + std::to_string(value(0)));
            if (ReadLayerAndMask() != snapshots_[value(0)])
                Fail("undo/redo: the layer or the mask differs from recorded state " + std::to_string(value(0)));
        } else if (n == "@expect-can") {
            auto canUndo = reinterpret_cast<std::int32_t (*)()>(lib_.Address("ORV_CanUndo"));
            auto canRedo = reinterpret_cast<std::int32_t (*)()>(lib_.Address("ORV_CanRedo"));
            // Asks the library about both directions at once: the two answers must fit the host's
            // position in its own history.
            if (canUndo() != value(0) || canRedo() != value(1))
                Fail("undo/redo: CanUndo " + std::to_string(canUndo()) + " and CanRedo " + std::to_string(canRedo()) +
                     " where the history predicts " + std::to_string(value(0)) + " and " + std::to_string(value(1)));
        } else if (n == "@check") {
            CheckFormats();
            CheckDescriptors();
        } else if (n == "@final") {
            CheckFreshImageWorks();
        } else {
            // Also catches a misspelt name in an edited list, which would otherwise pass without
            // doing anything.
            Fail("unknown directive " + n);
        }
    }

    // The library keeps no file open across calls (a few it may hold for good: fonts, the
    // tablet library).
    void CheckDescriptors() {
        int open = 0;
        // The count includes the two dot entries and the descriptor of this very directory. They
        // are there each time, so the difference between two counts is not affected.
        if (DIR* d = opendir("/proc/self/fd")) {
            while (readdir(d) != nullptr) ++open;
            closedir(d);
        }
        // The first deep check sets the base, by which time the input files have been written and
        // read. The margin of 32 leaves room for descriptors that are opened later and kept.
        if (descriptors_ == 0) descriptors_ = open;
        if (open > descriptors_ + 32)
            Fail("open file descriptors grew from " + std::to_string(descriptors_) + " to " + std::to_string(open));
    }

    // Every slot read as RGBA64, RGBA32 and through the colour reader tells the same pixels.
    void CheckFormats() {
        const std::size_t n = shadow_.pixels();
        // Every one of the 64 slots is read several times below, so large images are left out. An
        // image of 256 x 256 is the largest square still checked.
        if (!shadow_.imageExists || n == 0 || n > 65536) return;
        auto get64 =
            reinterpret_cast<void (*)(std::uint8_t*, std::int32_t, std::int32_t)>(lib_.Address("ORV_GetRGBA64Layer"));
        auto get32 =
            reinterpret_cast<void (*)(std::uint8_t*, std::int32_t, std::int32_t)>(lib_.Address("ORV_GetRGBA32Layer"));
        auto colour = reinterpret_cast<std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t)>(
            lib_.Address("ORV_GetColorAtLayer"));
        const int w = shadow_.width, h = shadow_.height;
        for (int layer = 0; layer < kSlots; ++layer) {
            // Two different fill values reveal what was written. A value that the library leaves
            // untouched differs between a and b, so equal arrays mean that each value was written,
            // and twice the same.
            std::vector<std::uint16_t> a(n * 4, 0x1234), b(n * 4, 0x4321);
            get64(reinterpret_cast<std::uint8_t*>(a.data()), w * 8, layer);
            get64(reinterpret_cast<std::uint8_t*>(b.data()), w * 8, layer);
            if (a != b) {
                // If both arrays still hold nothing but their fill, the slot has no plane of the
                // image's size and is passed over. Anything between untouched and fully written is
                // a failure.
                if (a != std::vector<std::uint16_t>(n * 4, 0x1234) || b != std::vector<std::uint16_t>(n * 4, 0x4321))
                    Fail("layer " + std::to_string(layer) + " reads differently twice, or only in part");
                continue;  // no image-sized plane there
            }
            std::vector<std::uint8_t> c(n * 4, 0x77);
            get32(c.data(), w * 4, layer);
            // The 8-bit value must be the high byte of the 16-bit one, without rounding: 0x12FF
            // gives 0x12.
            for (std::size_t i = 0; i < n * 4; ++i)
                if (c[i] != a[i] >> 8)
                    Fail("layer " + std::to_string(layer) + ": RGBA32 and RGBA64 disagree at value " +
                         std::to_string(i));
            for (int k = 0; k < 4; ++k) {
                // Four fixed sample points; the remainders keep them inside an image of any size.
                // In a 40 x 30 image the first two are (0, 0) and (39, 29).
                const int x = (k * 7919) % w, y = (k * 104729) % h;
                const std::uint16_t* p = &a[(static_cast<std::size_t>(y) * w + x) * 4];
                // A pixel whose alpha has a high byte of 0 has no colour and reads as -1.
                // Otherwise the high bytes are packed with red on top: 0x0A00, 0x1400 and 0x1E00
                // give 0x0A141E.
                const int expected = (p[3] >> 8) == 0 ? -1 : ((p[0] >> 8) << 16) | ((p[1] >> 8) << 8) | (p[2] >> 8);
                if (colour(x, y, layer) != expected)
                    Fail("layer " + std::to_string(layer) + ": the colour reader disagrees with the plane");
            }
        }
    }

    // After everything, a new 64 x 64 image works.
    void CheckFreshImageWorks() {
        // Uses Run, so each of these calls gets the usual checks; being inside "@final" they are
        // not listed. Deleting the old image first means that nothing of the random sequence
        // should carry over.
        Run(Call{"ORV_DeleteImage", {}});
        Run(Call{"ORV_CreateImage", {Arg::Null(), Arg::Int(64), Arg::Int(64), Arg::Int(16), Arg::Int(0)}});
        Run(Call{"ORV_CreateLayer", {Arg::Int(1), Arg::Int(64), Arg::Int(64)}});
        // At this size a refusal cannot be put down to a hostile argument.
        if (lastResult_ != 1) Fail("a 64 x 64 layer cannot be made at the end");
        Run(Call{"ORV_SetLayer", {Arg::Int(1)}});
        Run(Call{"ORV_Clear", {Arg::Int(10), Arg::Int(20), Arg::Int(30), Arg::Int(255)}});
        const std::vector<std::uint8_t> v = ReadLayerAndMask();
        for (std::size_t i = 0; i < 64 * 64; ++i) {
            // The snapshot is a byte array, so the four 16-bit values are copied out and not read
            // through a cast pointer. The mask behind the layer's part is not looked at.
            std::uint16_t p[4];
            std::memcpy(p, v.data() + i * 8, 8);
            // The cleared values 10, 20, 30 and 255 must appear in the high bytes with low bytes
            // of 0: 10 becomes 0x0A00 and 255 becomes 0xFF00.
            if (p[0] != 0x0A00 || p[1] != 0x1400 || p[2] != 0x1E00 || p[3] != 0xFF00)
                Fail("a fresh 64 x 64 image does not hold what was cleared into it");
        }
    }

    // Library and options are held by reference and must outlive the executor; in Main they are
    // declared before it.
    Library& lib_;
    const Options& options_;
    std::string dir_;
    Shadow shadow_;
    const char* errorText_ = nullptr;
    std::int64_t lastResult_ = 0;
    long long exportCalls_ = 0;
    // Layer and mask contents by snapshot number. They stay for the whole run, which is one reason
    // for episodes to use small images.
    std::map<std::int64_t, std::vector<std::uint8_t>> snapshots_;
    // The distinct texts the library recorded, printed at the end to show which error paths the
    // run reached.
    std::set<std::string> texts_;
    // The text as it stood after the last ORV_SetLastError, so that CheckAfter does not take the
    // host's own words for the library's.
    std::string hostText_;
    long long checks_ = 0;
    // Above 0 while a directive runs; Run lists a call when it is 0.
    int directiveDepth_ = 0;
    int descriptors_ = 0;  // open at the first deep check
    Slowest slowest_;
};

// The exports the host knows to leave every slot as it was (those that change slots have their
// own lines in Update). The names are written without their ORV_ prefix.
bool Executor::Modelled(const std::string& name) {
    // Built once from the word list. An export that does change a slot must not be named here:
    // Update would leave the picture as it was, and the next comparison of layer counts would
    // fail.
    static const std::set<std::string> kKeepSlots = [] {
        std::istringstream names(
            "SetLastError GetLastError GetLayerNum GetLayerCount SetRandomSeed SetLayerOptions SetLayerAlpha "
            "NormalizeLayerAlpha InvertAlpha InvertAlpha_RGBA32 SetColorAlpha SetInNewRGBA Load LoadRGBA32Layer "
            "LoadRGBA32 LoadRGBA32Into LoadRGBA32LayerCompressed LoadRGB24 GetRGBA64Layer GetRGBA32Layer GetRGBA32 "
            "GetRGB24 GetRed64 GetGreen64 GetBlue64 GetAlpha64 GetColorAt GetColorAtSurface GetColorAtUnderLayer "
            "GetColorAtLayer GetColorAtHistory GetColorAtTrace Clear ClearRGBA64 ClearRGBA32 GetRGBA32FromRGBA64 "
            "GetRGB24FromRGBA64 RGBA64RectToRGBA32 RGBA64RectToRGBA24 SetPixelRGB24 MergeLayer MergeLayerInto Render "
            "SetScale SetOffset SetTracingMode DisplayMask SetGrid SetGridSpacing SetTool SetColor SetColorBanks "
            "SetBlendStrength SetBlendPrimaryColorStrength SetBlendRemix SetDensity SetAlpha SetColorVary "
            "SetImageBrushMode SetSolidBrushMode SetRotateBrushMode SetMixMode SetSize SetScaleSize SetPixColorVary "
            "SetPixLumVary DecDrawingLength TempDisableBlend SetMaskMakerOn SetEraseModeOn CreateTexture "
            "DeleteTexture DrawDabGrit CreatePaintLayer ClearPaintLayer DeletePaintLayer MergePaintLayer "
            "BlurPaintLayerAlpha DoCopyBlendBuffer CopyBlendBufferSurface CopyBlendBufferLayer "
            "CopyBlendBufferUnderLayer CopyBlendBufferHistory CopyBlendBufferTrace FilterBlendBuffer SizeImageBrush "
            "FillImageBrush ColorImageBrush CopyToImageBrush CopyFromImageBrush LoadImageBrush SaveImageBrush "
            "SetUndoMB SetUndoLevels SaveUndoBackBuffer SaveUndoBuffer ClearUndo CanUndo CanRedo GetTotalUndoMemory "
            "GetCurrentUndoMemory EnableMask ClearMask InvertMask SaveMask LoadMask CreateImageFromMask "
            "CreateAlphaFromMask CreateMaskFromImage CreateMaskFromAlpha CreateMaskFromDiff_RGBA32 "
            "CreateMaskFromRGBAImageColor CreateMaskFromRGBAImageColorRange CreateMaskFromRGBAImageLuminanceRange "
            "CreateMaskFromRGBAImageHueRange ApplyMaskToAlpha_RGBA32 RGBAlphaToRGB RGBToRGBAlpha ClearMasked "
            "ClearMaskedAlpha IPLMaskRectangle IPLMaskEllipse IPLMaskWand IPLInit IPLExit IPLAllocSrcBuffer32 "
            "IPLFreeSrcBuffer32 IPLAllocDstBuffer32 IPLFreeDstBuffer32 IPLAllocSrcBuffer24 IPLFreeSrcBuffer24 "
            "IPLAllocDstBuffer24 IPLFreeDstBuffer24 IPLSetSrcBuffer32 IPLUpdateSrcBuffer32 IPLCrop IPLRotateLeft "
            "IPLRotateRight IPLFlipHorizontal IPLFlipVertical IPLPan WarpPointToPoint IPLFloodFill "
            "SetAlphaFromRGBAImageColor IPLRectangle IPLEllipse IPLText IPLGradient DeleteNewRGBA GetNewRGBAWidth "
            "GetNewRGBAHeight ReadFromFile ReadFromFileRGB24 ReadFromFileRGBA32 GetDPIFromFile WriteToFileRGB24 "
            "WriteToFileRGBA32 MakeThumbnail MakeWebPic InitTablet SetTabletOrigin CloseTablet ResetTabletPressure "
            "ReadTabletPackets ReadTabletPressure IsPacketInvert PacketStatus ReadTabletX ReadTabletY "
            "GetTotalPhyMemory GetAvailPhyMemory GetTotalPgMemory GetAvailPgMemory GetTotalVirMemory "
            "GetAvailVirMemory GetWindowBackgroundColor GetWindowTextColor GetDirInfo RenameFile LuaFilter IsTwain "
            "TwainSelectSource TwainAcquire CreateAVI WriteAVI CloseAVI I2PDF_Reset I2PDF_AddImage I2PDF_MakePDF "
            "I2PDF_MakePDFSlideshow ToClipboard RGBA32ToClipboard ToClipboardRect FromClipboard FromClipboardInto "
            "ScreenCapture ScreenCaptureInto ");
        std::set<std::string> s;
        for (std::string n; names >> n;) s.insert("ORV_" + n);
        return s;
    }();
    return kKeepSlots.count(name) != 0;
}

// ---- Making calls: arguments by parameter, buffers by the header's duties ----------------

// What a host buffer must hold, by export and parameter.
enum class DutyKind { Image, Rows, Packed, Bytes, View, RectInput, Window };
// How far a Rows buffer follows the width and height arguments: Image stops at the image's sides,
// Planes at the largest side any plane can have had.
enum class Clip { None, Image, Planes };
// One buffer parameter of one export, with the names of the other parameters that decide its size.
// A null name means that the export has no such parameter.
struct Duty {
    const char* function;
    const char* parameter;
    DutyKind kind;
    int bytesPerPixel = 0;
    const char* step = nullptr;   // the row-step parameter, if any
    const char* width = nullptr;  // the width parameter; for Bytes, the length parameter
    const char* height = nullptr;
    Clip clip = Clip::None;
};

// Function and parameter names have to match the header exactly. An entry that no longer matches
// is not reported: BufferFor then treats the pointer as one without a model. Packed and Bytes
// entries must name parameters that exist, because BufferFor uses them without a test.
const Duty kDuties[] = {
    {"ORV_CreateImage", "hostWindow", DutyKind::Window},
    {"ORV_NewSize", "hostWindow", DutyKind::Window},
    {"ORV_InitTablet", "window", DutyKind::Window},
    {"ORV_InvertAlpha_RGBA32", "buffer", DutyKind::Image, 4},
    {"ORV_Load", "bgr", DutyKind::Rows, 3, "rowStep", "width", "height", Clip::Image},
    {"ORV_LoadRGBA32Layer", "rgba", DutyKind::Rows, 4, "rowStep", "width", "height", Clip::Planes},
    {"ORV_LoadRGBA32", "rgba", DutyKind::Rows, 4, "rowStep", nullptr, nullptr, Clip::Planes},
    {"ORV_LoadRGBA32Into", "rgba", DutyKind::Rows, 4, "rowStep", "width", "height", Clip::Planes},
    {"ORV_LoadRGBA32LayerCompressed", "data", DutyKind::Bytes, 1, nullptr, "dataLength"},
    {"ORV_LoadRGB24", "rgb", DutyKind::Image, 3, "rowStep"},
    {"ORV_GetRGBA64Layer", "rgba64", DutyKind::Image, 8, "rowStep"},
    {"ORV_GetRGBA32Layer", "rgba", DutyKind::Image, 4, "rowStep"},
    {"ORV_GetRGBA32", "rgba", DutyKind::Image, 4, "rowStep"},
    {"ORV_GetRGB24", "rgb", DutyKind::Image, 3, "rowStep"},
    {"ORV_GetRGBA32LayerCompressed", "output", DutyKind::Bytes, 1, nullptr, "outputCapacity"},
    {"ORV_GetColorAt", "plane", DutyKind::Image, 8},
    {"ORV_ClearRGBA64", "rgba64", DutyKind::Image, 8, "rowStep"},
    {"ORV_ClearRGBA32", "rgba", DutyKind::Image, 4, "rowStep"},
    {"ORV_GetRGBA32FromRGBA64", "output", DutyKind::Image, 4, "outputRowStep"},
    {"ORV_GetRGBA32FromRGBA64", "input", DutyKind::Image, 8, "inputRowStep"},
    {"ORV_GetRGB24FromRGBA64", "output", DutyKind::Image, 3, "outputRowStep"},
    {"ORV_GetRGB24FromRGBA64", "input", DutyKind::Image, 8, "inputRowStep"},
    {"ORV_RGBA64RectToRGBA32", "input", DutyKind::RectInput, 8},
    {"ORV_RGBA64RectToRGBA32", "output", DutyKind::Packed, 4, nullptr, "width", "height"},
    {"ORV_RGBA64RectToRGBA24", "input", DutyKind::RectInput, 8},
    {"ORV_RGBA64RectToRGBA24", "output", DutyKind::Packed, 3, nullptr, "width", "height"},
    {"ORV_SetPixelRGB24", "rgb", DutyKind::Image, 3, "rowStep"},
    {"ORV_MergeLayerInto", "rgba64", DutyKind::Image, 8},
    {"ORV_Render", "bgr", DutyKind::View, 3, "rowStep"},
    {"ORV_DoCopyBlendBuffer", "plane", DutyKind::Image, 8},
    {"ORV_SaveMask", "rgb", DutyKind::Image, 3, "rowStep"},
    {"ORV_LoadMask", "rgb", DutyKind::Rows, 3, "rowStep", "width", "height", Clip::Image},
    {"ORV_CreateMaskFromDiff_RGBA32", "first", DutyKind::Image, 4},
    {"ORV_CreateMaskFromDiff_RGBA32", "second", DutyKind::Image, 4},
    {"ORV_CreateMaskFromRGBAImageColor", "rgba", DutyKind::Image, 4},
    {"ORV_CreateMaskFromRGBAImageColorRange", "rgba", DutyKind::Image, 4},
    {"ORV_CreateMaskFromRGBAImageLuminanceRange", "rgba", DutyKind::Image, 4},
    {"ORV_CreateMaskFromRGBAImageHueRange", "rgba", DutyKind::Image, 4},
    {"ORV_ApplyMaskToAlpha_RGBA32", "rgba", DutyKind::Image, 4},
    {"ORV_RGBAlphaToRGB", "rgb", DutyKind::Packed, 3, nullptr, "width", "height"},
    {"ORV_RGBAlphaToRGB", "rgba", DutyKind::Packed, 4, nullptr, "width", "height"},
    {"ORV_RGBToRGBAlpha", "rgba", DutyKind::Packed, 4, nullptr, "width", "height"},
    {"ORV_RGBToRGBAlpha", "rgb", DutyKind::Packed, 3, nullptr, "width", "height"},
    {"ORV_IPLSetSrcBuffer32", "rgba", DutyKind::Image, 4},
    {"ORV_SetAlphaFromRGBAImageColor", "rgba", DutyKind::Image, 4},
    {"ORV_ReadFromFileRGB24", "rgb", DutyKind::Packed, 3, nullptr, "width", "height"},
    {"ORV_ReadFromFileRGBA32", "rgba", DutyKind::Packed, 4, nullptr, "width", "height"},
    {"ORV_WriteToFileRGB24", "rgb", DutyKind::Packed, 3, nullptr, "width", "height"},
    {"ORV_WriteToFileRGBA32", "rgba", DutyKind::Packed, 4, nullptr, "width", "height"},
    {"ORV_RGBA32ToClipboard", "rgba", DutyKind::Packed, 4, nullptr, "width", "height"},
};

// Null means that the host has no duty on record for this pointer; BufferFor then goes by the
// declaration's comment.
const Duty* DutyOf(const std::string& function, const std::string& parameter) {
    for (const Duty& d : kDuties)
        if (function == d.function && parameter == d.parameter) return &d;
    return nullptr;
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// How often an export is picked, relative to 1.
double WeightOf(const std::string& name) {
    // A weight of 0 keeps an export out of the random steps while it still counts as declared.
    // Names without an entry weigh 1, so new exports take part without a change here.
    static const std::map<std::string, double> kWeights = {
        {"ORV_CreateImage", 0.15},
        {"ORV_NewSize", 0.15},
        {"ORV_DeleteImage", 0.08},
        {"ORV_CreateLayer", 2.5},
        {"ORV_SetLayer", 2.0},
        {"ORV_DeleteLayer", 0.4},
        {"ORV_DrawDabGrit", 3.0},
        {"ORV_SaveUndoBuffer", 1.5},
        {"ORV_Undo", 1.5},
        {"ORV_Redo", 1.0},
        {"ORV_IPLText", 0.3},
        {"ORV_IPLResize", 0.5},
        {"ORV_MakeThumbnail", 0.3},
        {"ORV_MakeWebPic", 0.3},
        {"ORV_SetTool", 1.5},
        {"ORV_IPLInit", 0.1},
        {"ORV_IPLExit", 0.1},
        {"ORV_SetUndoLevels", 0.5},
        {"ORV_SetUndoMB", 0.5},
        // Not called: each looks for scanners through every SANE backend (network and USB
        // included), which takes seconds, and the backends keep about 37 descriptors open per
        // call, so that a few dozen calls end the process in a select() beyond FD_SETSIZE.
        {"ORV_IsTwain", 0.0},
        {"ORV_TwainSelectSource", 0.0},
        {"ORV_TwainAcquire", 0.0},
    };
    auto it = kWeights.find(name);
    return it == kWeights.end() ? 1.0 : it->second;
}

// Chooses what to call and with what. Arguments come from parameter names, the shadow and the
// random numbers; the finished call goes to Executor::Run, whose effect on the shadow shapes the
// next choice. SetUp has to run before the first Step, or there are no input files to read.
class Generator {
  public:
    Generator(Library& library, Executor& executor, long long seed)
        : lib_(library), ex_(executor), r_{static_cast<std::uint64_t>(seed)} {
        for (const ExportDecl& e : lib_.header.exports) {
            if (e.name == "ORV_GetLastError") continue;  // read after every call anyway
            // Running totals: weights of 0.15, 2.5 and 1 give 0.15, 2.65 and 3.65. Entry i belongs
            // to exports_[i], so the two vectors must grow together.
            cumulative_.push_back((cumulative_.empty() ? 0.0 : cumulative_.back()) + WeightOf(e.name));
            exports_.push_back(&e);
        }
        for (const std::string& q : lib_.header.quoted) {
            // Four characters with a leading dot, such as ".png", count as a file extension; other
            // quoted texts go to the pool of names for string parameters.
            if (q.size() == 4 && q[0] == '.')
                extensions_.push_back(q);
            else if (!q.empty() && q.find("Excpt") == std::string::npos)
                names_.push_back(q);
        }
    }

    // The input files: the library's own writers' pictures, damaged copies, and the files of
    // the given folders (fuzz corpora, regression files).
    void SetUp(const std::vector<std::string>& fileDirs) {
        // File set-up goes through directives, so it is part of the list and a replay builds the
        // same files for itself.
        ex_.Run(Call{"@mkdir", {Arg::String("$DIR/in")}});
        ex_.Run(Call{"@mkdir", {Arg::String("$DIR/out")}});
        int k = 0;
        // Four pictures for each extension: three and four bytes per pixel, each in a small odd
        // size and a larger one. The counter k keeps the names apart and varies the contents.
        for (const std::string& ext : extensions_)
            for (int bpp : {3, 4})
                for (const auto& [w, h] : {std::pair{7, 5}, std::pair{40, 30}}) {
                    const std::string path = "$DIR/in/s" + std::to_string(k++) + ext;
                    ex_.Run(Call{bpp == 3 ? "ORV_WriteToFileRGB24" : "ORV_WriteToFileRGBA32",
                                 {Arg::Buffer(static_cast<std::size_t>(w * h * bpp), 0, static_cast<std::uint32_t>(k)),
                                  Arg::Int(w), Arg::Int(h), Arg::String(path), Arg::String(ext), Arg::Int(96)}});
                    // An extension that the library does not write in this format gives no input,
                    // neither whole nor damaged.
                    if (ex_.lastResult() != 1) continue;
                    inputs_.push_back(path);
                    // Damaged copies: cut at 40 and at 200 bytes, bits flipped, 0xFFFFFFFF at byte 18.
                    const std::int64_t damages[][2] = {{0, 40}, {0, 200}, {1, k * 7}, {2, 18}};
                    for (std::size_t d = 0; d < std::size(damages); ++d) {
                        // The number goes behind the extension, so a damaged copy is called
                        // something like "s0.png.d1" and leaves the good file beside it.
                        const std::string damaged = path + ".d" + std::to_string(d);
                        ex_.Run(Call{"@derive",
                                     {Arg::String(damaged), Arg::String(path), Arg::Int(damages[d][0]),
                                      Arg::Int(damages[d][1])}});
                        inputs_.push_back(damaged);
                    }
                }
        std::vector<std::string> found;
        for (const std::string& dir : fileDirs) ListFiles(dir, &found);
        // Directory order can differ between machines. Sorted, the same files and the same seed
        // give the same run.
        std::sort(found.begin(), found.end());
        // Takes a sample spread over the whole list when there are many files: 1000 files give a
        // step of 6 and 167 copies. Below 300 the step is 1 and each file is taken.
        const std::size_t step = std::max<std::size_t>(1, found.size() / 150);
        for (std::size_t i = 0; i < found.size(); i += step) {
            const std::string copy = "$DIR/in/f" + std::to_string(i);
            // Tests work on copies in the run's folder, since a random call may rename or
            // overwrite its input.
            ex_.Run(Call{"@copy", {Arg::String(copy), Arg::String(found[i])}});
            inputs_.push_back(copy);
        }
    }

    // One step: mostly a random call, sometimes an undo episode or a deep check.
    void Step() {
        // On average one step in 400 is an episode, and one in 150 of the others a deep check.
        if (r_.Below(400) == 0) {
            Episode();
            return;
        }
        if (r_.Below(150) == 0) {
            ex_.Run(Call{"@check", {}});
            return;
        }
        // The top 53 bits divided by 2 to the 53rd give a number from 0 up to but not including 1,
        // exact in a double. It is then scaled to the sum of the weights.
        const double x = static_cast<double>(r_.Next() >> 11) / 9007199254740992.0 * cumulative_.back();
        // Finds the first total above x: with totals 0.15, 2.65 and 3.65 an x of 2.0 picks the
        // second export. An export of weight 0 repeats the total before it, so the search stops at
        // the earlier entry.
        const std::size_t i =
            static_cast<std::size_t>(std::upper_bound(cumulative_.begin(), cumulative_.end(), x) - cumulative_.begin());
        // The min covers rounding that makes x equal to the last total, for which the search finds
        // nothing.
        ex_.Run(MakeCall(*exports_[std::min(i, exports_.size() - 1)]));
    }

  private:
    static void ListFiles(const std::string& dir, std::vector<std::string>* out) {
        // A folder that cannot be opened adds no files and is no error.
        DIR* d = opendir(dir.c_str());
        if (d == nullptr) return;
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            const std::string path = dir + "/" + name;
            struct stat st;
            // stat follows links, so a link counts as its target and a dangling one is passed
            // over.
            if (stat(path.c_str(), &st) != 0) continue;
            // Goes down into subfolders; of the regular files those below 1 MiB are taken.
            if (S_ISDIR(st.st_mode))
                ListFiles(path, out);
            else if (S_ISREG(st.st_mode) && st.st_size < (1 << 20))
                out->push_back(path);
        }
        closedir(d);
    }

    const Shadow& s() const { return ex_.shadow(); }

    // One number in ten lies outside the slots. Of the others 60 percent name a slot that holds a
    // layer, if there is one, so that most calls have something to work on; the rest may hit empty
    // slots.
    int Layer() {
        static const int kHostile[] = {-1, 64, 65, INT32_MIN, INT32_MAX, 1000};
        if (r_.Percent(10)) return r_.Pick(kHostile);
        if (r_.Percent(60)) {
            std::vector<int> used;
            for (int i = 0; i < kSlots; ++i)
                if (s().occupied[static_cast<std::size_t>(i)]) used.push_back(i);
            if (!used.empty()) return r_.Pick(used);
        }
        // Repeated entries are more likely to be picked. Slots 62 and 63 test the upper end.
        static const int kValid[] = {0, 1, 1, 2, 2, 3, 4, 62, 63};
        return r_.Pick(kValid);
    }
    int Hostile() {
        // Values on both sides of limits that this code knows, such as 63 and 64 for slots or
        // 10000 and 10001 for sides. Three times in ten any 32-bit value is used instead.
        static const int kValues[] = {0, 1, -1, 2, 7, 63, 64, 100, 255, 256, 1000, 10000, 10001, INT32_MAX, INT32_MIN};
        if (r_.Percent(30)) return static_cast<int>(r_.Next());
        return r_.Pick(kValues);
    }
    int Coordinate(int extent) {
        static const int kFar[] = {INT32_MIN, INT32_MAX, -100000, 100000};
        if (r_.Percent(5)) return r_.Pick(kFar);
        // An extent of 0 counts as 1. An extent of 40 gives -22..62, so shapes lie inside, across
        // the border and wholly outside.
        const int e = std::max(extent, 1);
        return r_.Between(-e / 2 - 2, e + e / 2 + 2);
    }
    // Mostly 0..255, with 8 percent outside that range.
    int Colour() {
        static const int kOdd[] = {256, -1, 65535, INT32_MAX, INT32_MIN};
        return r_.Percent(8) ? r_.Pick(kOdd) : r_.Between(0, 255);
    }
    int Percentage() {
        static const int kOdd[] = {-1, 101, 255, 256, 1000, INT32_MIN, INT32_MAX};
        static const int kUsual[] = {0, 1, 10, 50, 99, 100};
        if (r_.Percent(15)) return r_.Pick(kOdd);
        return r_.Percent(50) ? r_.Pick(kUsual) : r_.Between(0, 100);
    }
    // Three quarters are 1..40. The rest are 0, neighbours of powers of two, and sides that
    // ClampSide turns into 100.
    int ImageSide() {
        static const int kSides[] = {0,  1,  2,  3,  5,  8,  13,    16,        17,       31,
                                     32, 33, 48, 64, 65, -1, 10001, INT32_MAX, INT32_MIN};
        return r_.Percent(75) ? r_.Between(1, 40) : r_.Pick(kSides);
    }

    float Real() {
        // Includes both zeros, a denormal number, values far beyond any sensible scale, NaN and
        // both infinities.
        static const float kValues[] = {1.0f,  0.5f,   0.0f,   -0.0f, -1.0f,    2.0f,
                                        1e30f, -1e30f, 1e-40f, NAN,   INFINITY, -INFINITY};
        return r_.Pick(kValues);
    }

    std::string Name(const std::vector<std::string>& pool) {
        // Three names in four are spelt as the header quotes them, so that the calls get past the
        // name lookup. The others are repeated letters, an over-long text, or a real name with its
        // last letter missing, in lower case or with a blank added, or nothing at all.
        if (r_.Percent(75) && !pool.empty()) return r_.Pick(pool);
        std::string base = pool.empty() ? std::string("Normal") : r_.Pick(pool);
        switch (r_.Below(6)) {
        case 0: return std::string(r_.Percent(50) ? 49 : 50, 'N');
        case 1: return std::string(600, 'x');
        case 2: return base.empty() ? base : base.substr(0, base.size() - 1);
        case 3: return Lower(base);
        case 4: return base + " ";
        default: return "";
        }
    }
    // Every path lies in the run's folder or where nothing can be written: a rename may take
    // an input's name as its target.
    std::string Input() {
        static const char* kOdd[] = {"", "/", "$DIR", "$DIR/in", "$DIR/missing.png", "/nonexistent/x.bmp", "$DIR/x"};
        if (r_.Percent(10)) return r_.Pick(kOdd);
        // These paths were once handed to a writing call, which may have failed, so the file need
        // not exist.
        if (r_.Percent(15) && !outputs_.empty()) return r_.Pick(outputs_);
        if (r_.Percent(2)) return "$DIR/" + std::string(5000, 'a');
        return inputs_.empty() ? std::string("$DIR/missing") : r_.Pick(inputs_);
    }
    std::string Output() {
        static const char* kOdd[] = {"", "/", "$DIR", "$DIR/no/such/folder/x.png", "$DIR/in"};
        if (r_.Percent(8)) return r_.Pick(kOdd);
        // Twelve base names are used again and again, so that later calls overwrite earlier files
        // and read them back. One in ten gets an extension no format should claim.
        const std::string ext = extensions_.empty() ? ".png" : r_.Pick(extensions_);
        const std::string path = "$DIR/out/o" + std::to_string(r_.Below(12)) + (r_.Percent(90) ? ext : ".xyz");
        // Remembered once, so a path that is often written is not picked more often as an input.
        if (std::find(outputs_.begin(), outputs_.end(), path) == outputs_.end()) outputs_.push_back(path);
        return path;
    }
    std::string Text() {
        // Besides plain text there are bytes that are not UTF-8 and a three-byte character cut
        // after its second byte.
        static const char* kTexts[] = {"A", "Hello",     "two\nlines", "\xC3\xA9t\xC3\xA9", "\xFF\xFE bad", "\xE2\x82",
                                       "",  "tab\there", "\n\n\n"};
        return r_.Percent(5) ? std::string(600, 'W') : std::string(r_.Pick(kTexts));
    }
    std::string Font() {
        static const char* kFonts[] = {"DejaVu Sans",  "DejaVu Serif:bold", "",    "sans-serif",
                                       "No Such Font", "/etc/passwd",       ":::", "DejaVu Sans:size=NaN"};
        return r_.Pick(kFonts);
    }

    Arg StringArg(const ExportDecl& e, const Parameter& p) {
        if (r_.Percent(6)) return Arg::Null();
        const std::string n = Lower(p.name);
        // A path names a file the call writes when the export writes, saves, makes or creates
        // one, unless the parameter says it names a picture or a source.
        const bool reads = n == "source" || Contains(n, "picture") || Contains(n, "bitmap");
        // Decides whether the path comes from Output or Input. A parameter called "destination" is
        // written whatever the export's name says, and "source" is read even for an export whose
        // name contains "Make".
        const bool writes = n == "destination" ||
            (!reads &&
             (Contains(e.name, "Write") || Contains(e.name, "Save") || Contains(e.name, "Make") ||
              Contains(e.name, "Create")));
        // Tested before the path names, so that the extension is not treated as a file.
        if (n == "extension")
            return Arg::String(r_.Percent(85) && !extensions_.empty() ? r_.Pick(extensions_) : Name(extensions_));
        if (Contains(n, "path") || n == "source" || n == "destination" || Contains(n, "picture") || Contains(n, "file"))
            return Arg::String(writes ? Output() : Input());
        if (n == "text") return Arg::String(Text());
        if (n == "font") return Arg::String(Font());
        // Any other string gets a name quoted in the header's comments; this also serves string
        // parameters of exports added later.
        return Arg::String(Name(names_));
    }

    std::int64_t ScalarArg(const ExportDecl& e, const Parameter& p) {
        // From here the first match decides, so the order is part of the logic: cases for single
        // exports come before the general names, and tests for a part of a name come where they do
        // not catch a more special one.
        const std::string n = Lower(p.name);
        const std::string& f = e.name;
        const int w = s().width, h = s().height;
        if (f == "ORV_CreateImage" || f == "ORV_NewSize") {
            if (n == "width" || n == "height") return ImageSide();
            if (n == "toolbuffersize") {
                static const int kSizes[] = {0, 1, 8, 16, 16, 32, 64, 1000, 1001, INT32_MAX, -1};
                return r_.Pick(kSizes);
            }
        }
        if (f == "ORV_CreateLayer" && (n == "width" || n == "height")) {
            // Mostly the image's size; no plane the allocation could grant and then fill beyond
            // a few megabytes (a host may ask for gigabytes, and gets them).
            const int side = n == "width" ? w : h;
            // Many operations need a layer of exactly the image's size, hence three times in four.
            if (r_.Percent(75)) return side;
            static const int kOdd[] = {0, -1, 1, 2, INT32_MIN};
            if (r_.Percent(30)) return r_.Pick(kOdd);
            if (r_.Percent(5)) return INT32_MAX;  // MakeCall makes the other side INT32_MAX too
            // Off by up to two pixels, to meet planes that almost fit the image.
            return std::max(0, side + r_.Between(-2, 2));
        }
        // Any parameter with "layer" in its name is a slot number. The sides of ORV_CreateLayer
        // have been dealt with above.
        if (Contains(n, "layer")) return Layer();
        if (n == "x" || n == "x1" || n == "x2" || n == "fromx" || n == "tox" || n == "left" || n == "right")
            return Coordinate(w);
        if (n == "y" || n == "y1" || n == "y2" || n == "fromy" || n == "toy" || n == "top" || n == "bottom")
            return Coordinate(h);
        if (n == "dx" || n == "dy") return r_.Percent(10) ? Hostile() : r_.Between(-40, 40);
        if (n == "width" || n == "height") {
            static const int kSizes[] = {0, -1, 1, 5, 7, 30, 40, INT32_MAX, INT32_MIN};
            const int side = n == "width" ? w : h;
            // Half of the time the image's own side; otherwise an odd value or anything up to a
            // little over twice the side, which makes rectangles reach beyond the image.
            if (r_.Percent(50)) return side;
            return r_.Percent(50) ? r_.Pick(kSizes) : r_.Between(0, 2 * side + 2);
        }
        if (Contains(n, "red") || Contains(n, "green") || Contains(n, "blue") || n == "alpha") return Colour();
        if (n == "size") {
            static const int kSizes[] = {0, 1, 2, 3, 5, 8, 12, 16, 16, 24, 40, 1000, 1001, -1, INT32_MAX};
            return r_.Pick(kSizes);
        }
        if (n == "pixelsize") {
            static const int kSizes[] = {1, 6, 12, 12, 20, 40, 0, -1, 2001, INT32_MAX};
            return r_.Percent(1) ? 2000 : r_.Pick(kSizes);
        }
        if (n == "megabytes") {
            static const int kValues[] = {0, 1, 2, 64, 2047, INT32_MAX, -1};
            return r_.Pick(kValues);
        }
        if (n == "levels") {
            static const int kValues[] = {0, 1, 2, 3, 10, 50, 500, 501, -1, INT32_MAX};
            return r_.Pick(kValues);
        }
        if (n == "newwidth" || n == "newheight" || n == "boxwidth" || n == "boxheight") {
            static const int kValues[] = {0, -1, 1, 2, 3, 10001, INT32_MAX};
            return r_.Percent(70) ? r_.Between(1, 48) : r_.Pick(kValues);
        }
        if (f == "ORV_SetViewSize") {
            static const int kValues[] = {0, -1, INT32_MAX, 1, 2};
            return r_.Percent(80) ? r_.Between(1, 160) : r_.Pick(kValues);
        }
        if (n == "up" || n == "down") {
            static const int kValues[] = {1, 1, 2, 3, 4, 8, 0, -1, INT32_MAX};
            return r_.Pick(kValues);
        }
        if (n == "mode") {
            static const int kModes[] = {0, 1, 32, 33, 40, 48, 49, 249, 255, 262, 295, -1, INT32_MAX};
            // Most draws come from 32..48, and the list adds values far from that range.
            return r_.Percent(70) ? r_.Between(32, 48) : r_.Pick(kModes);
        }
        if (n == "kind") {
            static const int kKinds[] = {289, 290, 291, 292, 0, 293, -1};
            return r_.Pick(kKinds);
        }
        if (n == "count") {
            static const int kCounts[] = {-1, 0, 1, 2, 3, 4, 5, INT32_MAX, INT32_MIN};
            return r_.Pick(kCounts);
        }
        if (n == "edgemode") return r_.Between(-1, 4);
        if (n == "dpi") {
            static const int kValues[] = {0, -1, 1, 72, 96, 300, 600, INT32_MAX};
            return r_.Pick(kValues);
        }
        if (n == "degrees") return r_.Percent(80) ? r_.Between(-360, 360) : Hostile();
        if (n == "gritsize") {
            static const int kValues[] = {0, 0, 1, 2, 3, 5, 8, -1, INT32_MAX};
            return r_.Pick(kValues);
        }
        if (n == "softness" || n == "gritcoverage" || n == "gritfill" || Contains(n, "strength") || n == "amount" ||
            n == "value" || n == "colorvary" || n == "colorstrength")
            return r_.Percent(80) ? r_.Between(0, 256) : Hostile();
        if (Contains(n, "percent") || n == "opacity" || n == "tolerance" || n == "level" || n == "range")
            return Percentage();
        if (n == "spacing") return r_.Percent(80) ? r_.Between(1, 20) : Hostile();
        if (n == "drawinglength") return r_.Percent(80) ? r_.Between(0, 10) : Hostile();
        if (n == "seed") return static_cast<std::uint32_t>(r_.Next());
        // A name without a rule gets a hostile number, so that parameters of new exports are
        // covered without a change here.
        return Hostile();
    }

    // Accepts null for the optional names of a Duty and answers -1 for them, as for a name that
    // the export does not have.
    static int IndexOf(const ExportDecl& e, const char* name) {
        if (name == nullptr) return -1;
        for (std::size_t i = 0; i < e.parameters.size(); ++i)
            if (e.parameters[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // A row step for rows of `rowBytes` (padded, or negative for a bottom-up buffer), and the
    // buffer that holds `rows` of them with the pointer where that step needs it.
    Arg RowsBuffer(std::size_t rows, std::size_t rowBytes, Arg* step) {
        // In three cases of ten the rows get up to 12 bytes of padding, which finds code that
        // ignores the step.
        std::size_t stride = rowBytes + (r_.Percent(30) ? r_.Below(13) : 0);
        const bool bottomUp = step != nullptr && rows > 0 && r_.Percent(20);
        // Without a step parameter the callee cannot know of padding, so the rows must be packed.
        if (step == nullptr) stride = rowBytes;
        // The last row ends without padding: 5 rows of 21 bytes with a stride of 24 take 4 * 24 +
        // 21 = 117 bytes. A callee that writes a full stride for the last row runs into the guard.
        const std::size_t bytes = rows == 0 ? 0 : (rows - 1) * stride + rowBytes;
        // The step argument then keeps the value it had, since the pointer is null.
        if (bytes > kMaxHostBuffer) return Arg::Null();
        // Bottom-up means a negative step with the pointer at the last row in memory. In the
        // example above the step is -24 and the offset 96, and the fifth row starts at 0.
        if (step != nullptr)
            *step = Arg::Int(bottomUp ? -static_cast<std::int64_t>(stride) : static_cast<std::int64_t>(stride));
        return Arg::Buffer(bytes, bottomUp ? (rows - 1) * stride : 0, static_cast<std::uint32_t>(r_.Next()));
    }

    // Makes the argument for one pointer parameter, large enough for what the export may touch
    // with the arguments chosen so far. It may change other arguments: row steps, a length, or a
    // whole rectangle. The result is null when the buffer would be too large.
    Arg BufferFor(const ExportDecl& e, std::size_t index, std::vector<Arg>& args) {
        const Parameter& p = e.parameters[index];
        const Duty* d = DutyOf(e.name, p.name);
        const std::size_t w = static_cast<std::size_t>(std::max(s().width, 0)),
                          h = static_cast<std::size_t>(std::max(s().height, 0));
        // Gives the argument with this parameter name, to read or to change, or null if there is
        // none.
        auto argAt = [&](const char* name) -> Arg* {
            const int i = IndexOf(e, name);
            return i < 0 ? nullptr : &args[static_cast<std::size_t>(i)];
        };
        if (d == nullptr) {
            // No model: null, or image-sized where the comment says so, with the row step
            // that follows the pointer (the header's habit) set to match.
            if (Contains(e.comment, "image-sized") && r_.Percent(70)) {
                // The comment's wording decides the pixel size; without either name eight bytes
                // are used, the largest of the three.
                const int bpp = Contains(e.comment, "RGB24") ? 3 : Contains(e.comment, "RGBA32") ? 4 : 8;
                // The parameter after the pointer must be a plain value with "step" in its name;
                // otherwise RowsBuffer packs the rows.
                const bool stepFollows = index + 1 < e.parameters.size() &&
                    e.parameters[index + 1].type != ValueType::Pointer &&
                    Contains(Lower(e.parameters[index + 1].name), "step");
                return RowsBuffer(h, w * static_cast<std::size_t>(bpp), stepFollows ? &args[index + 1] : nullptr);
            }
            return Arg::Null();
        }
        const auto bpp = static_cast<std::size_t>(d->bytesPerPixel);
        Arg* step = argAt(d->step);
        switch (d->kind) {
        // Half of the time null, otherwise a pointer to 64 guarded bytes of the host. It is not a
        // real window.
        case DutyKind::Window: return r_.Percent(50) ? Arg::Null() : Arg::Buffer(64, 0, 1);
        // Follows the image's size and not the arguments, also after the image has been deleted.
        case DutyKind::Image: return RowsBuffer(h, w * bpp, step);
        case DutyKind::Rows: {
            const Arg* wa = argAt(d->width);
            const Arg* ha = argAt(d->height);
            const std::int64_t bound = d->clip == Clip::Image ? 0 : s().maxSide;
            // The export may touch no more than the smaller of the argument and the limit, so the
            // buffer gets exactly that. With an image 40 pixels wide, three bytes per pixel and a
            // width argument of 82, a row has 120 bytes. Negative sides count as 0, and a missing
            // parameter means the limit itself.
            const auto clip = [&](const Arg* a, std::size_t image) {
                const std::int64_t limit = d->clip == Clip::Image ? static_cast<std::int64_t>(image) : bound;
                const std::int64_t v = a == nullptr ? limit : std::max<std::int64_t>(a->value, 0);
                return static_cast<std::size_t>(std::min(v, limit));
            };
            return RowsBuffer(clip(ha, h), clip(wa, w) * bpp, step);
        }
        case DutyKind::Packed: {
            const std::int64_t pw = std::max<std::int64_t>(argAt(d->width)->value, 0),
                               ph = std::max<std::int64_t>(argAt(d->height)->value, 0);
            // Refusing large sides first keeps the products in RowsBuffer far from overflow;
            // products that are still too large are caught there.
            if (pw > 1 << 20 || ph > 1 << 20) return Arg::Null();
            return RowsBuffer(static_cast<std::size_t>(ph), static_cast<std::size_t>(pw) * bpp, nullptr);
        }
        case DutyKind::Bytes: {
            Arg* length = argAt(d->width);
            // Room for the layer as raw RGBA32, plus one percent and 64 bytes for data that does
            // not compress: 40 x 30 pixels give 4800 + 48 + 64 = 4912.
            const std::size_t needed = w * h * 4 + w * h * 4 / 100 + 64;
            // A pointer to const marks the block as input, and its length then follows the last
            // compressed block instead of this estimate.
            const bool input = p.isConst;
            const std::size_t have = s().lastBlock.size();
            static const int kOdd[] = {0, -1, 1, INT32_MIN, INT32_MAX};
            // One length in ten is odd. Otherwise it is the full size six times in ten, or else a
            // random one that is mostly too short.
            std::int64_t n = r_.Percent(10) ? r_.Pick(kOdd)
                : input
                ? static_cast<std::int64_t>(r_.Percent(60) ? have : r_.Below(static_cast<std::uint32_t>(have + 64)))
                : static_cast<std::int64_t>(r_.Percent(60) ? needed : r_.Below(static_cast<std::uint32_t>(needed + 1)));
            *length = Arg::Int(n);
            if (n > static_cast<std::int64_t>(kMaxHostBuffer)) return Arg::Null();
            // A length of 0 or less allows no access at all, so a few bytes are enough, and any
            // write would be seen against the guards when it goes past them.
            const std::size_t bytes = n > 0 ? static_cast<std::size_t>(n) : r_.Below(16);
            // Half of the seeds are 0, which leaves a compressed block intact; setting the lowest
            // bit makes sure that the others are not 0.
            const auto seed = static_cast<std::uint32_t>(r_.Percent(50) ? 0 : r_.Next() | 1);
            return Arg::Buffer(bytes, 0, seed, input && have != 0 && r_.Percent(85));
        }
        case DutyKind::View: {
            const auto vw = static_cast<std::size_t>(std::max(s().viewWidth, 0)),
                       vh = static_cast<std::size_t>(std::max(s().viewHeight, 0));
            // The view size is whatever the host last sent, up to INT32_MAX, so both factors are
            // tested before they are multiplied.
            if (vw * 3 > kMaxHostBuffer || vh > kMaxHostBuffer) return Arg::Null();
            return RowsBuffer(vh, vw * 3, step);
        }
        case DutyKind::RectInput: {
            // The rectangle lies inside the input, as the header makes the host's duty.
            const int x = r_.Between(0, 6), y = r_.Between(0, 6);
            // One time in ten the side is 0 or negative, for which the export has nothing to copy.
            const int rw = r_.Percent(10) ? r_.Between(-3, 0) : r_.Between(1, 24);
            const int rh = r_.Percent(10) ? r_.Between(-3, 0) : r_.Between(1, 24);
            // A row reaches at least to the right edge of the rectangle and has up to five pixels
            // more.
            const int rowPixels = x + std::max(rw, 0) + r_.Between(0, 5);
            *argAt("x") = Arg::Int(x);
            *argAt("y") = Arg::Int(y);
            *argAt("width") = Arg::Int(rw);
            *argAt("height") = Arg::Int(rh);
            *argAt("inputRowPixels") = Arg::Int(rowPixels);
            // Rows up to the bottom edge of the rectangle: for x 2, y 1, width 10, height 4 and 12
            // pixels in a row this is 5 * 12 * 8 = 480 bytes. Since width and height were replaced
            // above, an output sized by them has to be made after this input.
            const auto bytes = static_cast<std::size_t>(y + std::max(rh, 0)) * static_cast<std::size_t>(rowPixels) * 8;
            return Arg::Buffer(bytes, 0, static_cast<std::uint32_t>(r_.Next()));
        }
        }
        return Arg::Null();
    }

    // Scalars first, then pointers, as buffer sizes are computed from the scalars. Pointers are
    // filled in parameter order, so a later one sees what an earlier one changed.
    Call MakeCall(const ExportDecl& e) {
        Call c{e.name, std::vector<Arg>(e.parameters.size())};
        for (std::size_t i = 0; i < e.parameters.size(); ++i) {
            const Parameter& p = e.parameters[i];
            if (p.type == ValueType::Float || p.type == ValueType::Double)
                c.args[i] = Arg::Real(Real());
            else if (p.type != ValueType::Pointer)
                c.args[i] = Arg::Int(ScalarArg(e, p));
        }
        if (e.name == "ORV_CreateLayer" && (c.args[1].value == INT32_MAX || c.args[2].value == INT32_MAX))
            c.args[1] = c.args[2] = Arg::Int(INT32_MAX);  // overflows: never granted
        // Buffers last: their sizes follow the other arguments, and they may set the row steps.
        for (std::size_t i = 0; i < e.parameters.size(); ++i) {
            const Parameter& p = e.parameters[i];
            if (p.type != ValueType::Pointer) continue;
            // One pointer in twenty is null even where a buffer is the caller's duty.
            c.args[i] = p.isString ? StringArg(e, p) : (r_.Percent(5) ? Arg::Null() : BufferFor(e, i, c.args));
        }
        return c;
    }

    // ---- undo episodes: a history the host predicts exactly ----

    void Run(const char* name, std::vector<Arg> args) { ex_.Run(Call{name, std::move(args)}); }

    // Plays a short editing session on one layer and keeps its own record of the history. After
    // each step the library must show the recorded pixels and the right answers about undo and
    // redo.
    void Episode() {
        // Needs a small image with pixels, since each state is read back in full. An image of at
        // most 4096 pixels is used as it is four times in five; otherwise a new one of up to 48 x
        // 48 is made.
        if (!s().imageExists || s().pixels() == 0 || s().pixels() > 4096 || r_.Percent(20))
            Run("ORV_CreateImage",
                {Arg::Null(), Arg::Int(r_.Between(1, 48)), Arg::Int(r_.Between(1, 48)), Arg::Int(16), Arg::Int(0)});
        const int layer = r_.Between(1, 5);
        Run("ORV_CreateLayer", {Arg::Int(layer), Arg::Int(s().width), Arg::Int(s().height)});
        // Without its layer the episode has no content to follow, so it ends here; nothing has
        // been predicted yet.
        if (ex_.lastResult() != 1) return;
        Run("ORV_SetLayer", {Arg::Int(layer)});
        const int levels = r_.Between(1, 6);
        // The prediction rests on these three calls: a known number of levels, memory far beyond
        // what images of this size need, so that levels alone limit the history, and an empty
        // history to start from.
        Run("ORV_SetUndoLevels", {Arg::Int(levels)});
        Run("ORV_SetUndoMB", {Arg::Int(64)});
        Run("ORV_ClearUndo", {});
        Run("ORV_SetSize", {Arg::Int(r_.Between(1, 16))});
        Run("ORV_SetTool",
            {Arg::Real(1.0f), Arg::Int(0), Arg::Int(0), Arg::Int(0), Arg::Int(r_.Between(0, 255)), Arg::Int(0),
             Arg::Int(0), Arg::Int(0), Arg::Int(0), Arg::Int(0), Arg::Int(0), Arg::Int(0), Arg::Int(0), Arg::Null(),
             Arg::Null(), Arg::Int(0)});
        Run("ORV_SetAlpha", {Arg::Int(100)});
        Run("ORV_SetDensity", {Arg::Int(256)});
        // states[i] is the snapshot id of the i-th state the history can return to.
        std::vector<std::int64_t> states = {nextSnapshot_};
        // The index in states of what the layer shows now. Undo is possible while it is above 0,
        // redo while a state follows it.
        std::size_t position = 0;
        ex_.Run(Call{"@snap", {Arg::Int(nextSnapshot_++)}});
        const int steps = r_.Between(4, 20);
        for (int step = 0; step < steps; ++step) {
            // Half of the steps change the layer, three in ten undo and two in ten redo.
            const std::uint32_t what = r_.Below(10);
            if (what < 5) {
                Change();
                Run("ORV_SaveUndoBuffer", {});
                // A change after an undo discards the states that could have been redone, so the
                // record is cut behind the current position first.
                states.resize(position + 1);
                states.push_back(nextSnapshot_);
                ex_.Run(Call{"@snap", {Arg::Int(nextSnapshot_++)}});
                // With n levels there are n + 1 states, the current one included. With 2 levels,
                // three changes to state 0 give 0, 1, 2, 3; state 0 is dropped and two undos
                // remain.
                if (states.size() > static_cast<std::size_t>(levels) + 1) states.erase(states.begin());
                position = states.size() - 1;
            } else if (what < 8) {
                Run("ORV_Undo", {});
                // At the oldest state an undo must do nothing: the position stays, and the
                // comparison below expects unchanged pixels. Redo at the newest state works the
                // same way.
                if (position > 0) --position;
            } else {
                Run("ORV_Redo", {});
                if (position + 1 < states.size()) ++position;
            }
            // Compared after each step, also after a change, where it reads the fresh snapshot a
            // second time.
            ex_.Run(Call{"@expect", {Arg::Int(states[position])}});
            ex_.Run(
                Call{"@expect-can", {Arg::Int(position > 0 ? 1 : 0), Arg::Int(position + 1 < states.size() ? 1 : 0)}});
        }
    }

    // One change of the current layer that the undo rectangle covers: dabs (which mark it)
    // or one whole-image operation (none marked: the whole image is saved).
    void Change() {
        const int w = s().width, h = s().height, layer = s().current;
        switch (r_.Below(7)) {
        case 0:
            // The loop draws its count once; several dabs together then form one undo step.
            for (int i = r_.Between(1, 6); i > 0; --i) {
                Run("ORV_SetColor", {Arg::Int(Colour()), Arg::Int(Colour()), Arg::Int(Colour())});
                // Centres lie up to four pixels outside the image, so that dabs are cut at its
                // border.
                Run("ORV_DrawDabGrit", {Arg::Int(r_.Between(-4, w + 4)), Arg::Int(r_.Between(-4, h + 4))});
            }
            break;
        case 1:
            // The arguments stand in a braced list, which C++ evaluates from left to right. The
            // draws therefore happen in a fixed order, and the same seed gives the same colours
            // with any compiler.
            Run("ORV_Clear", {Arg::Int(Colour()), Arg::Int(Colour()), Arg::Int(Colour()), Arg::Int(Colour())});
            break;
        case 2:
            Run("ORV_IPLRectangle",
                {Arg::Int(Colour()), Arg::Int(Colour()), Arg::Int(Colour()), Arg::Int(Coordinate(w)),
                 Arg::Int(Coordinate(h)), Arg::Int(Coordinate(w)), Arg::Int(Coordinate(h)), Arg::Int(Percentage())});
            break;
        case 3: Run("ORV_InvertAlpha", {Arg::Int(layer)}); break;
        case 4: Run("ORV_SetLayerAlpha", {Arg::Int(layer), Arg::Int(r_.Between(0, 0xFFFF))}); break;
        case 5:
            // The start point is inside the image, while the colours and the tolerance may be odd.
            // Whatever the fill does, the snapshot records it.
            Run("ORV_IPLFloodFill",
                {Arg::Int(Colour()), Arg::Int(Colour()), Arg::Int(Colour()), Arg::Int(r_.Between(0, w - 1)),
                 Arg::Int(r_.Between(0, h - 1)), Arg::Int(Percentage()), Arg::String("Flood")});
            break;
        default:
            // No step pointer is passed, so RowsBuffer packs the rows and the row step w * 3 given
            // here is right.
            Run("ORV_Load",
                {RowsBuffer(static_cast<std::size_t>(h), static_cast<std::size_t>(w) * 3, nullptr), Arg::Int(w * 3),
                 Arg::Int(w), Arg::Int(h)});
            break;
        }
    }

    Library& lib_;
    Executor& ex_;
    // The source of all the generator's choices. An added or removed draw shifts those after it,
    // so a seed then stands for a different run; a call list still replays as written.
    Rng r_;
    std::vector<const ExportDecl*> exports_;
    std::vector<double> cumulative_;
    // Names and extensions come from the header. Inputs are filled by SetUp, and outputs grow as
    // Output hands out paths.
    std::vector<std::string> names_, extensions_, inputs_, outputs_;
    // Numbers are not used twice in a run, so an episode cannot be compared with a snapshot of an
    // earlier one.
    std::int64_t nextSnapshot_ = 0;
};

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the value after the option and moves i past it, which is why i is captured by
        // reference.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) Fail("missing value after " + a);
            return argv[++i];
        };
        if (a == "--library")
            o.library = next();
        else if (a == "--header")
            o.header = next();
        else if (a == "--seed")
            o.seed = std::atoll(next().c_str());
        else if (a == "--calls")
            o.calls = std::atoll(next().c_str());
        else if (a == "--files")
            o.fileDirs.push_back(next());
        else if (a == "--replay")
            o.replay = next();
        else if (a == "--log")
            o.log = next();
        else if (a == "--timeout")
            o.timeout = std::atoi(next().c_str());
        else
            Fail("unknown option " + a);
    }
    // Checked here so that a missing path is reported before a folder or a list is created.
    if (o.library.empty() || o.header.empty()) Fail("--library and --header are needed");
    return o;
}

}  // namespace

// Sets up logging and signal handlers, opens the library, then either replays a list or generates
// a run, and cleans up if no check has failed. A failure leaves through Fail or a signal and does
// not come back here.
int Main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    // No display but one the run starts itself: the clipboard and screen exports then find none,
    // and a developer's own clipboard and screen stay out of it.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Set early, so that failures during set-up already report the right seed.
    gLog.seed = options.seed;
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orv-stress-XXXXXX";
    // mkdtemp replaces the X's in place with a unique name, so dir holds the real path afterwards.
    if (mkdtemp(dir.data()) == nullptr) Fail("cannot make a folder for the run's files");
    // The default list lies beside the folder and not in it, so exports that write or rename
    // inside the folder do not reach it, and removing the folder does not remove the list.
    gLog.path = options.log.empty() ? dir + ".calls" : options.log;
    gLog.fd = ::open(gLog.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A test of the weak symbol's address: it is null when the program is built without a
    // sanitizer.
    if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(OnDeath);
    // A sanitizer may end the process without a word from us: say first where the list goes.
    std::fprintf(stderr, "stress: seed %lld; the calls are listed in %s (kept when a check fails)\n", options.seed,
                 gLog.path.c_str());
    // Installed before the library is opened, so a crash in its initialisation is reported too.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGALRM}) signal(sig, OnSignal);

    Library library;
    library.Open(options.library, options.header);
    std::string unmodelled;
    for (const ExportDecl& e : library.header.exports)
        if (!Executor::HasModel(e.name)) unmodelled += " " + e.name;
    if (!unmodelled.empty())
        std::fprintf(stderr, "stress: exports without a model, called with hostile arguments by type:%s\n",
                     unmodelled.c_str());
    // Must follow Open, because the constructor already asks the library for its error text.
    Executor executor(library, options, dir);
    if (!options.replay.empty()) {
        std::ifstream in(options.replay);
        if (!in) Fail("cannot read " + options.replay);
        std::string line, error;
        for (long long number = 1; std::getline(in, line); ++number) {
            // Blank lines and lines with '#' are skipped, which covers the seed line at the top of
            // a generated list.
            if (line.empty() || line[0] == '#') continue;
            Call call;
            // Reports the line's number in the list, with skipped lines counted, so it can be
            // found in an editor.
            if (!ParseCall(line, &call, &error)) Fail(options.replay + ":" + std::to_string(number) + ": " + error);
            executor.Run(call);
        }
    } else {
        // Starts with '#', so the replay loop passes over it.
        gLog.Add("# seed " + std::to_string(options.seed));
        Generator generator(library, executor, options.seed);
        generator.SetUp(options.fileDirs);
        while (executor.exportCalls() < options.calls) generator.Step();
        // A last deep check on whatever state the random calls have left, then the test that the
        // library still works from a new image. Both are listed and so belong to a replay.
        executor.Run(Call{"@check", {}});
        executor.Run(Call{"@final", {}});
    }
    const std::string source = options.replay.empty() ? "seed " + std::to_string(options.seed) : options.replay;
    std::printf("stress: %lld calls of %zu exports and %lld undo and layer checks (%s): every check held\n",
                executor.exportCalls(), library.header.exports.size(), executor.checks(), source.c_str());
    std::string texts;
    for (const std::string& t : executor.texts()) texts += " \"" + t + "\"";
    std::printf("stress: error texts recorded:%s\n", texts.c_str());
    std::printf("stress: slowest call %.3f s: %s\n", executor.slowest().seconds, executor.slowest().call.c_str());
    ::close(gLog.fd);
    // A list that was asked for with --log stays; the default one is of no use after a run without
    // failures.
    if (options.log.empty()) std::remove(gLog.path.c_str());
    std::error_code ignored;
    // The error is ignored on purpose: files that cannot be removed do not turn a passed run into
    // a failed one.
    std::filesystem::remove_all(dir, ignored);
    return 0;
}

}  // namespace orv::stress

int main(int argc, char** argv) { return orv::stress::Main(argc, argv); }
