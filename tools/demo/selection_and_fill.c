/* Selections, a fill through them, a gradient and a line of text. */
#include <stdio.h>
#include <string.h>

#include "demo.h"

#define W 160
#define H 100

static int red_at(int x, int y) { return ORV_GetRed64(x, y) >> 8; }

int demo_selection_and_fill(void) {
    static uint8_t grey[W * H * 3];
    int failures = 0, x, y, inked = 0;
    printf("selections, fills, a gradient and text on a %d x %d image\n", W, H);

    ORV_CreateImage(NULL, W, H, 64, 0);
    ORV_CreateLayer(1, W, H);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayer(1);
    ORV_Clear(255, 255, 255, 255);

    /* A selection built in three steps: protect everything, add a rectangle and an ellipse,
     * take a band out of the rectangle. */
    ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);
    ORV_IPLMaskRectangle(10, 10, 69, 59, 0);
    ORV_IPLMaskEllipse(80, 10, 139, 59, 0);
    ORV_IPLMaskRectangle(10, 30, 69, 34, 100);
    ORV_SaveMask(grey, W * 3);
    failures +=
        demo_check(grey[(20 * W + 20) * 3] == 0 && grey[(32 * W + 20) * 3] == 255 && grey[(5 * W + 5) * 3] == 255,
                   "rectangle, ellipse and a band taken out form one mask");

    /* Fill the white sheet red: only the selection takes the colour. */
    ORV_IPLFloodFill(220, 30, 30, 0, 0, 10, "Flood");
    failures +=
        demo_check(red_at(20, 20) == 220 && ORV_GetGreen64(20, 20) >> 8 == 30, "the fill reaches the selection");
    failures += demo_check(ORV_GetGreen64(5, 5) >> 8 == 255 && ORV_GetGreen64(20, 32) >> 8 == 255,
                           "the fill stops at the mask");
    failures += demo_check(red_at(110, 35) == 220 && ORV_GetGreen64(81, 11) >> 8 == 255,
                           "the ellipse is filled, its box corner not");

    /* The magic wand picks the red areas back up as a selection. */
    ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);
    ORV_IPLMaskWand(20, 20, 5, 0, "Non-Contiguous");
    ORV_SaveMask(grey, W * 3);
    failures +=
        demo_check(grey[(20 * W + 20) * 3] == 0 && grey[(35 * W + 110) * 3] == 0 && grey[(5 * W + 5) * 3] == 255,
                   "the wand selects every red pixel");

    /* A gradient and a line of text over the whole sheet. */
    ORV_EnableMask(0);
    ORV_IPLGradient(255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 2, 0, 0, W - 1, 0, "Linear");
    failures +=
        demo_check(ORV_GetBlue64(0, 80) >> 8 == 255 && red_at(W - 1, 80) == 255, "a linear gradient from blue to red");
    ORV_IPLText(255, 255, 255, 8, 66, "orvcore draws text", "DejaVu Sans", 0, 0, 16);
    for (y = 66; y < 90; ++y)
        for (x = 8; x < W; ++x)
            if (ORV_GetGreen64(x, y) >> 8 > 200) ++inked;
    printf("  text covers %d pixels\n", inked);
    failures += demo_check(inked > 100, "a line of smooth text");

    ORV_DeleteImage();
    return failures;
}
