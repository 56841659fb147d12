/* File reading: a picture saved with ORV_WriteToFileRGBA32 read back into the staging picture
 * with ORV_ReadFromFile, placed into a layer, and compared; also its resolution, and a file
 * that is not a picture. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "demo.h"

/* Builds a picture of varied pixels, sends it through a PNG and then a TIFF, and returns how many
   checks failed. The PNG goes the long way: into the staging picture, from there into layer 1, and
   from the layer into a host buffer. The TIFF is decoded straight into that buffer. The staging
   picture from the PNG has to outlive both, because the last read check measures its width. */
#define W 40
#define H 30

int demo_files_read(void) {
    static uint8_t picture[W * H * 4], back[W * H * 4];
    char path[256], junk[256];
    const char* dir = getenv("TMPDIR");
    int failures = 0, i;
    FILE* f;
    printf("file reading: a %d x %d picture through PNG and TIFF files\n", W, H);
    for (i = 0; i < W * H; ++i) {
        /* Red peaks at 39 * 6 = 234 and green at 29 * 8 = 232, so both fit a byte; blue wraps,
           pixel 86 giving 258 - 256 = 2. */
        picture[4 * i] = (uint8_t)(i % W * 6);
        picture[4 * i + 1] = (uint8_t)(i / W * 8);
        picture[4 * i + 2] = (uint8_t)(i * 3);
        /* Alpha runs from 255 down to 192 and never reaches 0, so no pixel is fully transparent. */
        picture[4 * i + 3] = (uint8_t)(255 - i % 64);
    }
    ORV_CreateImage(NULL, W, H, 16, 0);
    ORV_CreateLayer(1, W, H);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayer(1);

    snprintf(path, sizeof path, "%s/orvcore_demo_read.png", dir ? dir : "/tmp");
    failures += demo_check(ORV_WriteToFileRGBA32(picture, W, H, path, ".png", 300) == 1, "saved a PNG at 300 dpi");
    failures += demo_check(ORV_ReadFromFile(path) == 1, "ORV_ReadFromFile read it into the staging picture");
    failures +=
        demo_check(ORV_GetNewRGBAWidth() == W && ORV_GetNewRGBAHeight() == H, "the staging picture has its size");
    failures += demo_check(ORV_SetInNewRGBA() == H, "placed into the current layer");
    ORV_GetRGBA32Layer(back, W * 4, 1);
    failures += demo_check(memcmp(back, picture, sizeof picture) == 0, "every pixel and alpha came back");
    failures += demo_check(ORV_GetDPIFromFile(path) == 300, "its resolution reads as 300 dpi");
    remove(path);

    snprintf(path, sizeof path, "%s/orvcore_demo_read.tif", dir ? dir : "/tmp");
    /* The buffer still holds the matching pixels from the PNG; without clearing it, the comparison
       would pass even if the TIFF read wrote nothing. */
    memset(back, 0, sizeof back);
    failures +=
        demo_check(ORV_WriteToFileRGBA32(picture, W, H, path, ".tif", 0) == 1 &&
                       ORV_ReadFromFileRGBA32(back, W, H, path) == 1 && memcmp(back, picture, sizeof picture) == 0,
                   "a TIFF read straight into a host buffer");
    failures +=
        demo_check(ORV_ReadFromFileRGBA32(back, W + 1, H, path) == 0, "refused for a buffer one pixel too wide");
    remove(path);

    snprintf(junk, sizeof junk, "%s/orvcore_demo_junk.png", dir ? dir : "/tmp");
    f = fopen(junk, "wb");
    if (f != NULL) {
        fputs("not a picture at all, whatever the name says", f);
        fclose(f);
    }
    /* A refused read must also leave the earlier staging picture in place, which is why its width
       is still expected to be 40. */
    failures +=
        demo_check(ORV_ReadFromFile(junk) == 0 && ORV_GetNewRGBAWidth() == W, "a text file named .png is refused");
    failures += demo_check(ORV_GetDPIFromFile(junk) == 72, "and reports 72 dpi");
    remove(junk);
    ORV_DeleteNewRGBA();
    ORV_DeleteImage();
    return failures;
}
