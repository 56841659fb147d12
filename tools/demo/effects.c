/* Effects: every kit filter and adjustment of the effect catalogue, a generated background, a
 * distortion, a script-file texture and "Charcoal", on a picture of real size, each from the
 * same source, saved as PNGs into a fresh temporary folder; then a picture of what each shipped
 * effect script draws. */
#define _POSIX_C_SOURCE 200809L
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "demo.h"

/* Runs a table of effects one after another on a synthetic picture, then draws the script files
   through the same engine calls. Each pass loads or creates its layer, allocates the source and
   destination buffers, processes, frees them, reads the pixels back and writes a PNG. The engine's
   current image is shared state, so the effects' image is deleted before the scripts create
   theirs. W and H also set the size of the static pixel buffers, which limits how large a script
   can be drawn. */
#define W 1600
#define H 1200

/* Where the build put the shipped scripts (data/scripts). */
#ifndef ORV_DEMO_SCRIPT_DIR
#  define ORV_DEMO_SCRIPT_DIR "."
#endif

/* One row of the table, handed to ORV_IPLImageProcess field by field in this order. */
struct Effect {
    const char* name;
    /* Rows list only the sliders they need and the rest become 0: {400, 250} means 40.0, 25.0 and
       four zeros. */
    int32_t p[6]; /* slider values in tenths */
    int32_t n10, n11, f12, f13;
};

/* A menu of the host: each effect with the values its dialog might show. */
static const struct Effect effects[] = {
    {"Oil Paint", {400, 250}, 0, 0, 0, 0},
    {"Stipple", {800}, 6, 7, 0, 0},
    {"Blur", {60}, 0, 0, 0, 0},
    {"Blur More", {250, 1000}, 0, 0, 0, 0},
    {"Gaussian Blur", {30}, 0, 0, 0, 0},
    {"Motion Blur", {625, 800, 1000}, 0, 0, 0, 0},
    {"Radial Blur", {600, 1000}, 0, 0, 0, 0},
    {"Zoom Blur", {800, 1000}, 0, 0, 0, 0},
    {"Brightness and Contrast", {600, 700}, 0, 0, 0, 0},
    {"Brightness Histogram Equalize", {0, 1000}, 0, 0, 0, 0},
    {"Brightness Histogram Stretch", {20, 20}, 0, 0, 0, 0},
    {"Brightness Histogram Stretch HSL", {20, 20}, 0, 0, 0, 0},
    {"Gamma", {750}, 0, 0, 0, 0},
    {"Histogram Equalize", {0, 1000}, 0, 0, 0, 0},
    {"Histogram Stretch", {20, 20}, 0, 0, 0, 0},
    {"Duotone", {1000, 500, 200}, 0, 0, 0, 0},
    {"Grayscale", {0}, 0, 0, 0, 0},
    {"Negative", {0}, 0, 0, 0, 0},
    {"Posterize", {0}, 0, 0, 0, 0},
    {"Solarize", {0}, 0, 0, 0, 0},
    {"Threshold", {400, 1000}, 0, 0, 0, 0},
    {"Tint", {650}, 0, 0, 0, 0},
    {"Watercolor Tint", {800}, 0, 0, 1, 1},
    {"Despeckle", {0}, 0, 0, 0, 0},
    {"Dust and Scratches", {30, 600, 1000}, 0, 0, 0, 0},
    {"Add Gaussian Noise", {50}, 0, 0, 0, 0},
    {"Add Negative Exponential Noise", {30}, 0, 0, 0, 0},
    {"Add Rayleigh Noise", {30}, 0, 0, 1, 0},
    {"Add Uniform Noise", {50}, 0, 0, 0, 0},
    {"Halftone", {160}, 0, 0, 0, 0},
    {"Mosaic", {240}, 0, 0, 0, 0},
    {"Color Noise", {600}, 0, 0, 0, 0},
    {"Hugo Noise", {500, 500, 400}, 0, 0, 0, 0},
    {"Perlin Noise", {400}, 0, 0, 0, 0},
    {"Sharpen", {1000}, 0, 0, 0, 0},
    {"Sharpen More", {200, 600}, 0, 0, 0, 0},
    {"Unsharp Mask", {600, 1000, 0, 200}, 0, 0, 0, 0},
    {"Bevel", {400, 1000, 800, 600, 400, 200}, 0, 0, 0, 0},
    {"Crackle", {600}, 40, 0, 3, 0},
    {"Drop Shadow", {300, 300, 200}, 0, 0, 0, 0},
    {"Emboss", {300, 400, 600}, 0, 0, 0, 0},
    {"Fingerprint", {150, 300}, 0, 0, 0, 0},
    {"Gausy", {700, 300, 300}, 6, 0, 0, 0},
    {"Scribble", {250}, 40, 0, 9, 0},
    {"Edge2", {300, 500, 400}, 0, 0, 0, 0},
    {"Arithmetic Mean", {150}, 0, 0, 0, 0},
    {"Geometric Mean", {150}, 0, 0, 0, 0},
    {"Harmonic Mean", {150}, 0, 0, 0, 0},
    {"Maximum2", {150}, 0, 0, 0, 0},
    {"Minimum2", {150}, 0, 0, 0, 0},
    {"Midpoint", {150}, 0, 0, 0, 0},
    {"Median", {150}, 0, 0, 0, 0},
    {"Deinterlace", {0}, 0, 0, 0, 0},
    /* A generated background, a distortion, a texture from a script file and "Charcoal";
     * the shipped scripts' own pictures follow at their size. */
    {"Plasma", {600}, 0, 0, 1, 0},
    {"Twirl", {650, 800, 800}, 0, 0, 1, 0},
    {"Texturize Emboss Surface", {250, 400, 600}, 0, 0, 0, 0},
    {"Charcoal", {600, 700, 100}, 0, 0, 0, 0},
};

