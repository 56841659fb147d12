/* Clipboard and screen: under an Xvfb display of its own, a layer is copied to the clipboard,
 * pasted by another program (xclip, when installed) and by the engine itself, a rectangle is
 * copied, and the screen is captured. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "demo.h"
#include "support/xvfb_server.h"

/* The picture is synthetic, so each paste can be compared byte for byte with the array it came
   from. Layer 1 is the source, layer 2 takes the picture read from xclip's file and layer 3 takes
   the engine's own shifted paste. The display has to be up before the first copy and is stopped
   only for the last check. Failed checks add up into the return value. */
#define W 64
#define H 48

/* 1 when the layer holds the picture moved by (-dx, -dy) where it reaches, and is still
 * transparent (as a new layer starts) beyond. */
static int pasted_at(const uint8_t* layer, const uint8_t* source, int dx, int dy) {
    int x, y;
    for (y = 0; y < H; ++y)
        for (x = 0; x < W; ++x) {
            const uint8_t* got = layer + (y * W + x) * 4;
            /* With dx = 10 and dy = 5 the picture reaches x < 54 and y < 43, and layer pixel (0,
               0) must equal source pixel (10, 5). Beyond that only the alpha is tested. */
            const int inside = x + dx < W && y + dy < H;
            if (inside ? memcmp(got, source + ((y + dy) * W + x + dx) * 4, 4) != 0 : got[3] != 0) return 0;
        }
    return 1;
}

int demo_clipboard(void) {
    static uint8_t picture[W * H * 4], back[W * H * 4];
    char path[256], command[512];
    const char* dir = getenv("TMPDIR");
    orv_xvfb display;
    int failures = 0, i;
    printf("clipboard and screen: a %d x %d layer through the desktop clipboard\n", W, H);
    if (!orv_xvfb_available() || !orv_xvfb_start(&display, "320x240x24")) {
        printf("  no Xvfb to start: scripts/install-deps installs it\n");
        return 1;
    }
    for (i = 0; i < W * H; ++i) {
        /* Red is the column times 4 (at most 252) and green the row times 5 (at most 235), so no
           two pixels are alike and any shift shows. Blue simply wraps at 256. */
        picture[4 * i] = (uint8_t)(i % W * 4);
        picture[4 * i + 1] = (uint8_t)(i / W * 5);
        picture[4 * i + 2] = (uint8_t)(i * 7);
        picture[4 * i + 3] = 255;
    }
    ORV_CreateImage(NULL, W, H, 16, 0);
    for (i = 1; i <= 3; ++i) {
        ORV_CreateLayer(i, W, H);
        ORV_SetLayerOptions(i, 1, 0, 100, "Normal");
    }
    ORV_SetLayer(1);
    ORV_LoadRGBA32(picture, W * 4, 0);
    ORV_ToClipboard();
    printf("  copied the layer; it stays on offer after the call\n");

    snprintf(path, sizeof path, "%s/orvcore_demo_clipboard.png", dir ? dir : "/tmp");
    snprintf(command, sizeof command, "xclip -o -selection clipboard -t image/png > '%s' 2>/dev/null", path);
    if (system("command -v xclip >/dev/null 2>&1") == 0) {
        /* The && order matters: the file is read only after xclip succeeded, and the width is
           asked only after a successful read. */
        failures += demo_check(system(command) == 0 && ORV_ReadFromFile(path) == 1 && ORV_GetNewRGBAWidth() == W,
                               "xclip pasted it as image/png");
        ORV_SetLayer(2);
        ORV_SetInNewRGBA();
        ORV_GetRGBA32Layer(back, W * 4, 2);
        failures += demo_check(memcmp(back, picture, sizeof picture) == 0, "and its every pixel is the layer's");
        remove(path);
    } else {
        printf("  (xclip is not installed: another program's paste left out)\n");
    }

    ORV_SetLayer(3);
    /* A negative offset moves the picture up and left, so the check below takes it as positive 10
       and 5. */
    failures += demo_check(ORV_FromClipboardInto(-10, -5) == 1, "pasted into layer 3 at (-10, -5)");
    ORV_GetRGBA32Layer(back, W * 4, 3);
    failures += demo_check(pasted_at(back, picture, 10, 5), "its top and left edges fell outside, the rest landed");

    ORV_SetLayer(1);
    /* The corners are (40, 24) and (8, 8), hence 40 - 8 = 32 wide and 24 - 8 = 16 high. */
    ORV_ToClipboardRect(40, 24, 8, 8);
    failures += demo_check(ORV_FromClipboard() == 1 && ORV_GetNewRGBAWidth() == 32 && ORV_GetNewRGBAHeight() == 16,
                           "a rectangle given right-to-left pastes as 32 x 16");
    failures += demo_check(ORV_ScreenCapture() == 1 && ORV_GetNewRGBAWidth() == 320 && ORV_GetNewRGBAHeight() == 240,
                           "the 320 x 240 screen captured");

    orv_xvfb_stop(&display);
    /* Runs after the stop on purpose: both calls must now return 0. */
    failures += demo_check(ORV_FromClipboard() == 0 && ORV_ScreenCapture() == 0, "with the display gone, nothing");
    ORV_DeleteImage();
    return failures;
}
