#include "api/engine_instance.h"

#include "exchange/clipboard.h"

#include <memory>
#include <new>

namespace orv::api {

namespace {
// A function-local static: made on first use (no constructor of ours runs while the library
// loads) and without allocating, so reaching the engine can never fail.
EngineState& Instance() noexcept {
    static EngineState state;
    return state;
}
}  // namespace

EngineState& Engine() noexcept { return Instance(); }

void ResetEngineForTests() {
    EngineState& state = Instance();
    std::destroy_at(&state);
    new (&state) EngineState();
    ReleaseSpareCopyMemory();  // so that a test's first copy allocates afresh
}

}  // namespace orv::api
