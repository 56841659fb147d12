// The interactive path of a paint program on a 4000 x 3000 image, against one frame at 60 Hz
// (Frame60Hz, a manual time of 1/60 s): what must fit in a frame for a stroke to follow the
// pen. The image is an opaque background with a transparent layer over it, current, and the
// view shows it at 1:1 in a 1920 x 1080 buffer, as orvpaint draws it.
//
//   InteractiveDabRender/S           one dab of a soft S-pixel brush into the paint layer and
//                                    the render of its dirty view rectangle
//   InteractiveDabMergeRender/S      the same with the merge of the paint layer after the dab
//   MergePaintLayer                  the merge alone (at the end of a stroke)
//   CreatePaintLayer                 making the paint layer (at the start of a stroke)
//   RenderFullView                   the whole 1920 x 1080 view (after a merge, or a scroll)
#include <benchmark/benchmark.h>

#include <vector>

#include "api/engine_instance.h"
#include "orvcore.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000, kViewWidth = 1920, kViewHeight = 1080;

void Frame60Hz(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(1.0 / 60.0);
}
BENCHMARK(Frame60Hz)->UseManualTime();

struct Canvas {
    std::vector<std::uint8_t> view = std::vector<std::uint8_t>(static_cast<std::size_t>(kViewWidth) * kViewHeight * 3);

    explicit Canvas(int brush) {
        orv::api::ResetEngineForTests();
        ORV_CreateImage(nullptr, kWidth, kHeight, 256, 0);
        for (int slot = 1; slot <= 2; ++slot) {
            ORV_CreateLayer(slot, kWidth, kHeight);
            ORV_SetLayerOptions(slot, 1, 0, 100, "Normal");
        }
        ORV_SetLayer(1);
        ORV_Clear(255, 255, 255, 255);
        ORV_SetLayer(2);
        ORV_SetSize(brush);
        ORV_SetTool(1.0f, 0, 180, 200, 160, 0, 4, 0, 0, 0, 0, 0, 0, "", "", 0);
        ORV_SetAlpha(100);
        ORV_SetDensity(256);
        ORV_SetColor(40, 110, 210);
        ORV_CreatePaintLayer(100, "Normal");
        ORV_SetScale(1, 1);
    }
    ~Canvas() {
        ORV_DeletePaintLayer();
        ORV_DeleteImage();
    }

    // The view pixels of the dab's square, rendered into their place in the view buffer.
    void RenderAround(int x, int y, int brush) {
        const int half = brush / 2 + 2;
        const int x0 = x - half, y0 = y - half, side = 2 * half + 1;
        ORV_SetViewSize(side, side);
        // Where the square lies in the view: the view scrolls along with the stroke.
        const int vx = x0 % (kViewWidth - side), vy = y0 % (kViewHeight - side);
        const std::size_t at = (static_cast<std::size_t>(vy) * kViewWidth + vx) * 3;
        ORV_Render(view.data() + at, kViewWidth * 3, x0, y0, side, side);
    }
};

// The i-th dab of a long stroke wandering over the picture.
int DabX(int i) { return 300 + (i * 7) % 3400; }
int DabY(int i) { return 300 + (i * 3) % 1400; }

void Interactive(benchmark::State& state, bool merge) {
    const int brush = static_cast<int>(state.range(0));
    Canvas canvas(brush);
    int i = 0;
    for (auto _ : state) {
        const int x = DabX(i), y = DabY(i);
        ORV_DrawDabGrit(x, y);
        ORV_DecDrawingLength();
        if (merge) ORV_MergePaintLayer(2);
        canvas.RenderAround(x, y, brush);
        benchmark::ClobberMemory();
        ++i;
    }
    state.SetLabel("Frame60Hz");
}

void InteractiveDabRender(benchmark::State& state) { Interactive(state, false); }
void InteractiveDabMergeRender(benchmark::State& state) { Interactive(state, true); }
BENCHMARK(InteractiveDabRender)->Arg(24)->Arg(128)->UseRealTime();
BENCHMARK(InteractiveDabMergeRender)->Arg(24)->Arg(128)->UseRealTime();

void MergePaintLayer(benchmark::State& state) {
    Canvas canvas(24);
    for (auto _ : state) {
        ORV_MergePaintLayer(2);
        benchmark::ClobberMemory();
    }
    state.SetLabel("Frame60Hz");
}
BENCHMARK(MergePaintLayer)->UseRealTime();

void CreatePaintLayer(benchmark::State& state) {
    Canvas canvas(24);
    for (auto _ : state) {
        ORV_DeletePaintLayer();
        ORV_CreatePaintLayer(100, "Normal");
        benchmark::ClobberMemory();
    }
    state.SetLabel("Frame60Hz");
}
BENCHMARK(CreatePaintLayer)->UseRealTime();

void RenderFullView(benchmark::State& state) {
    Canvas canvas(24);
    ORV_SetViewSize(kViewWidth, kViewHeight);
    for (auto _ : state) {
        ORV_Render(canvas.view.data(), kViewWidth * 3, 1000, 1000, kViewWidth, kViewHeight);
        benchmark::ClobberMemory();
    }
    state.SetLabel("Frame60Hz");
}
BENCHMARK(RenderFullView)->UseRealTime();

}  // namespace
