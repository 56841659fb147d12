// EngineState: everything the engine holds, in one record. Each subsystem owns a group of
// members; src/api keeps the one instance the exported functions work on.
#pragma once

#include <cstdint>

#include "engine/random.h"
#include "exchange/exchange_state.h"
#include "history/undo_state.h"
#include "layers/layer_slot.h"
#include "layers/view_state.h"
#include "mask/mask_state.h"
#include "paint/image_brush.h"
#include "paint/tip_state.h"
#include "paint/tool_settings.h"
#include "process/effect_script_state.h"
#include "process/processing_buffers.h"
#include "tablet/tablet_state.h"
#include "util/host_utility_state.h"

namespace orv {

inline constexpr int kLastErrorLength = 512;
inline constexpr int kMaxImageSide = 10000;

struct EngineState {
    // Image and host.
    void* HostWindow = nullptr;
    int ImageWidth = 0;
    int ImageHeight = 0;
    int RowLength = 0;  // ImageWidth * 4
    int ToolBufferSize = 0;
    int ToolBufferRowLength = 0;
    int ReservedValue = 0;
    bool ImageExists = false;  // between ORV_CreateImage and ORV_DeleteImage
    char LastError[kLastErrorLength] = {};

    RandomState random;
    LayerState layers;
    ViewState view;
    ToolSettings tool;
    TipState tip;
    LayerSlot PaintLayer;
    LayerSlot BlendBuffer;
    ImageBrushState imageBrush;
    UndoState undo;
    MaskState mask;
    ProcessingBuffers processing;
    EffectScriptSettings effectScripts;
    StagingImage NewRGBA;
    AnimationState animation;
    ScannerState scanner;
    PdfState pdf;
    TabletState tablet;
    HostUtilityState utilities;

    EngineState() = default;
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    ImageSize Size() const noexcept { return {ImageWidth, ImageHeight}; }
    std::size_t ImagePixels() const noexcept {
        return static_cast<std::size_t>(ImageWidth) * static_cast<std::size_t>(ImageHeight);
    }
};

}  // namespace orv