/* A photograph-like picture: a sky gradient, hills, round objects with soft shading, fine
 * texture and an alpha that fades at the top-right corner. */
static void MakePicture(uint8_t* rgba) {
    /* The fixed seed gives the same picture on every run. Unsigned arithmetic wraps, which the
       generator below relies on. */
    unsigned noise = 2024u;
    int x, y;
    for (y = 0; y < H; ++y)
        for (x = 0; x < W; ++x) {
            uint8_t* p = rgba + ((size_t)y * W + x) * 4;
            /* A triangle wave 400 pixels long: the edge is at y = 720 for x = 0, 760 for x = 100,
               800 for x = 200 and 760 again for x = 300. As y grows downwards, 720 is a hilltop. */
            const double hill = H * 0.6 + 80.0 * ((x % 400) < 200 ? (x % 200) / 200.0 : 1.0 - (x % 200) / 200.0);
            /* Squared distances from the centres of two discs, (480, 540) and (1152, 840),
               compared below with squared radii so that no root is needed. */
            const double dx = x - W * 0.3, dy = y - H * 0.45, d = dx * dx + dy * dy;
            const double ex = x - W * 0.72, ey = y - H * 0.7, e = ex * ex + ey * ey;
            double r, g, b;
            noise = noise * 1664525u + 1013904223u;
            /* The discs are tested first, so they lie in front of hill and sky. The shade falls
               from 1 at the centre to 0.4 at the rim here, and to 0.3 for the second disc. */
            if (d < 180.0 * 180.0) {
                const double shade = 1.0 - d / (180.0 * 180.0) * 0.6;
                r = 230 * shade, g = 120 * shade, b = 40 * shade;
            } else if (e < 120.0 * 120.0) {
                const double shade = 1.0 - e / (120.0 * 120.0) * 0.7;
                r = 60 * shade, g = 90 * shade, b = 210 * shade;
            } else if (y > hill) {
                r = 40 + (y - hill) * 0.1, g = 140 - (y - hill) * 0.12, b = 50;
            } else {
                r = 120 + y * 0.1, g = 170 + y * 0.05, b = 240;
            }
            /* The top bits of the noise add 0..15 to red and 0..7 to green and blue. The base
               colours leave room for it, so the casts never wrap: the sky's blue reaches 240 + 7 =
               247. */
            p[0] = (uint8_t)(r + (noise >> 28));
            p[1] = (uint8_t)(g + (noise >> 29));
            p[2] = (uint8_t)(b + (noise >> 29));
            /* Integer steps from left to right: at (1400, 150), 200 * 255 / 400 = 127, then 127 *
               150 / 300 = 63, so alpha is 192. At the corner (1599, 0) it is 1. */
            p[3] = (uint8_t)(x > W * 3 / 4 && y < H / 4 ? 255 - (x - W * 3 / 4) * 255 / (W / 4) * (H / 4 - y) / (H / 4)
                                                        : 255);
        }
}

