#include "api/engine_instance.h"

#include <memory>

namespace orv::api {

namespace {
// Made on first use, so that no constructor of ours runs while the library is loading.
std::unique_ptr<EngineState>& Instance() {
    static std::unique_ptr<EngineState> state = std::make_unique<EngineState>();
    return state;
}
}  // namespace

EngineState& Engine() { return *Instance(); }

void ResetEngineForTests() { Instance() = std::make_unique<EngineState>(); }

}  // namespace orv::api
