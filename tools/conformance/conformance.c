/* The conformance host: one fixed sequence of calls through the public header, across every
 * family the engine has, printing one line per result, "<step> <64-bit FNV-1a hash>" (or the
 * value a call returned). The same source builds against liborvcore.so and orvcore.dll; the
 * two must print the same lines, which shows that both compute the same pixels and write the
 * same files.
 *
 *   orvcore_conformance FOLDER     (FOLDER: an empty folder for the files it writes)
 *
 * Only results that cannot depend on the machine are printed: no memory figures, system
 * colours, directories, clipboard, screen, scanner or tablet device. On Windows it needs a
 * desktop for the movie's compression dialog, which it accepts as it comes. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "blend_names.h"
#include "effect_names.h"
#include "orvcore.h"

#if defined(_WIN32)
#  include <windows.h>

/* The first frame of a movie opens Video for Windows' compression dialog: this host accepts
 * what the dialog offers first (full frames), as a user pressing OK does. */
static HHOOK g_dialogHook;
/* Posts IDOK to whichever window this thread activates, without looking at its class; this host
   creates no windows of its own. Posting lets the dialog finish opening before the command reaches
   its message loop. */
static LRESULT CALLBACK AcceptDialogs(int code, WPARAM window, LPARAM detail) {
    if (code == HCBT_ACTIVATE) PostMessageA((HWND)window, WM_COMMAND, IDOK, 0);
    return CallNextHookEx(g_dialogHook, code, window, detail);
}
#endif

/* The picture is 96 x 64 unless a step resizes it, and the pixel buffers below are sized from
   these two. Changing either changes the printed hashes, so both builds need the same values. */
#define W 96
#define H 64

static const char* g_folder;

/* Each byte is XORed in before the multiplication, and the product wraps modulo 2^64, which
   unsigned arithmetic defines alike on both platforms. With size 0 the start value itself comes
   back, so a result without bytes still prints a steady line. */