/* The width and height a script file's header gives (bytes 16..23, little-endian); 0 when the
 * file cannot be read. */
static int ScriptSize(const char* path, int32_t* w, int32_t* h) {
    unsigned char header[24];
    FILE* f = fopen(path, "rb");
    size_t got = 0;
    if (f == NULL) return 0;
    got = fread(header, 1, sizeof header, f);
    fclose(f);
    /* A file shorter than 24 bytes is turned down before w and h are written. Otherwise bytes 64,
       1, 0, 0 make 64 + 256 = 320. */
    if (got != sizeof header) return 0;
    *w = (int32_t)((uint32_t)header[16] | (uint32_t)header[17] << 8 | (uint32_t)header[18] << 16 |
                   (uint32_t)header[19] << 24);
    *h = (int32_t)((uint32_t)header[20] | (uint32_t)header[21] << 8 | (uint32_t)header[22] << 16 |
                   (uint32_t)header[23] << 24);
    /* Sizes outside 1..10000 also return 0, though w and h are already set by then, so callers
       must go by the result. */
    return *w > 0 && *h > 0 && *w <= 10000 && *h <= 10000;
}

/* What each shipped script draws: "Backgrounds" at 100 % on an image of the script's own size
 * lays its picture once, opaque. Counts the script files found and those drawn. */
static void DrawShippedScripts(const char* folder, int* found, int* drawn) {
    /* Static because 1600 * 1200 * 4 bytes is 7,680,000, too much for a usual stack. Each script
       reuses it. */
    static uint8_t pixels[(size_t)W * H * 4];
    char path[512], out[600];
    struct dirent* entry;
    DIR* dir = opendir(ORV_DEMO_SCRIPT_DIR);
    *found = *drawn = 0;
    /* Both counts are already 0 here, which the caller's found > 0 check turns into a failure. */
    if (dir == NULL) return;
    while ((entry = readdir(dir)) != NULL) {
        const size_t n = strlen(entry->d_name);
        int32_t w = 0, h = 0;
        /* At least five characters means a name before the extension, and it keeps n - 4 from
           wrapping below zero. */
        if (n < 5 || strcmp(entry->d_name + n - 4, ".isf") != 0) continue;
        ++*found;
        snprintf(path, sizeof path, "%s/%s", ORV_DEMO_SCRIPT_DIR, entry->d_name);
        /* The limit is the pixel count, not each side: 1900 x 1000 fits the buffer although it is
           wider than W. A script skipped here stays in found but not in drawn, so the caller's
           comparison fails. */
        if (!ScriptSize(path, &w, &h) || (size_t)w * (size_t)h > (size_t)W * H) continue;
        ORV_CreateImage(NULL, w, h, 16, 0);
        ORV_CreateLayer(1, w, h);
        ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
        ORV_SetLayer(1);
        ORV_Clear(255, 255, 255, 0);
        ORV_IPLAllocSrcBuffer32();
        ORV_IPLAllocDstBuffer32();
        /* The slider value 1000 is in tenths, so 100.0, and the script's path goes in as the last
           argument. */
        ORV_IPLImageProcess(0, "Backgrounds Other", 0, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, path);
        ORV_IPLFreeSrcBuffer32();
        ORV_IPLFreeDstBuffer32();
        ORV_GetRGBA32(pixels, w * 4);
        /* The precision n - 4 cuts off the extension: surface_stucco.isf has 18 characters, 14 are
           printed, and the file becomes script_surface_stucco.png. */
        snprintf(out, sizeof out, "%s/script_%.*s.png", folder, (int)(n - 4), entry->d_name);
        ORV_WriteToFileRGBA32(pixels, w, h, out, ".png", 0);
        printf("  script %-30s %d x %d\n", entry->d_name, (int)w, (int)h);
        ORV_DeleteImage();
        ++*drawn;
    }
    closedir(dir);
}

