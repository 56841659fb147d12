/* Tablet: a pen stroke scripted in the test tablet library, read through the tablet calls
 * and painted with the pen's pressure setting each dab's size. The stroke presses harder
 * towards its middle, so the line swells there and stays thin at its ends. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "demo.h"

#define W 160
#define H 96
#define TOOL 24

/* The script: a hover packet before the stroke (dropped when the stroke starts), then the
 * stroke in two batches, its pressure rising from 60 to full and falling back. */
static const char kScript[] =
    "axis 0 1023\n"
    "packet 0 10 48 0\n"
    "event\n"
    "stroke 16 20 48 80 48 60 1023\n"
    "event\n"
    "stroke 16 84 48 140 48 1023 60\n";

/* Painted pixels of column x (red below half: the blue paint, not the white ground). */
static int painted_in_column(int x) {
    int y, n = 0;
    for (y = 0; y < H; ++y) n += ((ORV_GetColorAtSurface(x, y) >> 16) & 0xFF) < 128;
    return n;
}

int demo_tablet(void) {
    char dir[] = "/tmp/orv_demo_tablet_XXXXXX", script[64];
    int failures = 0, packets = 0, batch, i, dropped, first = -1, heaviest = 0, thin, thick;
    FILE* f;
    printf("tablet: a scripted pen stroke painted with pressure\n");
    if (mkdtemp(dir) == NULL) return demo_check(0, "a scratch folder for the tablet script");
    snprintf(script, sizeof script, "%s/stroke.txt", dir);
    f = fopen(script, "w");
    if (f == NULL) return demo_check(0, "the tablet script is written");
    fputs(kScript, f);
    fclose(f);
    setenv("ORV_TABLET_LIBRARY", ORV_DEMO_TEST_TABLET, 1);
    setenv("ORV_TEST_TABLET_SCRIPT", script, 1);

    ORV_CreateImage(NULL, W, H, 64, 0);
    ORV_CreateLayer(1, W, H);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayer(1);
    ORV_Clear(255, 255, 255, 255);
    ORV_SaveUndoBuffer();
    ORV_SetSize(TOOL);
    ORV_SetTool(1.0f, 0, 180, 200, 0, 0, 4, 0, 0, 0, 0, 0, 0, "", "", 0);
    ORV_SetAlpha(100);
    ORV_SetDensity(256);
    ORV_SetColor(20, 40, 160);

    failures += demo_check(ORV_InitTablet(NULL) != 0, "the tablet opens through the test library");
    ORV_SetTabletOrigin();
    dropped = ORV_ResetTabletPressure();
    failures += demo_check(dropped == 1, "the stroke's start drops the hover packet");
    /* One batch per input event, until the queue is empty. */
    while ((batch = ORV_ReadTabletPackets()) > 0) {
        for (i = 0; i < batch; ++i) {
            const int pressure = ORV_ReadTabletPressure((uint32_t)i);
            const int size = TOOL * pressure / 100;
            if (first < 0) first = pressure;
            if (pressure > heaviest) heaviest = pressure;
            ORV_SetScaleSize(size > 0 ? size : 1);
            ORV_DrawDabGrit(ORV_ReadTabletX((uint32_t)i), ORV_ReadTabletY((uint32_t)i));
            ORV_DecDrawingLength();
        }
        packets += batch;
    }
    ORV_SaveUndoBuffer();
    ORV_CloseTablet();
    remove(script);
    rmdir(dir);

    thin = painted_in_column(20);
    thick = painted_in_column(82);
    printf(
        "  %d packets, pressure %d%% at the start and %d%% at most; the line is %d px at its start,"
        " %d px in the middle\n",
        packets, first, heaviest, thin, thick);
    failures += demo_check(packets == 32, "the stroke's 32 packets arrive in two batches");
    failures += demo_check(first == 5 && heaviest == 100, "pressure reads in percent, 5 rising to 100");
    failures += demo_check(thin >= 1 && thick >= TOOL - 2 && thick > 4 * thin, "the line swells with the pressure");
    ORV_DeleteImage();
    return failures;
}
