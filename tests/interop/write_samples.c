/* Writes one file per format and variant through the public writers into the folder given
 * as the only argument, for check_written_files.py to open with independent decoders. The
 * pictures are the ones that script rebuilds: keep the two in step. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <orvcore.h>

enum { kWidth = 37, kHeight = 23, kDpi = 300 };

/* A smooth picture (so that JPEG stays close) with an alpha ramp that reaches 0 and 255. */
static void Smooth(uint8_t* p, int channels) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x, p += channels) {
            p[0] = (uint8_t)(x * 255 / (kWidth - 1));
            p[1] = (uint8_t)(y * 255 / (kHeight - 1));
            p[2] = (uint8_t)(255 - (x + y) * 255 / (kWidth + kHeight - 2));
            if (channels == 4) p[3] = (uint8_t)((x * 7 + y * 11) * 255 / (36 * 7 + 22 * 11));
        }
}

/* Blocks of 40 colours: few enough for a GIF to keep them exactly. */
static void Blocks(uint8_t* p) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x, p += 3) {
            p[0] = (uint8_t)((x / 5) * 36);
            p[1] = (uint8_t)((y / 5) * 60);
            p[2] = (uint8_t)(((x / 5) + (y / 5)) * 20);
        }
}

static int Write(const char* folder, const char* name, const char* extension, const uint8_t* pixels, int channels) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", folder, name);
    const int32_t written = channels == 4 ? ORV_WriteToFileRGBA32(pixels, kWidth, kHeight, path, extension, kDpi)
                                          : ORV_WriteToFileRGB24(pixels, kWidth, kHeight, path, extension, kDpi);
    if (written == 0) fprintf(stderr, "write_samples: %s was not written\n", name);
    return written == 0;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: write_samples FOLDER\n");
        return 2;
    }
    static uint8_t rgb[kWidth * kHeight * 3], rgba[kWidth * kHeight * 4], blocks[kWidth * kHeight * 3];
    Smooth(rgb, 3);
    Smooth(rgba, 4);
    Blocks(blocks);
    int failures = 0;
    static const char* const rgbExtensions[] = {".bmp", ".png", ".JPG", ".pcx", ".psd", ".emf", ".wmf", ".gif"};
    for (size_t i = 0; i < sizeof rgbExtensions / sizeof *rgbExtensions; ++i) {
        char name[32];
        snprintf(name, sizeof name, "rgb24%s", rgbExtensions[i]);
        failures += Write(argv[1], name, rgbExtensions[i], rgb, 3);
    }
    failures += Write(argv[1], "blocks.gif", ".gif", blocks, 3);
    static const char* const rgbaExtensions[] = {".png", ".tga", ".tif"};
    for (size_t i = 0; i < sizeof rgbaExtensions / sizeof *rgbaExtensions; ++i) {
        char name[32];
        snprintf(name, sizeof name, "rgba32%s", rgbaExtensions[i]);
        failures += Write(argv[1], name, rgbaExtensions[i], rgba, 4);
    }
    return failures == 0 ? 0 : 1;
}
