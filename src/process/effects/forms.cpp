/*
 * Runs an effect according to its form: the Run overloads prepare the buffers, call the handler
 * and load the result into the current layer only when it reports success. The pixel buffers live
 * in the engine state, so the steps of a call share them and their order matters. LayerInPlace and
 * the script forms read the layer into the 32-bit source first, while FilterToDst and
 * TransformForm use that buffer without reading the layer here. A Sequence is left to do all of
 * this itself.
 */
#include "process/effects/forms.h"

#include <algorithm>
#include <new>

#include "engine/error.h"
#include "engine/failure_texts.h"
#include "kit/channels.h"
#include "layers/transfer.h"
#include "process/processing.h"
#include "script/effect_runner.h"

namespace orv::effects {

void EffectContext::ReadLayerIntoSrc32() {
    GetRGBA32Layer(s_, s_.processing.SrcBuffer32.data(), static_cast<std::ptrdiff_t>(a_.W) * 4, s_.layers.CurrentLayer);
}

void EffectContext::Load32(const std::uint8_t* rgba) {
    // Without a current slot the result is dropped silently. The row stride stays the image's even
    // for a narrower layer: an 800-wide image and a 600-wide layer give 3200 bytes a row, of which
    // 600 pixels are taken.
    const LayerSlot* slot = s_.layers.CurrentSlot;
    if (slot == nullptr) return;
    // The picture is image-sized; a larger layer takes only the image's area of it.
    LoadRGBA32Layer(s_, rgba, static_cast<std::ptrdiff_t>(a_.W) * 4, s_.layers.CurrentLayer,
                    std::min(slot->Width, a_.W), std::min(slot->Height, a_.H), 1);
}

void EffectContext::Load24(const std::uint8_t* rgb) { LoadRGB24(s_, rgb, static_cast<std::ptrdiff_t>(a_.W) * 3); }

namespace {

// Allocates as the export does: its own failure text, and the buffer none afterwards.
template <class Allocate>
void AllocateAsExport(EngineState& s, Allocate allocate, const char* failureText) {
    try {
        // Only a failed allocation is turned into the last error; any other exception passes
        // through. Callers must test the buffer afterwards, as nothing is returned.
        allocate(s);
    } catch (const std::bad_alloc&) {
        SetLastError(s, failureText);
    }
}

}  // namespace

bool EffectContext::AllocSrc24() {
    AllocateAsExport(
        s_, [](EngineState& s) { AllocSrcBuffer24(s); }, ORV_EXCPT(IPLAllocSrcBuffer24));
    return Buffer24Ready(s_, s_.processing.SrcBuffer24);
}

bool EffectContext::AllocDst24() {
    AllocateAsExport(
        s_, [](EngineState& s) { AllocDstBuffer24(s.processing, s.Size()); }, ORV_EXCPT(IPLAllocDstBuffer24));
    return Buffer24Ready(s_, s_.processing.DstBuffer24);
}

void EffectContext::Free24() {
    // Also reached when only the source was allocated, so either buffer may be empty here.
    s_.processing.SrcBuffer24.reset();
    s_.processing.DstBuffer24.reset();
}

kit::Buffer<std::uint8_t> EffectContext::NewPlane(int bytesPerPixel) const {
    // Widened before multiplying, since 50000 x 50000 already exceeds an int.
    return kit::Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(a_.W) * static_cast<std::size_t>(a_.H) *
                                               static_cast<std::size_t>(bytesPerPixel));
}

void Run(EffectContext& c, const FilterToDst& form) {
    if (form.run(c.args(), c.Src32(), c.Dst32())) c.Load32(c.Dst32().data);
}

void Run(EffectContext& c, const LayerInPlace& form) {
    c.ReadLayerIntoSrc32();
    if (form.run(c.args(), c.Src32())) c.Load32(c.Src32().data);
}

void Run(EffectContext& c, const RgbForm& form) {
    if (!c.AllocSrc24()) return;
    // If inPlace is set, toDst is ignored and no destination is allocated.
    if (form.inPlace != nullptr) {
        if (form.inPlace(c.args(), c.Src24())) c.Load24(c.Src24().data);
    } else if (c.AllocDst24()) {
        if (form.toDst(c.args(), c.Src24(), c.Dst24())) c.Load24(c.Dst24().data);
    }
    c.Free24();
}

void Run(EffectContext& c, const TransformForm& form) {
    kit::TransformList list;
    if (!form.add(c.args(), list)) return;
    if (list.Process(c.Src32(), c.Dst32(), form.mode, c.args().Colour)) c.Load32(c.Dst32().data);
}

bool RunScriptCall(const ScriptCall& call, const kit::ImageView& picture, bool swapRedBlue) {
    script::EffectRun run;  // finished when it goes, whatever happens
    // The early returns come before the swap, so a run that can't start leaves the picture's
    // channel order alone.
    if (!run.Start()) return false;
    if (!run.AddEffect(call.effect, 1)) return false;
    // Bounded by the array as well as by count, so too large a count can't read past the values.
    for (int i = 0; i < call.count && i < static_cast<int>(call.values.size()); ++i)
        run.SetEffectValue(0, call.values[static_cast<std::size_t>(i)].number,
                           call.values[static_cast<std::size_t>(i)].value);
    if (swapRedBlue) kit::SwapRedBlue(picture);
    const bool ran = run.RunOnImage(picture);
    // Swapped back also when the run failed, so the picture never keeps B, G, R order.
    if (swapRedBlue) kit::SwapRedBlue(picture);
    return ran;
}

void Run(EffectContext& c, const ScriptForm& form) {
    const ScriptCall call = form.call(c.args());
    c.ReadLayerIntoSrc32();
    if (RunScriptCall(call, c.Src32(), true)) c.Load32(c.Src32().data);
}

// Runs the same call on alpha and on colour, so that alpha is distorted along with the picture.
// The alpha travels in channel 0 because that is the channel read back after the first run.
void Run(EffectContext& c, const ScriptTwoPass& form) {
    const ScriptCall call = form.call(c.args());
    c.ReadLayerIntoSrc32();
    kit::Buffer<std::uint8_t> alpha = c.NewPlane(1);
    const kit::ImageView picture = c.Src32();
    const kit::ImageView plane = c.View(alpha, 1);
    const kit::ImageView none{};
    // The alpha plane, then the alpha carried in channel 0 through the first run.
    const kit::ImageView alphaOnly[4] = {none, none, none, plane};
    const kit::ImageView redOnly[1] = {plane};
    kit::SplitChannels(picture, alphaOnly);
    kit::CombineChannels(redOnly, picture);
    // If this run fails, the plane still holds the layer's original alpha, and that is what gets
    // combined below.
    if (RunScriptCall(call, picture, false)) kit::SplitChannels(picture, redOnly);
    // The colour from the untouched layer, and the moved alpha back into channel 3.
    c.ReadLayerIntoSrc32();
    // The first run has overwritten the picture, so the second needs the layer read again just
    // before it.
    if (RunScriptCall(call, picture, false)) {
        kit::CombineChannels(alphaOnly, picture);
        c.Load32(picture.data);
    }
}

void Run(EffectContext& c, const Sequence& form) { form.run(c); }

}  // namespace orv::effects