/* Returns the number of failed checks, or 1 at once when there is no folder to write to. */
int demo_effects(void) {
    static uint8_t picture[(size_t)W * H * 4], result[(size_t)W * H * 4];
    /* The folder must be a writable array, since mkdtemp replaces the X characters in place. */
    char folder[] = "/tmp/orvcore_demo_effects_XXXXXX", path[512], file[128], script[512], texture[512];
    const size_t count = sizeof effects / sizeof effects[0];
    size_t i, k;
    int failures = 0, changed = 0, alphaKept = 1, found = 0, drawn = 0;
    if (mkdtemp(folder) == NULL) {
        printf("effects: no temporary folder\n");
        return 1;
    }
    printf("%d effects on a %d x %d picture on %d threads, saved into %s\n", (int)count, W, H, ORV_GetThreadCount(),
           folder);
    ORV_IPLInit(0);
    snprintf(script, sizeof script, "%s/charcoal_filter.isf", ORV_DEMO_SCRIPT_DIR);
    ORV_SetCharcoalScriptPath(script);
    snprintf(texture, sizeof texture, "%s/surface_stucco.isf", ORV_DEMO_SCRIPT_DIR);
    ORV_CreateImage(NULL, W, H, 16, 0);
    ORV_CreateLayer(1, W, H);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayer(1);
    MakePicture(picture);
    /* The number 00 sorts the source ahead of the results, which start at 01. */
    snprintf(path, sizeof path, "%s/00_source.png", folder);
    ORV_WriteToFileRGBA32(picture, W, H, path, ".png", 0);
    for (i = 0; i < count; ++i) {
        const struct Effect* e = &effects[i];
        struct timespec t0, t1;
        /* The clock starts before the picture is loaded and stops after the buffers are freed, so
           the time covers that work too, but not the read-back or the PNG. */
        clock_gettime(CLOCK_MONOTONIC, &t0);
        /* Reloading the source on every pass keeps one effect's result from feeding the next. */
        ORV_LoadRGBA32(picture, W * 4, 0);
        ORV_IPLAllocSrcBuffer32();
        ORV_IPLAllocDstBuffer32();
        /* Only this effect gets the texture file; the others pass NULL. */
        const int textured = strcmp(e->name, "Texturize Emboss Surface") == 0;
        ORV_IPLImageProcess(0, e->name, 0, e->p[0], e->p[1], e->p[2], e->p[3], e->p[4], e->p[5], e->n10, e->n11, e->f12,
                            e->f13, 0, 0, 0, 0, 230, 60, 40, textured ? texture : NULL);
        ORV_IPLFreeSrcBuffer32();
        ORV_IPLFreeDstBuffer32();
        clock_gettime(CLOCK_MONOTONIC, &t1);
        ORV_GetRGBA32(result, W * 4);
        /* A single differing byte, alpha included, counts as a change. */
        if (memcmp(result, picture, sizeof picture) != 0) ++changed;
        /* Alpha is every fourth byte, starting at offset 3. */
        if (strcmp(e->name, "Negative") == 0)
            for (k = 3; k < sizeof picture; k += 4)
                if (result[k] != picture[k]) alphaKept = 0;
        /* Spaces become underscores below, so the first effect is saved as 01_Oil_Paint.png. */
        snprintf(file, sizeof file, "%02d_%s.png", (int)i + 1, e->name);
        for (k = 0; file[k] != '\0'; ++k)
            if (file[k] == ' ') file[k] = '_';
        snprintf(path, sizeof path, "%s/%s", folder, file);
        ORV_WriteToFileRGBA32(result, W, H, path, ".png", 0);
        /* The nanosecond difference may be negative and still add up: from 1.9 s to 2.1 s is 1000
           - 800 = 200 ms. */
        printf("  %-34s %7.1f ms\n", e->name, (t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6);
    }
    failures += demo_check(changed == (int)count, "every effect changed the picture");
    failures += demo_check(alphaKept, "\"Negative\" left the alpha as it was");
    /* Asked before the scripts are drawn, so their calls have no part in this result. */
    failures += demo_check(strcmp(ORV_GetLastError(), "") == 0, "no failure recorded");
    ORV_DeleteImage();
    DrawShippedScripts(folder, &found, &drawn);
    /* Without found > 0 a folder with no scripts would pass as 0 == 0. */
    failures += demo_check(found > 0 && drawn == found, "a picture of every shipped script");
    return failures;
}
