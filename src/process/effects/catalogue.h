// The effect catalogue: the 121 names a host shows in its menus, each with its form and its
// handler, in the order in which the dispatch compares them. ImageProcess runs the effect a
// name selects on the current layer.
#pragma once

#include <span>
#include <variant>

#include "engine/engine_state.h"
#include "process/effects/effect_args.h"
#include "process/effects/forms.h"

namespace orv::effects {

enum class EffectForm { FilterToDst, LayerInPlace, RgbForm, TransformForm, ScriptForm, ScriptTwoPass, Sequence };

using EffectHandler =
    std::variant<FilterToDst, LayerInPlace, RgbForm, TransformForm, ScriptForm, ScriptTwoPass, Sequence>;

struct CatalogueEntry {
    const char* name;
    EffectHandler handler;

    constexpr EffectForm form() const { return static_cast<EffectForm>(handler.index()); }
    // True when the handler is set (an RgbForm one of its two); the catalogue test holds every
    // entry to it.
    bool hasHandler() const;
};

inline constexpr int kEffectCount = 121;

std::span<const CatalogueEntry> EffectCatalogue();

// The entry whose name equals `name` exactly (case included, whole text), or none.
const CatalogueEntry* FindEffect(const char* name);

}  // namespace orv::effects

namespace orv {

// Runs the named effect (see orvcore.h, ORV_IPLImageProcess). Throws on a failure inside;
// the 24-bit buffers are released on every path.
void ImageProcess(EngineState& s, const HostEffectValues& values);

}  // namespace orv
