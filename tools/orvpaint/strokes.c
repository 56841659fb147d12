/* The tools: strokes of dabs along the mouse's path, selections and the bucket.
 *
 * A stroke places a dab where the button goes down and then one every quarter of the dab's
 * size along the path, carrying the distance left over from one mouse position to the next,
 * so that the spacing does not depend on how often the mouse reports. The brush and the grit
 * brush paint into a paint layer, merged into the current layer when the stroke ends, so
 * that a stroke never darkens where it crosses itself; the other tools work on the layer. */
#include <math.h>
#include <stdio.h>

#include "orvpaint.h"

const char* const kToolNames[ToolCount] = {"brush",       "grit brush",     "smear",     "eraser",
                                           "image brush", "rectangle mask", "wand mask", "bucket"};

static const uint8_t kPalette[][3] = {{20, 20, 24},  {200, 40, 40},  {240, 150, 30}, {240, 220, 60},
                                      {60, 160, 70}, {40, 110, 210}, {130, 70, 180}, {255, 255, 255}};
enum { kPaletteSize = sizeof kPalette / sizeof *kPalette };

static const uint8_t* colour(const App* app) {
    return kPalette[(app->colour % kPaletteSize + kPaletteSize) % kPaletteSize];
}

static int paints_into_paint_layer(Tool t) { return t == ToolBrush || t == ToolGrit; }

/* Describes the tool to the engine: size first, then the tool, then its settings. */
void tool_apply(App* app) {
    const uint8_t* c = colour(app);
    const int grit = app->tool == ToolGrit ? 3 : 0;
    const int softness = app->tool == ToolBrush ? 160 : app->tool == ToolGrit ? 60 : app->tool == ToolSmear ? 120 : 100;
    const int blend = app->tool == ToolSmear ? 200 : app->tool == ToolImageBrush ? 256 : 0;
    ORV_SetSize(app->size);
    ORV_SetTool(1.0f, grit, 180, 200, softness, 0, 4, blend, 0, app->tool == ToolSmear, 0, 0, 0, "", "", 0);
    ORV_SetMixMode(app->mixMode, 255);
    ORV_SetAlpha(app->opacity);
    ORV_SetDensity(grit ? 160 : 256);
    ORV_SetColor(c[0], c[1], c[2]);
    if (app->tool == ToolImageBrush && !app->imageBrushMade) {
        ORV_FillImageBrush(c[0], c[1], c[2]);
        app->imageBrushMade = 1;
    }
}

static int pixel(double v) { return (int)floor(v + 0.5); }

static void dab(App* app, double x, double y) {
    int size = app->size;
    if (app->tablet) {
        const int packets = ORV_ReadTabletPackets();
        const int pressure = ORV_ReadTabletPressure(packets > 0 ? (uint32_t)(packets - 1) : 0u);
        size = app->size * pressure / 100;
        if (size < 1) size = 1;
    }
    ORV_SetScaleSize(size);
    if (app->tool == ToolEraser) ORV_SetEraseModeOn();
    const int ix = pixel(x), iy = pixel(y);
    ORV_DrawDabGrit(ix, iy);
    ORV_DecDrawingLength();
    const int half = size / 2 + 2;
    view_mark(app, (Rect){ix - half, iy - half, ix + half, iy + half});
}

static double spacing(const App* app) { return app->size / 4.0 > 1.0 ? app->size / 4.0 : 1.0; }

void stroke_begin(App* app, double x, double y) {
    tool_apply(app);
    if (app->tablet) ORV_ResetTabletPressure();
    if (paints_into_paint_layer(app->tool)) ORV_CreatePaintLayer(100, "Normal");
    if (app->tool == ToolSmear) ORV_CopyBlendBufferSurface(pixel(x), pixel(y), 0, 0);
    if (app->tool == ToolImageBrush) {
        ORV_CopyFromImageBrush(0);
        ORV_SetImageBrushMode(1);
    }
    app->stroking = 1;
    app->lastX = x;
    app->lastY = y;
    app->carried = 0;
    dab(app, x, y);
}

void stroke_move(App* app, double x, double y) {
    const double dx = x - app->lastX, dy = y - app->lastY, d = sqrt(dx * dx + dy * dy);
    const double step = spacing(app);
    double t = step - app->carried;
    if (d <= 0) return;
    for (; t <= d; t += step) dab(app, app->lastX + dx * t / d, app->lastY + dy * t / d);
    app->carried = d - (t - step);
    app->lastX = x;
    app->lastY = y;
}

void stroke_end(App* app) {
    if (!app->stroking) return;
    app->stroking = 0;
    /* Merged, the paint layer goes: the view composites a paint layer even when it is empty,
     * and the other tools' dabs must reach the layer. The merge lays the whole paint layer over
     * the layer, and a transparent pixel lowers what it covers by a 16-bit step, so all of the
     * view is drawn again. */
    if (paints_into_paint_layer(app->tool)) {
        ORV_MergePaintLayer(app->current);
        ORV_DeletePaintLayer();
        app->redrawAll = 1;
    }
    if (app->tool == ToolImageBrush) ORV_SetImageBrushMode(0);
    ORV_SaveUndoBuffer();
}

void select_begin(App* app, double x, double y) {
    app->selecting = 1;
    app->pressX = pixel(x);
    app->pressY = pixel(y);
}

/* The rectangle, the wand or the bucket, where the button came up. */
void select_end(App* app, double x, double y) {
    const int ix = pixel(x), iy = pixel(y);
    app->selecting = 0;
    if (app->tool == ToolFill) {
        const uint8_t* c = colour(app);
        ORV_IPLFloodFill(c[0], c[1], c[2], ix, iy, 20, "Flood");
        ORV_SaveUndoBuffer();
        snprintf(app->message, sizeof app->message, "filled at %d, %d", ix, iy);
    } else {
        /* Everything protected, then the shape selected. */
        ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF); /* 16-bit grey: white protects */
        if (app->tool == ToolRectangle)
            ORV_IPLMaskRectangle(app->pressX, app->pressY, ix, iy, 0);
        else
            ORV_IPLMaskWand(ix, iy, 30, 0, "Contiguous");
        ORV_EnableMask(1);
        app->maskOn = 1;
        snprintf(app->message, sizeof app->message, "mask from the %s",
                 app->tool == ToolRectangle ? "rectangle" : "wand");
    }
    app->redrawAll = 1;
}

/* The tool square under the pointer becomes the image brush. */
void pick_image_brush(App* app, double x, double y) {
    tool_apply(app);
    ORV_SetBlendStrength(256); /* the blend buffer takes up colour only while it has a strength */
    ORV_CopyBlendBufferSurface(pixel(x), pixel(y), 0, 0);
    ORV_CopyToImageBrush();
    app->imageBrushMade = 1;
    tool_apply(app);
    snprintf(app->message, sizeof app->message, "image brush picked up at %d, %d", pixel(x), pixel(y));
}

void palette_colour(const App* app, int* r, int* g, int* b) {
    const uint8_t* c = colour(app);
    *r = c[0], *g = c[1], *b = c[2];
}
