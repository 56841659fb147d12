/* Geometry: resize with a named filter, a quarter turn, mirrors and a pan. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "demo.h"

#define W 64
#define H 48

int demo_geometry(void) {
    static uint8_t picture[W * H * 4], small[(W / 2) * (H / 2) * 4], turned[(W / 2) * (H / 2) * 4], back[W * H * 4];
    int failures = 0, x, y, flat = 1;
    const int w = W / 2, h = H / 2;
    printf("geometry on a %d x %d image\n", W, H);

    ORV_IPLInit(0);
    ORV_CreateImage(NULL, W, H, 64, 0);
    ORV_CreateLayer(1, W, H);
    ORV_CreateLayer(2, W, H);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayerOptions(2, 1, 0, 100, "Normal");
    ORV_SetLayer(1);
    ORV_Clear(40, 90, 200, 255);
    for (y = 0; y < H; ++y)
        for (x = 0; x < W; ++x) {
            uint8_t* p = picture + (y * W + x) * 4;
            p[0] = (uint8_t)(x * 4);
            p[1] = (uint8_t)(y * 5);
            p[2] = (uint8_t)((x ^ y) * 3);
            p[3] = 255;
        }
    ORV_SetLayer(2);
    ORV_LoadRGBA32(picture, W * 4, 0);

    /* Halve every layer with Lanczos3, then tell the engine the new size. */
    ORV_IPLResize(w, h, "Lanczos3");
    ORV_NewSize(NULL, w, h, 64, 0);
    ORV_GetRGBA32Layer(small, w * 4, 1);
    for (x = 0; x < w * h; ++x)
        if (memcmp(small + x * 4, "\x28\x5a\xc8\xff", 4) != 0) flat = 0;
    failures += demo_check(flat, "resized flat layer keeps its colour exactly");
    ORV_GetRGBA32Layer(small, w * 4, 2);
    printf("  layer 2 pixel (10, 5) after the resize: %d %d %d\n", small[(5 * w + 10) * 4], small[(5 * w + 10) * 4 + 1],
           small[(5 * w + 10) * 4 + 2]);
    failures += demo_check(abs(small[(5 * w + 10) * 4] - 82) <= 2, "gradient resampled to the expected value");

    /* A quarter turn to the left: the top-right corner becomes the top-left one. */
    ORV_IPLRotateLeft();
    ORV_NewSize(NULL, h, w, 64, 0);
    ORV_GetRGBA32Layer(turned, h * 4, 2);
    failures += demo_check(memcmp(turned, small + (w - 1) * 4, 4) == 0, "quarter turn moves the corner pixel exactly");

    /* Two mirrors of each kind give the picture back. */
    ORV_IPLFlipHorizontal();
    ORV_IPLFlipVertical();
    ORV_IPLFlipHorizontal();
    ORV_IPLFlipVertical();
    ORV_GetRGBA32Layer(back, h * 4, 2);
    failures += demo_check(memcmp(back, turned, (size_t)w * h * 4) == 0, "mirrors twice over restore the layer");

    /* A pan by (3, 2) with a transparent fill, from the processing source buffer. */
    ORV_SetLayer(2);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    ORV_IPLPan(3, 2, 0, 0, 0, 0, 0);
    ORV_GetRGBA32Layer(back, h * 4, 2);
    failures += demo_check(memcmp(back + (2 * h + 3) * 4, turned, 4) == 0 && back[3] == 0,
                           "pan moves the layer and fills the gap");
    ORV_IPLFreeSrcBuffer32();
    ORV_IPLFreeDstBuffer32();

    ORV_DeleteImage();
    ORV_IPLExit();
    return failures;
}
