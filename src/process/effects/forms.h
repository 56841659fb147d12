// The forms that effects share, written once, and the context an effect's own steps work in.
//
// Every load is mask-weighted: RGBA32 results through the layer load with the mask, RGB24
// results through the 24-bit load (R, G, B only; alpha never changes). Nothing is loaded
// when the operation reports failure.
//
//   FilterToDst    the kit reads SrcBuffer32 as the host left it and writes DstBuffer32, which
//                  is loaded: repeating the effect starts again from the same source.
//   LayerInPlace   the current layer is read into SrcBuffer32 first, changed there in place
//                  and loaded: repeating the effect compounds.
//   RgbForm        SrcBuffer24 (the layer's R, G, B) and, for a separate output, DstBuffer24
//                  are allocated; the output is loaded; alpha is untouched.
//   TransformForm  one transform added to a fresh list and applied from SrcBuffer32 into
//                  DstBuffer32 with the effect's sampling mode and the colour as the fill.
//   ScriptForm     the layer read into SrcBuffer32, one numbered runner effect with its
//                  values run on it in B, G, R, A order, swapped back and loaded.
//   ScriptTwoPass  for runner effects that move pixels: run once on the alpha carried in the
//                  first byte and once on the colour, so transparency moves with the colour.
//   Sequence       the effect's own steps.
//
// Every form has its handler (the catalogue checks its table as it builds).
#pragma once

#include <array>
#include <cstdint>

#include "engine/engine_state.h"
#include "kit/buffer.h"
#include "kit/image_view.h"
#include "kit/transform.h"
#include "process/effects/effect_args.h"

namespace orv::effects {

// What an effect's own steps need: the state, the converted arguments and the buffers.
class EffectContext {
  public:
    EffectContext(EngineState& s, const EffectArgs& a) : s_(s), a_(a) {}

    EngineState& state() { return s_; }
    const EffectArgs& args() const { return a_; }
    int W() const { return a_.W; }
    int H() const { return a_.H; }

    kit::ImageView Src32() { return View(s_.processing.SrcBuffer32, 4); }
    kit::ImageView Dst32() { return View(s_.processing.DstBuffer32, 4); }
    kit::ImageView Src24() { return View(s_.processing.SrcBuffer24, 3); }
    kit::ImageView Dst24() { return View(s_.processing.DstBuffer24, 3); }

    // The current layer's RGBA32 pixels into SrcBuffer32.
    void ReadLayerIntoSrc32();
    // Mask-weighted loads into the current layer of an image-sized RGBA32 or RGB24 picture.
    void Load32(const std::uint8_t* rgba);
    void Load24(const std::uint8_t* rgb);

    // The 24-bit buffers as their exports make them: a failure records that export's text and
    // leaves the buffer none. True when the buffer is there.
    bool AllocSrc24();
    bool AllocDst24();
    void Free24();

    // An image-sized work plane of `bytesPerPixel` bytes a pixel, zeroed; throws
    // std::bad_alloc (the dispatcher records the failure) when the memory is not there.
    kit::Buffer<std::uint8_t> NewPlane(int bytesPerPixel) const;
    kit::ImageView View(kit::Buffer<std::uint8_t>& b, int bytesPerPixel) const {
        return {b.data(), a_.W, a_.H, bytesPerPixel, static_cast<std::ptrdiff_t>(a_.W) * bytesPerPixel};
    }

  private:
    EngineState& s_;
    const EffectArgs& a_;
};

// Handlers: each turns the arguments into the kit's parameters and calls it.
using FilterFn = bool (*)(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
using InPlaceFn = bool (*)(const EffectArgs&, const kit::ImageView& picture);
using TransformFn = bool (*)(const EffectArgs&, kit::TransformList& list);
using SequenceFn = void (*)(EffectContext&);

// A numbered runner effect and its values, set in the order listed.
struct ScriptCall {
    struct Value {
        int number = 0, value = 0;
    };
    int effect = 0;
    int count = 0;
    std::array<Value, 24> values{};
};
using ScriptFn = ScriptCall (*)(const EffectArgs&);

struct FilterToDst {
    FilterFn run = nullptr;
};
struct LayerInPlace {
    InPlaceFn run = nullptr;
};
// One of the two is set: an operation on SrcBuffer24 in place, or one into DstBuffer24.
struct RgbForm {
    InPlaceFn inPlace = nullptr;
    FilterFn toDst = nullptr;
};
struct TransformForm {
    TransformFn add = nullptr;
    int mode = 2;  // the sampling mode of the transform process
};
struct ScriptForm {
    ScriptFn call = nullptr;
};
struct ScriptTwoPass {
    ScriptFn call = nullptr;
};
struct Sequence {
    SequenceFn run = nullptr;
};

// One run of the call's effect on a picture in place, inside its own Start and Finish; R and B
// exchanged around it when `swapRedBlue` (a picture in R, G, B, A order). True when it ran.
bool RunScriptCall(const ScriptCall& call, const kit::ImageView& picture, bool swapRedBlue);

void Run(EffectContext& c, const FilterToDst& form);
void Run(EffectContext& c, const LayerInPlace& form);
void Run(EffectContext& c, const RgbForm& form);
void Run(EffectContext& c, const TransformForm& form);
void Run(EffectContext& c, const ScriptForm& form);
void Run(EffectContext& c, const ScriptTwoPass& form);
void Run(EffectContext& c, const Sequence& form);

}  // namespace orv::effects
