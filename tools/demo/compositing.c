/* Blend modes, merging and the view: a picture of several layers composited under different
 * modes, merged into a host plane, rendered into a 24-bit view buffer at three zooms and
 * saved as a PNG. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "demo.h"

#define W 64
#define H 32

/* Loads a layer from an RGBA32 picture made by a colour function of (x, y). */
static void load_layer(int layer, void (*colour)(int, int, uint8_t*)) {
    static uint8_t picture[W * H * 4];
    int x, y;
    for (y = 0; y < H; ++y)
        for (x = 0; x < W; ++x) colour(x, y, picture + (y * W + x) * 4);
    ORV_LoadRGBA32Layer(picture, W * 4, layer, W, H, 0);
}

static void sky(int x, int y, uint8_t* p) {
    p[0] = (uint8_t)(40 + x);
    p[1] = (uint8_t)(90 + y * 2);
    p[2] = 220;
    p[3] = 255;
}
static void sun(int x, int y, uint8_t* p) {
    const int dx = x - 20, dy = y - 12, inside = dx * dx + dy * dy < 81;
    p[0] = 255;
    p[1] = 200;
    p[2] = 40;
    p[3] = inside ? 255 : 0;
}
static void shade(int x, int y, uint8_t* p) {
    p[0] = p[1] = p[2] = (uint8_t)(x * 4);
    p[3] = (uint8_t)(y < H / 2 ? 255 : 128);
}
static void stripes(int x, int y, uint8_t* p) {
    (void)y;
    p[0] = p[1] = p[2] = (uint8_t)((x / 4) % 2 ? 255 : 0);
    p[3] = 255;
}

/* The B, G, R bytes of view pixel (k, r). */
static const uint8_t* at(const uint8_t* view, int rowStep, int k, int r) { return view + r * rowStep + k * 3; }

/* Saves the W x H view as a PNG (its B, G, R bytes turned to R, G, B) in a new temporary
 * folder; returns 1 when that failed. */
static int save_view(const uint8_t* view, int rowStep) {
    static uint8_t rgb[W * H * 3];
    char folder[] = "/tmp/orvcore_demo_XXXXXX", path[256];
    struct stat st;
    int x, y, ok;
    for (y = 0; y < H; ++y)
        for (x = 0; x < W; ++x) {
            const uint8_t* v = at(view, rowStep, x, y);
            uint8_t* p = rgb + (y * W + x) * 3;
            p[0] = v[2];
            p[1] = v[1];
            p[2] = v[0];
        }
    if (mkdtemp(folder) == NULL) return demo_check(0, "a temporary folder for the composite");
    snprintf(path, sizeof path, "%s/composite.png", folder);
    ok = ORV_WriteToFileRGB24(rgb, W, H, path, ".png", 72) == 1 && stat(path, &st) == 0 && st.st_size > 0;
    printf("  composite saved as %s\n", path);
    return demo_check(ok, "the composited view saved as a PNG");
}

