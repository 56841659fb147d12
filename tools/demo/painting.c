/* Painting: a soft round brush, a gritty brush, an eraser, a smear that carries colour
 * through the blend buffer, an image brush, and a stroke built up in a paint layer. */
#include <stdio.h>
#include <string.h>

#include "demo.h"

#define W 160
#define H 96

/* The tool: a disc of `size` with the given softness and grit, full opacity. */
static void tool(int size, int softness, int gritSize, int blendStrength, int remix) {
    ORV_SetSize(size);
    ORV_SetTool(1.0f, gritSize, 180, 200, softness, 0, 4, blendStrength, 0, remix, 0, 0, 0, "", "", 0);
    ORV_SetAlpha(100);
    ORV_SetDensity(gritSize != 0 ? 160 : 256);
}

/* A straight stroke of dabs every `step` pixels, counting down the grit's drawing length. */
static void stroke(int x0, int y0, int x1, int y1, int step) {
    int i, n = (x1 - x0 > y1 - y0 ? x1 - x0 : y1 - y0) / step;
    for (i = 0; i <= n; ++i) {
        ORV_DrawDabGrit(x0 + (x1 - x0) * i / (n ? n : 1), y0 + (y1 - y0) * i / (n ? n : 1));
        ORV_DecDrawingLength();
    }
    ORV_SaveUndoBuffer();
}

static int red_at(int x, int y) { return (ORV_GetColorAtSurface(x, y) >> 16) & 0xFF; }
static int green_at(int x, int y) { return (ORV_GetColorAtSurface(x, y) >> 8) & 0xFF; }
static int blue_at(int x, int y) { return ORV_GetColorAtSurface(x, y) & 0xFF; }

int demo_painting(void) {
    int failures = 0, x, y, changed;
    printf("painting on a %d x %d image\n", W, H);

    ORV_SetRandomSeed(2024);
    ORV_CreateImage(NULL, W, H, 64, 0);
    ORV_CreateLayer(1, W, H);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetUndoLevels(20);
    ORV_SetUndoMB(64);
    ORV_SetLayer(1);
    ORV_Clear(255, 255, 255, 255);
    ORV_SaveUndoBuffer();

    /* A soft round brush: full red at the centre of the stroke, fading at its rim. */
    tool(24, 200, 0, 0, 0);
    ORV_SetColor(200, 30, 30);
    stroke(20, 20, 140, 20, 3);
    failures +=
        demo_check(red_at(80, 20) == 200 && green_at(80, 20) == 30, "soft round brush paints its colour at the centre");
    failures += demo_check(green_at(80, 30) > 30 && green_at(80, 30) < 255, "and fades towards the rim");

    /* A gritty brush: grains break the stroke, so only some pixels take the colour. */
    tool(20, 0, 3, 0, 0);
    ORV_SetColor(20, 40, 160);
    stroke(20, 50, 140, 50, 4);
    changed = 0;
    for (x = 30; x < 130; ++x) changed += blue_at(x, 50) == 160 && red_at(x, 50) == 20;
    printf("  gritty stroke: %d of 100 centre pixels took the colour\n", changed);
    failures += demo_check(changed > 10 && changed < 100, "gritty brush leaves gaps between its grains");

    /* An eraser: the same round tool with erase mode on each dab. */
    tool(16, 0, 0, 0, 0);
    for (x = 60; x <= 100; x += 3) {
        ORV_SetEraseModeOn();
        ORV_DrawDabGrit(x, 20);
    }
    ORV_SaveUndoBuffer();
    failures +=
        demo_check(ORV_GetAlpha64(80, 20) == 0 && ORV_GetColorAtSurface(80, 20) == -1, "eraser clears the alpha");

    /* A smear: pick up the blue under the tool and drag it to the right over the white,
     * the carried colour taking up the canvas as it goes. */
    tool(12, 0, 0, 200, 1);
    ORV_CopyBlendBufferSurface(40, 50, 0, 0);
    for (x = 40; x <= 150; x += 2) ORV_DrawDabGrit(x, 75);
    ORV_SaveUndoBuffer();
    failures += demo_check(blue_at(50, 75) > red_at(50, 75) + 40, "smear carries the picked-up blue along");
    failures += demo_check(blue_at(145, 75) - red_at(145, 75) < blue_at(50, 75) - red_at(50, 75),
                           "and the carried colour fades into the canvas");

    /* An image brush: a green picture painted through the blend buffer in image brush mode. */
    ORV_CreateLayer(2, W, H);
    ORV_SetLayerOptions(2, 1, 0, 100, "Normal");
    ORV_SetLayer(2);
    tool(16, 0, 0, 256, 0);
    ORV_FillImageBrush(0, 180, 60);
    ORV_CopyFromImageBrush(0);
    ORV_SetImageBrushMode(1);
    for (x = 20; x <= 60; x += 8) ORV_DrawDabGrit(x, 88);
    ORV_SetImageBrushMode(0);
    ORV_SaveUndoBuffer();
    failures += demo_check(green_at(40, 88) == 180 && red_at(40, 88) == 0, "image brush paints its picture on layer 2");

    /* A paint layer: a stroke built up at half opacity and merged into layer 2. */
    tool(10, 60, 0, 0, 0);
    ORV_SetColor(250, 200, 0);
    ORV_CreatePaintLayer(50, "Normal");
    for (y = 30; y <= 60; y += 2) ORV_DrawDabGrit(150, y);
    failures += demo_check(ORV_GetAlpha64(150, 45) == 0, "paint layer holds the stroke apart from layer 2");
    ORV_BlurPaintLayerAlpha();
    ORV_MergePaintLayer(2);
    ORV_DeletePaintLayer();
    ORV_SaveUndoBuffer();
    failures += demo_check(ORV_GetAlpha64(150, 45) > 0 && ORV_GetAlpha64(150, 45) < 0xFF00, "merged at half opacity");

    /* Undo the merge and the image brush; layer 2 is empty again. */
    ORV_Undo();
    ORV_Undo();
    failures += demo_check(ORV_GetAlpha64(40, 88) == 0, "undo takes both strokes back");

    ORV_DeleteImage();
    return failures;
}
