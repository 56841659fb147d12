// The effects of script files: "Charcoal" over its own script, and the four families that use
// the picture the host's script file draws, repeated over the image from the top-left corner:
// as a background, as the heights of an emboss, as a bump-shaded texture composited over the
// layer, and as a displacement map. The last word of a family's names changes nothing.
//
// Each use of the runner is one EffectRun, started and finished inside the step that needs it.
// A script picture is drawn in the runner's order B, G, R, A; every family but "Texturize Bump"
// turns it to R, G, B, A before use.
#include <optional>
#include <string>

#include <algorithm>

#include "kit/channels.h"
#include "kit/executor.h"
#include "kit/filters/filters.h"
#include "kit/grey.h"
#include "kit/relief/relief.h"
#include "kit/resample.h"
#include "kit/transform.h"
#include "layers/blend_kinds.h"
#include "layers/composite.h"
#include "layers/layer_table.h"
#include "layers/transfer.h"
#include "process/charcoal_script.h"
#include "process/effects/families.h"
#include "script/effect_runner.h"

namespace orv::effects {

namespace {

using script::EffectRun;

// A picture the call owns, rows packed.
struct OwnedImage {
    kit::Buffer<std::uint8_t> bytes;
    kit::ImageView view{};

    OwnedImage(int width, int height)
        : bytes(kit::Buffer<std::uint8_t>::Allocate(kit::ElementCount(width, height, 4))),
          view{bytes.data(), width, height, 4, static_cast<std::ptrdiff_t>(width) * 4} {}
};

// A signed little-endian int of the header.
int HeaderInt(const script::ScriptHeader& h, std::size_t at) {
    const std::uint32_t v =
        h[at] | (h[at + 1] << 8) | (h[at + 2] << 16) | (static_cast<std::uint32_t>(h[at + 3]) << 24);
    return static_cast<int>(v);
}

bool UsableSide(int side) { return side >= 1 && side <= script::kMaxScriptSide; }

// The script picture: the file loaded, its header read, its picture drawn at the header's size.
// None when the file cannot be loaded, the header holds no size of 1..10000 either way, or the
// script will not draw at that size (the file changed between the reads).
std::optional<OwnedImage> DrawScript(EffectRun& run, const char* path) {
    if (path == nullptr || !run.LoadScriptFromFile(path)) return std::nullopt;
    run.InitBuffers();
    script::ScriptHeader header{};
    run.ReadScriptHeaderFromFile(path, header);
    const int sw = HeaderInt(header, 16), sh = HeaderInt(header, 20);
    if (!UsableSide(sw) || !UsableSide(sh)) return std::nullopt;
    OwnedImage picture(sw, sh);
    if (!run.ExecuteScript(picture.view)) return std::nullopt;
    return picture;
}

// The tile laid "over" the target in a grid from the top-left corner; tiles at the right and
// bottom edges are cut off. The tiles do not overlap, so the rows of the target are shared
// out over the executor, each block laying the parts of the tiles that fall in it.
void TileAcross(const kit::ImageView& target, const kit::ImageView& tile) {
    kit::ParallelFor(target.height, 16, [&](int begin, int end) {
        const kit::ImageView block{target.row(begin), target.width, end - begin, 4, target.rowBytes};
        for (int y = begin / tile.height * tile.height; y < end; y += tile.height) {
            // The tile's rows from the block's first row (or the tile's own first) on.
            const int skip = std::max(0, begin - y);
            const kit::ImageView part{tile.row(skip), tile.width, tile.height - skip, 4, tile.rowBytes};
            for (int x = 0; x < target.width; x += tile.width) kit::Overlay(block, part, x, y + skip - begin, 1.0, 0);
        }
    });
}

// The image-sized canvas of the script's picture tiled at its own size, in R, G, B, A when
// `toRgba`, else as the runner drew it. None when the script gives no picture.
std::optional<OwnedImage> TextureCanvas(EffectContext& c, bool toRgba) {
    OwnedImage canvas(c.W(), c.H());
    EffectRun run;
    if (!run.Start()) return std::nullopt;
    std::optional<OwnedImage> picture = DrawScript(run, c.args().ScriptPath);
    if (!picture) return std::nullopt;
    if (toRgba) kit::SwapRedBlue(picture->view);
    TileAcross(canvas.view, picture->view);
    return canvas;
}

void SetOpaque(const kit::ImageView& picture) { SetAlphaRGBA32(picture.data, picture.width, picture.height, 255); }

// The grey of the tiled texture made opaque, one byte a pixel; none when the script gives no
// picture or the grey cannot be made.
kit::Buffer<std::uint8_t> TextureGrey(EffectContext& c) {
    std::optional<OwnedImage> canvas = TextureCanvas(c, true);
    if (!canvas) return {};
    SetOpaque(canvas->view);
    kit::Buffer<std::uint8_t> grey = c.NewPlane(1);
    if (!kit::ToGrey8(canvas->view, c.View(grey, 1))) return {};
    return grey;
}

// An image-sized RGBA32 picture composited onto the current layer (not through the mask
// plane), the layer's alpha kept.
void CompositeOntoLayer(EffectContext& c, const kit::ImageView& picture, BlendKind kind, int opacity) {
    const int w = c.W(), h = c.H();
    kit::Buffer<std::uint16_t> plane = kit::Buffer<std::uint16_t>::Allocate(kit::ElementCount(w, h, 4));
    ConvertRGBA32ToRGBA64(picture.data, plane.data(), w, h);
    LayerSlot* slot = CurrentImageSlot(c.state());
    if (slot == nullptr) return;
    const ConstPlane64 source{plane.data(), w, h, static_cast<std::ptrdiff_t>(w) * 4};
    CompositeLayer(source, 0, 0, w, h, ConstPlane64{}, ImageAreaOf(c.state(), *slot), static_cast<int>(kind), 0,
                   opacity, 1);
}

}  // namespace

// The layer turns grey where the mask lets it; the script's grain and edges run over it; the
// result, its alpha inverted, is dodged into the whole layer; a minimum filter of radius
// Trunc(P3 x 0.2) darkens and widens the strokes, loaded through the mask. A failure of the
// script run leaves the layer grey, one of the filter leaves it grey and dodged.
void CharcoalSteps(EffectContext& c) {
    const EffectArgs& a = c.args();
    EffectRun run;
    if (!run.Start()) return;
    const std::string path = CharcoalScriptPath(c.state().effectScripts);
    if (path.empty() || !run.LoadScriptFromFile(path.c_str())) return;
    c.ReadLayerIntoSrc32();
    {
        kit::Buffer<std::uint8_t> grey = c.NewPlane(1);
        if (c.AllocDst24()) {
            const kit::ImageView g = c.View(grey, 1);
            const kit::ImageView planes[3] = {g, g, g};
            if (kit::ToGrey8(c.Src32(), g) && kit::CombineChannels(planes, c.Dst24())) c.Load24(c.Dst24().data);
        }
        c.Free24();
    }
    c.ReadLayerIntoSrc32();
    run.SetEffectValue(1, 3, Trunc(a.P1() * 2.5));
    run.SetEffectValue(1, 4, Trunc(a.P2()));
    const kit::ImageView src = c.Src32();
    kit::SwapRedBlue(src);
    if (!run.RunOnImage(src)) return;
    kit::SwapRedBlue(src);
    InvertAlphaRGBA32(src.data, kit::ElementCount(c.W(), c.H()));
    CompositeOntoLayer(c, src, BlendKind::Dodge, 255);
    c.ReadLayerIntoSrc32();
    if (kit::MinimumFilter(src, c.Dst32(), Trunc(a.P3() * Single(0.2f)), 15)) c.Load32(c.Dst32().data);
}

// The script's picture scaled to P1 % of its own size and tiled over SrcBuffer32 as the host
// left it, loaded through the mask; then the whole layer is made opaque, inside the mask or
// not. A tile side below 1 px or above the largest image side changes nothing.
void BackgroundsSteps(EffectContext& c) {
    EffectRun run;
    if (!run.Start()) return;
    std::optional<OwnedImage> picture = DrawScript(run, c.args().ScriptPath);
    if (!picture) return;
    const double scale = c.args().P1() * 0.01;
    const int tw = Trunc(picture->view.width * scale), th = Trunc(picture->view.height * scale);
    if (!UsableSide(tw) || !UsableSide(th)) return;
    OwnedImage tile(tw, th);
    kit::SwapRedBlue(picture->view);
    if (!kit::Resample(picture->view, tile.view, kit::ResampleFilter::Bicubic)) return;
    TileAcross(c.Src32(), tile.view);
    c.Load32(c.Src32().data);
    if (LayerSlot* slot = CurrentImageSlot(c.state())) SetLayerAlpha(*slot, 0xFFFF);
}

// The layer's own colour shaded by the grey of the tiled texture as heights, lit from azimuth
// P1 (0..100 a full turn) and elevation P2 (0..100 half a turn), depth Trunc(P3 x 0.5).
void TexturizeEmbossSteps(EffectContext& c) {
    const EffectArgs& a = c.args();
    c.ReadLayerIntoSrc32();
    kit::Buffer<std::uint8_t> grey = TextureGrey(c);
    if (!grey.present()) return;
    if (c.AllocSrc24() && c.AllocDst24() &&
        kit::Emboss(c.View(grey, 1), EmbossAzimuth(a), EmbossElevation(a), Trunc(a.P3() * Single(0.5f)), c.Src24(),
                    c.Dst24()))
        c.Load24(c.Dst24().data);
    c.Free24();
}

// The tiled texture, shaded by the runner's "Bump" (effect 27), composited onto the layer
// under "Texturize" (or "Texturize2" when F12 is set) at opacity Trunc(P4 x 2.55) in 256ths.
// The mask reaches the layer through the texture's alpha, so a mask that selects nothing
// leaves the layer as it was.
void TexturizeBumpSteps(EffectContext& c) {
    const EffectArgs& a = c.args();
    c.ReadLayerIntoSrc32();
    std::optional<OwnedImage> canvas = TextureCanvas(c, false);
    if (!canvas) return;
    RunScriptCall(BumpCall(a), canvas->view, false);  // its outcome is not needed
    SetOpaque(canvas->view);
    if (c.state().mask.MaskActive != 0) ApplyMaskToAlpha(c.state(), canvas->view.data);
    CompositeOntoLayer(c, canvas->view, a.F12 != 0 ? BlendKind::Texturize2 : BlendKind::Texturize,
                       Trunc(a.P4() * 2.55));
}

// The layer displaced by the grey of the tiled texture: each pixel samples the point P1 (g -
// 128) / 128 px down and to the right, bilinear, the colour filling nothing (edges clamp).
void DisplacementBumpSteps(EffectContext& c) {
    const EffectArgs& a = c.args();
    c.ReadLayerIntoSrc32();
    kit::Buffer<std::uint8_t> grey = TextureGrey(c);
    if (!grey.present()) return;
    kit::TransformList list;
    if (!list.AddBumpDisplacement(a.W, a.H, a.P1(), c.View(grey, 1))) return;
    if (list.Process(c.Src32(), c.Dst32(), 1, a.Colour)) c.Load32(c.Dst32().data);
}

}  // namespace orv::effects