int demo_compositing(void) {
    static uint8_t view[W * 4 * H * 4 * 3];
    static uint16_t flat[W * H * 4];
    const char* modes[] = {"Multiply", "Screen", "Overlay", "Soft Light", "Difference", "Alpha Shader"};
    int failures = 0, m, i;
    printf("blend modes, merging and the view on a %d x %d picture\n", W, H);

    ORV_CreateImage(NULL, W, H, 16, 0);
    for (i = 1; i <= 4; ++i) ORV_CreateLayer(i, W, H);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayerOptions(2, 1, 0, 100, "Normal");
    ORV_SetLayerOptions(3, 1, 0, 70, "Multiply");
    ORV_SetLayerOptions(4, 1, 0, 100, "Layer Mask");
    load_layer(1, sky);
    load_layer(2, sun);
    load_layer(3, shade);
    load_layer(4, stripes);       /* a mask over layer 3: shows it only on white stripes */
    ORV_SetLayerAlpha(1, 0xFFFF); /* an opaque background, as the view assumes */
    ORV_SetLayer(2);
    ORV_SetViewSize(W, H);

    /* Layer 3 under each mode: its merge into a copy of the background and the view agree. */
    for (m = 0; m < (int)(sizeof modes / sizeof modes[0]); ++m) {
        char what[80];
        int same = 1, x, y;
        ORV_SetLayerOptions(3, 1, 0, 70, modes[m]);
        ORV_SetLayerOptions(2, 0, 0, 100, "Normal"); /* hide the sun for the comparison */
        ORV_GetRGBA64Layer((uint8_t*)flat, W * 8, 1);
        ORV_MergeLayerInto(3, flat);
        ORV_MergeLayerInto(4, flat); /* the mask layer itself only truncates */
        ORV_Render(view, W * 3, 0, 0, W, H);
        for (y = 0; y < H; ++y)
            for (x = 0; x < W; ++x) {
                const uint8_t* v = at(view, W * 3, x, y);
                const uint16_t* f = flat + (y * W + x) * 4;
                same &= v[0] == f[2] >> 8 && v[1] == f[1] >> 8 && v[2] == f[0] >> 8;
            }
        snprintf(what, sizeof what, "\"%s\" through the layer mask: view = merge", modes[m]);
        failures += demo_check(same, what);
        ORV_SetLayerOptions(2, 1, 0, 100, "Normal");
    }

    /* The whole picture: the sun covers the sky at its centre. */
    ORV_SetLayerOptions(3, 1, 0, 70, "Multiply");
    ORV_Render(view, W * 3, 0, 0, W, H);
    {
        const uint8_t* sunPixel = at(view, W * 3, 17, 12); /* under a black stripe: layer 3 masked off */
        const uint8_t* skyPixel = at(view, W * 3, 60, 2);
        printf("  view bytes (B, G, R): sun %d %d %d, sky %d %d %d\n", sunPixel[0], sunPixel[1], sunPixel[2],
               skyPixel[0], skyPixel[1], skyPixel[2]);
        failures +=
            demo_check(sunPixel[2] == 254 && sunPixel[1] == 199 && sunPixel[0] == 40, "sun over the sky at 1:1");
    }
    failures += save_view(view, W * 3);

    /* Four times magnified with a grid, and halved. */
    ORV_SetViewSize(W * 4, H * 4);
    ORV_SetScale(4, 1);
    ORV_SetGrid(1);
    ORV_SetGridSpacing(16);
    ORV_Render(view, W * 4 * 3, 0, 0, W, H);
    failures += demo_check(
        memcmp(at(view, W * 12, 80, 48), at(view, W * 12, 83, 51), 3) == 0 && at(view, W * 12, 64, 5)[0] == 20,
        "4x: 4 x 4 blocks, grid lines 4 pixels wide");
    ORV_SetGrid(0);
    ORV_SetScale(1, 2);
    memset(view, 0xAB, sizeof view);
    ORV_Render(view, W * 3, 0, 0, W, H);
    failures += demo_check(at(view, W * 3, W / 2 - 1, 0)[0] != 0xAB && at(view, W * 3, W / 2, 0)[0] == 0xAB,
                           "1:2: every other pixel, half the width");

    /* Merge the sun into the background for good. */
    ORV_SetScale(1, 1);
    ORV_SetViewSize(W, H);
    ORV_MergeLayer(2, 1);
    ORV_DeleteLayer(2);
    printf("  background at the sun's centre after the merge: 0x%06X\n", (unsigned)ORV_GetColorAtLayer(20, 12, 1));
    {
        const int c = ORV_GetColorAtLayer(20, 12, 1);
        failures += demo_check(((c >> 16) & 0xFF) >= 250 && (c & 0xFF) <= 45, "sun merged into the background");
    }

    ORV_DeleteImage();
    return failures;
}
