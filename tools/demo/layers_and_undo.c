/* Image, layers, loads, reads, undo and redo. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "demo.h"

/* Takes a two-layer image through a plain load, a masked load, undo, redo and a compressed copy,
   checking pixels or alpha along the way. The steps depend on each other: the sheet, the ramp and
   the masked load are each followed by ORV_SaveUndoBuffer, which gives the undo calls their steps.
   The two host arrays are reused throughout, so their contents change meaning from one block to
   the next. */
#define W 64
#define H 48

int demo_layers_and_undo(void) {
    static uint8_t picture[W * H * 4], back[W * H * 4];
    int failures = 0, x, y;
    printf("layers, transfers and undo on a %d x %d image\n", W, H);

    ORV_SetRandomSeed(7);
    ORV_CreateImage(NULL, W, H, 64, 0);
    ORV_CreateLayer(1, W, H);
    ORV_CreateLayer(2, W, H);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayerOptions(2, 1, 0, 80, "Multiply");
    ORV_SetUndoLevels(20);
    ORV_SetUndoMB(64);
    failures += demo_check(ORV_GetLayerCount() == 2, "two layers created");

    /* The background: a white sheet. */
    ORV_SetLayer(1);
    ORV_Clear(255, 255, 255, 255);
    ORV_SaveUndoBuffer();

    /* Layer 2: a colour ramp loaded from an RGBA32 picture. */
    for (y = 0; y < H; ++y)
        for (x = 0; x < W; ++x) {
            uint8_t* p = picture + (y * W + x) * 4;
            p[0] = (uint8_t)(x * 4);
            p[1] = (uint8_t)(y * 5);
            p[2] = 128;
            /* Full alpha of 255 reads back as 0xFF00 through ORV_GetAlpha64, the value the later
               checks expect of untouched pixels. */
            p[3] = 255;
        }
    ORV_SetLayer(2);
    ORV_LoadRGBA32(picture, W * 4, 0);
    ORV_SaveUndoBuffer();
    ORV_GetRGBA32(back, W * 4);
    failures += demo_check(memcmp(back, picture, sizeof picture) == 0, "RGBA32 picture loads and reads back exactly");
    printf("  colour at (10, 10): 0x%06X\n", (unsigned)ORV_GetColorAtSurface(10, 10));

    /* A masked load: only the left half of the mask is open. */
    {
        static uint8_t grey[W * H * 3];
        for (y = 0; y < H; ++y)
            for (x = 0; x < W; ++x) memset(grey + (y * W + x) * 3, x < W / 2 ? 0 : 255, 3);
        /* Black is open and white protects: columns 0 to 31 hold 0 and columns 32 to 63 hold 255. */
        ORV_LoadMask(grey, W * 3, W, H);
        /* The picture loaded through the mask is all zero, so alpha drops to 0 wherever it lands:
           at (5, 5), but not at (59, 5). */
        memset(picture, 0, sizeof picture);
        ORV_LoadRGBA32(picture, W * 4, 1);
        ORV_SaveUndoBuffer();
        failures += demo_check(ORV_GetAlpha64(5, 5) == 0 && ORV_GetAlpha64(W - 5, 5) == 0xFF00,
                               "masked load changes only the selected half");
    }

    /* Undo twice, redo once. */
    ORV_Undo();
    failures += demo_check(ORV_GetAlpha64(5, 5) == 0xFF00, "undo restores the masked half");
    ORV_Redo();
    failures += demo_check(ORV_GetAlpha64(5, 5) == 0, "redo applies it again");
    /* This second undo brings the whole ramp back, so the compression below works on the full
       layer 2 and not on a half-cleared one. */
    ORV_Undo();
    printf("  undo memory in use: %d MB of %d MB\n", ORV_GetCurrentUndoMemory(), ORV_GetTotalUndoMemory());

    /* A layer saved compressed and loaded back into another slot. */
    {
        /* 64 * 48 * 4 = 12288 bytes of pixels plus 1024 spare make 13312, leaving room for packed
           data that comes out larger than the raw layer. */
        int capacity = W * H * 4 + 1024, n;
        uint8_t* packed = malloc((size_t)capacity);
        n = ORV_GetRGBA32LayerCompressed(packed, 0, capacity, 2);
        ORV_CreateLayer(3, W, H);
        /* The loader gets n, the packed length, and not the capacity of the buffer. */
        ORV_LoadRGBA32LayerCompressed(packed, 0, n, 3);
        ORV_GetRGBA32Layer(picture, W * 4, 3);
        ORV_GetRGBA32Layer(back, W * 4, 2);
        printf("  layer 2 compressed to %d of %d bytes\n", n, W * H * 4);
        failures += demo_check(n > 0 && memcmp(picture, back, sizeof back) == 0, "compressed layer loads back exactly");
        free(packed);
    }

    ORV_DeleteImage();
    failures += demo_check(ORV_GetLayerCount() == 0, "image deleted, no layer left");
    return failures;
}
