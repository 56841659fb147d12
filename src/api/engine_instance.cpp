#include "api/engine_instance.h"

#include "exchange/clipboard.h"

#include <memory>
#include <new>

namespace orv::api {

namespace {

// The engine lives in static storage that is never destroyed: a host that still calls in from
// its own exit handlers, after the library's static objects have gone, finds a valid engine
// rather than a destroyed one. It is made on first use (no constructor of ours runs while the
// library loads) and without allocating, so reaching the engine can never fail. Exports run on
// the host's one thread, so the first use needs no lock.
alignas(EngineState) unsigned char storage[sizeof(EngineState)];
EngineState* instance = nullptr;

EngineState& Instance() noexcept {
    if (instance == nullptr) instance = new (storage) EngineState();
    return *instance;
}

// At unload (or process exit) the image's buffers go back: the engine is emptied, as at load,
// not destroyed. Registered while the library loads, so it runs after every exit handler the
// host registers later.
struct EmptyAtUnload {
    constexpr EmptyAtUnload() noexcept = default;
    EmptyAtUnload(const EmptyAtUnload&) = delete;
    EmptyAtUnload& operator=(const EmptyAtUnload&) = delete;
    ~EmptyAtUnload() {
        if (instance == nullptr) return;
        std::destroy_at(instance);
        instance = new (storage) EngineState();
    }
};
EmptyAtUnload emptyAtUnload;

}  // namespace

EngineState& Engine() noexcept { return Instance(); }

void ResetEngineForTests() {
    EngineState& state = Instance();
    std::destroy_at(&state);
    new (&state) EngineState();
    ReleaseSpareCopyMemory();  // so that a test's first copy allocates afresh
}

}  // namespace orv::api