static uint64_t Fnv(const void* data, size_t size) {
    const uint8_t* p = (const uint8_t*)data;
    uint64_t h = 1469598103934665603ull;
    size_t i;
    for (i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

static void PrintHash(const char* step, const void* data, size_t size) {
    printf("%-48s %016llx\n", step, (unsigned long long)Fnv(data, size));
}

static void PrintValue(const char* step, long long value) { printf("%-48s %lld\n", step, value); }

/* Hashes a W x H layer at 8 bytes a pixel, 96 * 64 * 8 = 49152 bytes. The static buffer is zeroed
   each time, so if the engine writes nothing the line does not repeat the layer printed before. */
static void PrintLayer(const char* step, int layer) {
    static uint8_t plane[W * H * 8];
    memset(plane, 0, sizeof plane);
    ORV_GetRGBA64Layer(plane, W * 8, layer);
    PrintHash(step, plane, sizeof plane);
}

/* The buffer has room for a view of 192 x 128, with rows of 576 bytes. Bytes the engine leaves
   alone stay 0x5A and are hashed with the rest, so a change in which bytes are written shows too. */
static void PrintView(const char* step) {
    static uint8_t view[W * 2 * H * 2 * 3];
    memset(view, 0x5A, sizeof view);
    ORV_Render(view, W * 2 * 3, 0, 0, W, H);
    PrintHash(step, view, sizeof view);
}

/* FOLDER/name, in one of four buffers taken in turn, so that one call can take two paths. */
static void PrintMask(const char* step) {
    static uint8_t mask[W * H * 3];
    ORV_SaveMask(mask, W * 3);
    PrintHash(step, mask, sizeof mask);
}

/* A returned path stays valid through the next three calls and is overwritten by the fourth, so it
   must not be kept. The size comes from paths[0] because path is a pointer, whose sizeof is not
   the buffer's. Longer paths are cut off. */
static const char* Path(const char* name) {
    static char paths[4][1024];
    static int next;
    char* path = paths[next++ % 4];
    snprintf(path, sizeof paths[0], "%s/%s", g_folder, name);
    return path;
}

/* Opened in binary, since text mode on Windows would change line ends and with them the hash. At
   most 4 MB are read, so a difference further into a longer file would not show. A missing file
   prints a line too, which keeps the two outputs aligned. */
static void PrintFile(const char* step, const char* name) {
    FILE* f = fopen(Path(name), "rb");
    static uint8_t bytes[4 << 20];
    size_t n = 0;
    if (f != NULL) {
        n = fread(bytes, 1, sizeof bytes, f);
        fclose(f);
    }
    if (f == NULL) {
        printf("%-48s missing\n", step);
        return;
    }
    PrintHash(step, bytes, n);
}

/* A repeatable picture: a generator of its own, so that the host does not depend on rand(). */
static void Pattern(uint8_t* rgba, uint32_t seed, int opaque) {
    /* Adding 1 keeps seed 0 from giving a state of 0, in which the XOR-and-shift steps below would
       stay for good. The state is 32-bit unsigned, so the product wraps the same way everywhere. */
    uint32_t s = seed * 2654435761u + 1;
    int i;
    for (i = 0; i < W * H; ++i) {
        const int x = i % W, y = i / W;
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        /* Red climbs from 0 at x = 0 to 255 at x = 95, with noise in its low four bits; the
           division binds tighter than the XOR. */
        rgba[i * 4 + 0] = (uint8_t)((x * 255) / (W - 1) ^ (s & 0x0F));
        rgba[i * 4 + 1] = (uint8_t)((y * 255) / (H - 1));
        rgba[i * 4 + 2] = (uint8_t)(((x + y) * 4) ^ (s >> 24));
        /* Pictures that are not opaque get slanted alpha bands: at x = 40, y = 10 the sum is 280 +
           30 = 310 plus 0 to 15 of noise, and the mask makes that 54 to 69. */
        rgba[i * 4 + 3] = opaque ? 255 : (uint8_t)((x * 7 + y * 3 + (s >> 28)) & 0xFF);
    }
}

static void LoadPattern(int layer, uint32_t seed, int opaque) {
    static uint8_t rgba[W * H * 4];
    Pattern(rgba, seed, opaque);
    ORV_LoadRGBA32Layer(rgba, W * 4, layer, W, H, 0);
}

/* A fresh image with a background and two layers of patterns. */
static void FreshImage(void) {
    /* Reseeding first keeps a step's result independent of how many random numbers earlier steps
       drew. Layers 0 and 1 are opaque, 2 and 3 have varying alpha, and their seeds are 1 to 4.
       Layer 2 ends up current, which is why so many steps print it. Scale, offset, grid and mask
       display are not set here, so Blending puts them back itself. */
    int layer;
    ORV_SetRandomSeed(12345);
    ORV_CreateImage(NULL, W, H, 64, 0);
    for (layer = 0; layer <= 3; ++layer) {
        ORV_CreateLayer(layer, W, H);
        ORV_SetLayerOptions(layer, 1, 0, 100, "Normal");
        LoadPattern(layer, (uint32_t)layer + 1, layer <= 1);
    }
    ORV_SetViewSize(W, H);
    ORV_SetLayer(2);
}

static const int kMixModes[] = {32, 33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,
                                48, 249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262, 295};

static const char* const kResizeFilters[] = {"Area Average", "Nearest Neighbor", "Bilinear", "Bicubic",  "Box",
                                             "Triangle",     "Hamming",          "Gaussian", "Bell",     "B-Spline",
                                             "Cubic 1",      "Cubic 2",          "Lanczos3", "Mitchell", "Sinc",
                                             "Hermite",      "Hanning",          "Catrom"};

static void Layers(void) {
    char step[96];
    int layer;
    /* The steps up to the swap build on one another in layer 3, so a difference in one line can
       carry into the following ones; the first to differ is the one to look at. */
    FreshImage();
    PrintValue("layers.count", ORV_GetLayerCount());
    for (layer = 0; layer <= 3; ++layer) {
        snprintf(step, sizeof step, "layers.loaded.%d", layer);
        PrintLayer(step, layer);
    }
    ORV_SetLayerAlpha(3, 0x8000);
    PrintLayer("layers.alpha", 3);
    ORV_SetLayerOptions(3, 1, 0, 37, "Normal");
    ORV_NormalizeLayerAlpha(3);
    PrintLayer("layers.normalized", 3);
    ORV_InvertAlpha(3);
    PrintLayer("layers.inverted", 3);
    ORV_SetLayer(3);
    ORV_SetColorAlpha(10, 20, 30);
    PrintLayer("layers.colour_alpha", 3);
    ORV_SwapLayers(2, 3);
    PrintLayer("layers.swapped", 2);
    {
        /* Noisy pictures may grow when compressed, so the buffer is larger than the raw pixels:
           24576 + 122 + 256 = 24954 bytes. */
        static uint8_t packed[W * H * 4 + W * H / 50 + 256];
        const int n = ORV_GetRGBA32LayerCompressed(packed, 0, (int32_t)sizeof packed, 2);
        /* A result of zero or less hashes no bytes, where a negative n cast straight to size_t
           would become a huge length. */
        PrintHash("layers.compressed", packed, (size_t)(n > 0 ? n : 0));
        ORV_LoadRGBA32LayerCompressed(packed, 0, n, 3);
        PrintLayer("layers.decompressed", 3);
    }
    {
        static uint8_t rgb[W * H * 3], rgba[W * H * 4];
        ORV_SetLayer(2);
        ORV_GetRGB24(rgb, W * 3);
        PrintHash("transfer.rgb24", rgb, sizeof rgb);
        ORV_GetRGBA32(rgba, W * 4);
        PrintHash("transfer.rgba32", rgba, sizeof rgba);
        ORV_Clear(40, 80, 120, 200);
        PrintLayer("transfer.clear", 2);
        ORV_LoadRGB24(rgb, W * 3);
        PrintLayer("transfer.rgb24_loaded", 2);
        PrintValue("transfer.colour_at", ORV_GetColorAtLayer(5, 7, 1));
    }
}

static void Blending(void) {
    char step[96];
    size_t k;
    for (k = 0; k < (size_t)kBlendCount; ++k) {
        /* A merge changes the layer it goes into, so each blend mode starts from a fresh image. */
        FreshImage();
        ORV_SetLayerOptions(3, 1, 0, 70, kBlendNames[k]);
        snprintf(step, sizeof step, "view.%s", kBlendNames[k]);
        PrintView(step);
        ORV_MergeLayer(3, 2);
        snprintf(step, sizeof step, "merge.%s", kBlendNames[k]);
        PrintLayer(step, 2);
        ORV_SetLayerOptions(3, 1, 1, 55, kBlendNames[k]);
        LoadPattern(3, 9, 0);
        ORV_MergeLayer(3, 1);
        snprintf(step, sizeof step, "merge_locked.%s", kBlendNames[k]);
        PrintLayer(step, 1);
    }
    FreshImage();
    ORV_SetViewSize(W * 2, H * 2);
    ORV_SetScale(2, 1);
    ORV_SetGrid(1);
    ORV_SetGridSpacing(10);
    PrintView("view.zoom_grid");
    ORV_SetGrid(0);
    ORV_SetScale(1, 3);
    ORV_SetOffset(7, 3);
    PrintView("view.reduced_offset");
    /* Scale and offset return to plain values, as the grid did above, so that the tracing and mask
       views do not depend on the zoom steps. */
    ORV_SetScale(1, 1);
    ORV_SetOffset(0, 0);
    ORV_SetTracingMode(1);
    PrintView("view.tracing");
    ORV_SetTracingMode(0);
    ORV_IPLMaskEllipse(10, 10, 60, 50, 0);
    ORV_DisplayMask(1);
    PrintView("view.mask");
    ORV_DisplayMask(0);
}

/* Sets up the brush from the five values the steps vary; the other figures are fixed. Density
   follows gritSize: Tool(14, 0, 3, 0, 0) sets 160, Tool(12, 0, 0, 0, 0) sets 256. Colour and mix
   mode are not set here, so callers choose them separately. */
static void Tool(int size, int softness, int gritSize, int blendStrength, int remix) {
    ORV_SetSize(size);
    ORV_SetTool(0.9f, gritSize, 180, 200, softness, 20, 6, blendStrength, 40, remix, 0, 0, 0, "", "", 0);
    ORV_SetAlpha(80);
    ORV_SetDensity(gritSize != 0 ? 160 : 256);
}

/* Puts 25 dabs from one end to the other, both included, while the scale size grows from 60 to 84.
   Multiplying before dividing keeps the spacing even: from 8 to 88 the second dab is at 8 + 80 /
   24 = 11 and the last at 88. The undo buffer is saved once per stroke, not per dab. */
static void Stroke(int x0, int y0, int x1, int y1) {
    int i;
    for (i = 0; i <= 24; ++i) {
        ORV_SetScaleSize(60 + i);
        ORV_DrawDabGrit(x0 + (x1 - x0) * i / 24, y0 + (y1 - y0) * i / 24);
        ORV_DecDrawingLength();
    }
    ORV_SaveUndoBuffer();
}

static void Painting(void) {
    char step[96];
    size_t m;
    for (m = 0; m < sizeof kMixModes / sizeof kMixModes[0]; ++m) {
        FreshImage();
        ORV_SetUndoLevels(10);
        Tool(18, 120, 0, 0, 0);
        ORV_SetColor(200, 60, 30);
        ORV_SetColorBanks(10, 20, 30, 90, 80, 70, 200, 100, 0, 250, 250, 250);
        ORV_SetMixMode(kMixModes[m], 160);
        Stroke(8, 8, 88, 56);
        snprintf(step, sizeof step, "paint.mix.%d", kMixModes[m]);
        PrintLayer(step, 2);
    }
    /* From here to the end of the function the steps share one image, so each paints over what the
       earlier ones left and their order is part of the result. */
    FreshImage();
    ORV_SetUndoLevels(20);
    ORV_SetUndoMB(32);
    Tool(14, 0, 3, 0, 0);
    ORV_SetColor(20, 40, 160);
    ORV_SetPixColorVary(30);
    ORV_SetPixLumVary(25);
    ORV_SetColorVary(15);
    Stroke(10, 50, 90, 10);
    PrintLayer("paint.grit_vary", 2);
    ORV_SetPixColorVary(0);
    ORV_SetPixLumVary(0);
    ORV_SetColorVary(0);
    Tool(12, 0, 0, 0, 0);
    ORV_SetRotateBrushMode(1, 30);
    ORV_SetSolidBrushMode(1);
    Stroke(5, 30, 90, 30);
    ORV_SetSolidBrushMode(0);
    ORV_SetRotateBrushMode(0, 0);
    PrintLayer("paint.solid_rotated", 2);
    {
        int x;
        for (x = 20; x <= 70; x += 4) {
            ORV_SetEraseModeOn();
            ORV_DrawDabGrit(x, 20);
        }
        ORV_SaveUndoBuffer();
        PrintLayer("paint.erase", 2);
        Tool(10, 0, 0, 200, 1);
        ORV_CopyBlendBufferSurface(30, 30, 0, 0);
        for (x = 30; x <= 90; x += 2) ORV_DrawDabGrit(x, 40);
        ORV_SaveUndoBuffer();
        PrintLayer("paint.smear", 2);
        ORV_CopyBlendBufferLayer(1, 40, 40, 128);
        ORV_FilterBlendBuffer(1, 50);
        for (x = 10; x <= 50; x += 3) ORV_DrawDabGrit(x, 12);
        ORV_SaveUndoBuffer();
        PrintLayer("paint.blend_layer", 2);
        for (x = 10; x <= 80; x += 5) {
            ORV_TempDisableBlend();
            ORV_DrawDabGrit(x, 55);
        }
        ORV_SaveUndoBuffer();
        PrintLayer("paint.blend_disabled", 2);
        Tool(16, 0, 0, 256, 0);
        ORV_FillImageBrush(0, 180, 60);
        ORV_CopyFromImageBrush(0);
        ORV_SetImageBrushMode(1);
        for (x = 20; x <= 70; x += 8) ORV_DrawDabGrit(x, 45);
        ORV_SetImageBrushMode(0);
        ORV_SaveUndoBuffer();
        PrintLayer("paint.image_brush", 2);
        Tool(10, 60, 0, 0, 0);
        ORV_SetColor(250, 200, 0);
        ORV_CreatePaintLayer(50, "Multiply");
        for (x = 10; x <= 60; x += 2) ORV_DrawDabGrit(x, 25);
        /* The view is taken while the paint layer still exists. Its dabs reach layer 2 through
           ORV_MergePaintLayer, which therefore comes before the delete. */
        PrintView("paint.layer_view");
        ORV_BlurPaintLayerAlpha();
        ORV_MergePaintLayer(2);
        ORV_DeletePaintLayer();
        ORV_SaveUndoBuffer();
        PrintLayer("paint.layer_merged", 2);
        Tool(12, 0, 0, 0, 0);
        for (x = 20; x <= 60; x += 3) {
            ORV_SetMaskMakerOn();
            ORV_DrawDabGrit(x, 32);
        }
        PrintMask("paint.mask_maker");
        ORV_CreateTexture(3);
        ORV_SetLayerOptions(3, 1, 0, 100, "Texturize3");
        Stroke(5, 5, 90, 60);
        PrintLayer("paint.textured", 2);
        ORV_DeleteTexture();
    }
    /* Undo and redo over the strokes above. */
    PrintValue("undo.can_undo", ORV_CanUndo());
    /* Three steps back and one forward leave the image two steps behind the last save. The history
       queries come before ORV_ClearUndo, which would empty what they read. */
    ORV_Undo();
    ORV_Undo();
    ORV_Undo();
    PrintLayer("undo.three_back", 2);
    PrintValue("undo.can_redo", ORV_CanRedo());
    ORV_Redo();
    PrintLayer("undo.one_forward", 2);
    PrintValue("undo.memory", ORV_GetCurrentUndoMemory());
    PrintValue("undo.colour_at_history", ORV_GetColorAtHistory(30, 30));
    ORV_ClearUndo();
    PrintValue("undo.cleared", ORV_CanUndo());
}

static void Masks(void) {
    static uint8_t rgba[W * H * 4], other[W * H * 4];
    static const char* const wands[] = {"Contiguous", "Non-Contiguous", "Color Range", "Luminance Range", "Hue Range"};
    char step[96];
    size_t i;
    FreshImage();
    /* Stays on until the last line of this function, so the later families run with the mask off. */
    ORV_EnableMask(1);
    ORV_IPLMaskRectangle(5, 6, 70, 40, 20);
    ORV_IPLMaskEllipse(30, 10, 90, 60, 0);
    PrintMask("mask.shapes");
    ORV_ClearMasked(255, 0, 0, 255);
    PrintLayer("mask.cleared", 2);
    ORV_InvertMask();
    ORV_ClearMaskedAlpha(0, 0, 255, 128);
    PrintLayer("mask.cleared_alpha", 2);
    for (i = 0; i < sizeof wands / sizeof wands[0]; ++i) {
        /* Resets the mask to one value, so that a wand's result does not build on the wand before. */
        ORV_ClearMask(255, 255, 255);
        ORV_IPLMaskWand(40, 30, 30, 10, wands[i]);
        snprintf(step, sizeof step, "mask.wand.%s", wands[i]);
        PrintMask(step);
    }
    Pattern(rgba, 21, 0);
    Pattern(other, 22, 0);
    ORV_CreateMaskFromRGBAImageColor(rgba, 120, 60, 200, 30);
    PrintMask("mask.from_colour");
    ORV_CreateMaskFromRGBAImageColorRange(rgba, 120, 60, 200, 40, 10);
    PrintMask("mask.from_colour_range");
    ORV_CreateMaskFromRGBAImageLuminanceRange(rgba, 120, 60, 200, 40, 10);
    PrintMask("mask.from_luminance_range");
    ORV_CreateMaskFromRGBAImageHueRange(rgba, 120, 60, 200, 40, 10);
    PrintMask("mask.from_hue_range");
    ORV_CreateMaskFromDiff_RGBA32(rgba, other, 20);
    PrintMask("mask.from_difference");
    ORV_ApplyMaskToAlpha_RGBA32(rgba);
    PrintHash("mask.applied_to_alpha", rgba, sizeof rgba);
    /* A chain through alpha, mask, image and back, each step reading what the last one wrote;
       layer 2 is printed at two points of it. */
    ORV_CreateMaskFromAlpha();
    ORV_CreateImageFromMask();
    PrintLayer("mask.image_from_mask", 2);
    ORV_CreateMaskFromImage();
    ORV_CreateAlphaFromMask();
    PrintLayer("mask.alpha_from_mask", 2);
    ORV_EnableMask(0);
}

static void Geometry(void) {
    char step[96];
    size_t f;
    for (f = 0; f < sizeof kResizeFilters / sizeof kResizeFilters[0]; ++f) {
        FreshImage();
        /* An operation that changes the size is followed by ORV_NewSize with the new one, here 96
           * 2 / 3 = 64 by 64 * 3 / 4 = 48. The layer is then read with rows of 64 * 8 = 512 bytes,
           since PrintLayer assumes 96 x 64. */
        ORV_IPLResize(W * 2 / 3, H * 3 / 4, kResizeFilters[f]);
        ORV_NewSize(NULL, W * 2 / 3, H * 3 / 4, 64, 0);
        snprintf(step, sizeof step, "geometry.resize.%s", kResizeFilters[f]);
        {
            static uint8_t plane[W * H * 8];
            ORV_GetRGBA64Layer(plane, (W * 2 / 3) * 8, 2);
            PrintHash(step, plane, (size_t)(W * 2 / 3) * (H * 3 / 4) * 8);
        }
    }
    FreshImage();
    ORV_IPLFlipHorizontal();
    PrintLayer("geometry.flip_horizontal", 2);
    ORV_IPLFlipVertical();
    PrintLayer("geometry.flip_vertical", 3);
    ORV_IPLPan(13, -7, 0, 0, 0, 0, 0);
    PrintLayer("geometry.pan_wrap", 2);
    ORV_IPLPan(-5, 9, 1, 10, 20, 30, 255);
    PrintLayer("geometry.pan_fill", 2);
    ORV_WarpPointToPoint(40, 30, 52, 36);
    PrintLayer("geometry.warp", 2);
    /* A quarter turn swaps the sides, so the first ORV_NewSize takes H by W and the second
       restores W by H. */
    ORV_IPLRotateLeft();
    ORV_NewSize(NULL, H, W, 64, 0);
    ORV_IPLRotateRight();
    ORV_NewSize(NULL, W, H, 64, 0);
    PrintLayer("geometry.turned_twice", 2);
    ORV_IPLCrop(10, 5, 10 + W / 2, 5 + H / 2);
    ORV_NewSize(NULL, W / 2, H / 2, 64, 0);
    {
        static uint8_t plane[W * H * 8];
        ORV_GetRGBA64Layer(plane, (W / 2) * 8, 2);
        PrintHash("geometry.crop", plane, (size_t)(W / 2) * (H / 2) * 8);
    }
}

static void Drawing(void) {
    static const char* const fills[] = {"Flood", "Flood to Alpha", "Replace", "Replace to Alpha"};
    char step[96];
    size_t i;
    for (i = 0; i < sizeof fills / sizeof fills[0]; ++i) {
        FreshImage();
        ORV_IPLFloodFill(250, 10, 10, 40, 30, 25, fills[i]);
        snprintf(step, sizeof step, "fill.%s", fills[i]);
        PrintLayer(step, 2);
    }
    /* The shapes, texts and gradients below are drawn over one another in layer 2, without a fresh
       image between them. */
    FreshImage();
    ORV_IPLRectangle(10, 200, 30, 5, 5, 50, 40, 70);
    PrintLayer("draw.rectangle", 2);
    ORV_IPLEllipse(30, 60, 220, 20, 10, 90, 60, 100);
    PrintLayer("draw.ellipse", 2);
    ORV_IPLText(250, 250, 0, 4, 4, "Orv 32-bit", "DejaVu Sans", 0, 0, 18);
    PrintLayer("draw.text", 2);
    ORV_IPLText(0, 0, 90, 4, 30, "Bold Italic", "DejaVu Sans:bold:italic", 0, 0, 14);
    PrintLayer("draw.text_bold_italic", 2);
    for (i = 0; i <= 4; ++i) {
        snprintf(step, sizeof step, "draw.gradient.linear.%d", (int)i);
        ORV_IPLGradient(255, 0, 0, 0, 255, 0, 0, 0, 255, 90, 90, 90, (int32_t)i, 3, 5, 80, 60, "Linear");
        PrintLayer(step, 2);
    }
    ORV_IPLGradient(255, 0, 0, 0, 255, 0, 0, 0, 255, 90, 90, 90, 3, 48, 32, 80, 60, "Radial");
    PrintLayer("draw.gradient.radial", 2);
}

static void Files(void) {
    static const char* const formats24[] = {".bmp", ".png", ".emf", ".gif", ".jpg", ".pcx", ".psd"};
    static const char* const formats32[] = {".png", ".tga", ".tif"};
    static uint8_t rgba[W * H * 4], rgb[W * H * 3];
    char step[96], name[64];
    size_t i;
    FreshImage();
    ORV_GetRGBA32Layer(rgba, W * 4, 3);
    ORV_GetRGB24(rgb, W * 3);
    /* One loop runs over both lists: i from 0 to 6 picks a 24-bit format and 7 to 9 a 32-bit one,
       so i = 8 gives formats32[1] and picture32.tga. The two kinds are written with different
       resolutions, 300 and 150, which are read back at the end. */
    for (i = 0; i < sizeof formats24 / sizeof formats24[0] + sizeof formats32 / sizeof formats32[0]; ++i) {
        const int alpha = i >= sizeof formats24 / sizeof formats24[0];
        const char* format = alpha ? formats32[i - sizeof formats24 / sizeof formats24[0]] : formats24[i];
        snprintf(name, sizeof name, "picture%d%s", alpha ? 32 : 24, format);
        snprintf(step, sizeof step, "files.write%d%s", alpha ? 32 : 24, format);
        PrintValue(step,
                   alpha ? ORV_WriteToFileRGBA32(rgba, W, H, Path(name), format, 150)
                         : ORV_WriteToFileRGB24(rgb, W, H, Path(name), format, 300));
        snprintf(step, sizeof step, "files.bytes%d%s", alpha ? 32 : 24, format);
        PrintFile(step, name);
        snprintf(step, sizeof step, "files.read%d%s", alpha ? 32 : 24, format);
        /* The size is compared after a successful read and before the staged picture goes into
           layer 3, which is W x H. A failure prints a line too, so the outputs stay aligned. */
        if (ORV_ReadFromFile(Path(name)) && ORV_GetNewRGBAWidth() == W && ORV_GetNewRGBAHeight() == H) {
            ORV_SetLayer(3);
            ORV_SetInNewRGBA();
            PrintLayer(step, 3);
        } else {
            printf("%-48s unread\n", step);
        }
        snprintf(step, sizeof step, "files.dpi%d%s", alpha ? 32 : 24, format);
        PrintValue(step, ORV_GetDPIFromFile(Path(name)));
    }
    {
        static uint8_t read[W * H * 4];
        PrintValue("files.read_rgba32", ORV_ReadFromFileRGBA32(read, W, H, Path("picture32.png")));
        PrintHash("files.read_rgba32.pixels", read, sizeof read);
    }
    PrintValue("files.thumbnail", ORV_MakeThumbnail(Path("picture32.png"), Path("thumb.bmp")));
    PrintFile("files.thumbnail.bytes", "thumb.bmp");
    PrintValue("files.webpic", ORV_MakeWebPic(Path("picture24.bmp"), Path("web.jpg"), 40, 30));
    PrintFile("files.webpic.bytes", "web.jpg");
    ORV_SaveImageBrush(Path("brush.png"));
    PrintFile("files.image_brush", "brush.png");

    /* A movie of three frames, with the default compression (no dialog or setting here). */
    PrintValue("avi.create", ORV_CreateAVI(Path("movie.avi"), 40));
    for (i = 0; i < 3; ++i) {
        /* Each frame starts one row lower, so the three can differ. With H - 2 = 62 rows, the
           frame at i = 2 covers rows 2 to 63 and stops exactly at the end of rgb. The same
           frame.bmp is overwritten each time, after ORV_WriteAVI was given the one before. */
        ORV_WriteToFileRGB24(rgb + i * W * 3, W, H - 2, Path("frame.bmp"), ".bmp", 72);
        PrintValue("avi.frame", ORV_WriteAVI(Path("frame.bmp")));
    }
    PrintValue("avi.close", ORV_CloseAVI());
    PrintFile("avi.bytes", "movie.avi");

    PrintValue("pdf.reset", ORV_I2PDF_Reset());
    PrintValue("pdf.add", ORV_I2PDF_AddImage(Path("picture24.jpg")));
    PrintValue("pdf.add", ORV_I2PDF_AddImage(Path("picture32.png")));
    PrintValue("pdf.make", ORV_I2PDF_MakePDF(Path("document.pdf")));
    PrintFile("pdf.bytes", "document.pdf");
    /* No reset comes before the second document, so the slideshow's bytes also depend on what
       ORV_I2PDF_MakePDF left in the list. */
    PrintValue("pdf.add", ORV_I2PDF_AddImage(Path("picture24.bmp")));
    PrintValue("pdf.slideshow", ORV_I2PDF_MakePDFSlideshow(Path("slides.pdf")));
    PrintFile("pdf.slideshow.bytes", "slides.pdf");
}

/* Every effect of the catalogue once, with the same values, on a fresh picture. */
static void Effects(void) {
    char step[128];
    size_t e;
    for (e = 0; e < sizeof kEffectNames / sizeof kEffectNames[0]; ++e) {
        FreshImage();
        /* Each effect gets its own round: the buffers are allocated after ORV_IPLInit and before
           the effect, then freed before ORV_IPLExit. */
        ORV_IPLInit(0);
        ORV_IPLAllocSrcBuffer32();
        ORV_IPLAllocDstBuffer32();
        ORV_IPLImageProcess(0, kEffectNames[e], 0, 400, 300, 550, 250, 700, 150, 6, 3, 1, 0, 0, 0, 0, 0, 200, 100, 50,
                            NULL);
        snprintf(step, sizeof step, "effect.%s", kEffectNames[e]);
        PrintLayer(step, 2);
        ORV_IPLFreeSrcBuffer32();
        ORV_IPLFreeDstBuffer32();
        ORV_IPLExit();
    }
}

static void Processing(void) {
    static uint8_t rgba[W * H * 4];
    FreshImage();
    ORV_IPLInit(0);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    Pattern(rgba, 31, 1);
    ORV_IPLSetSrcBuffer32(rgba);
    ORV_IPLUpdateSrcBuffer32();
    PrintLayer("processing.updated", 2);
    ORV_IPLFreeSrcBuffer32();
    ORV_IPLFreeDstBuffer32();
    ORV_IPLExit();
    /* No tablet context: the stored pressure, ramping never. */
    PrintValue("tablet.pressure", ORV_ReadTabletPressure(0));
    PrintValue("tablet.reset", ORV_ResetTabletPressure());
    PrintValue("tablet.pressure_after_reset", ORV_ReadTabletPressure(3));
    /* thumb.bmp and web.jpg come from Files, so that must run first. The first rename makes
       thumb2.bmp, and the second asks for that name once it is taken. thumb2.bmp must not be there
       beforehand, one reason for the empty folder. */
    PrintValue("utility.rename", ORV_RenameFile(Path("thumb.bmp"), Path("thumb2.bmp")));
    PrintValue("utility.rename_taken", ORV_RenameFile(Path("web.jpg"), Path("thumb2.bmp")));
    ORV_LuaFilter(0);
    printf("%-48s %s\n", "error.text", ORV_GetLastError());
    ORV_DeleteImage();
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    g_folder = argv[1];
#if defined(_WIN32)
    /* Set before Files, whose first movie frame opens the dialog; without the hook the run would
       wait for a user. It covers this thread alone and lasts until the process ends. */
    g_dialogHook = SetWindowsHookExA(WH_CBT, AcceptDialogs, NULL, GetCurrentThreadId());
#endif
    /* The families share one engine and run in a fixed order, which is also the order of the
       lines. The exit code is 0 whatever the results are; judging them means comparing the output
       of the two builds. */
    Layers();
    Blending();
    Painting();
    Masks();
    Geometry();
    Drawing();
    Files();
    Effects();
    Processing();
    return 0;
}
