/* Saving pictures: the demo's picture written by extension into a fresh temporary folder,
 * one file read back, and a thumbnail and a web picture made from it. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "demo.h"

/* Draws a ramp, passes it through a layer, and saves the RGBA and RGB copies read back from the
   engine under a list of extensions each. A save counts as good only when the call reports success
   and the file has content. The PNG from the first loop is the source for the read-back, the
   resolution check and both previews, so that loop has to come before them. The return value is
   the number of failed steps. */
#define W 64
#define H 48

/* A missing file gives -1 and an empty one 0, so "> 0" means written with content, while "< 0"
   means no file was created at all. */
static long FileSize(const char* path) {
    struct stat s;
    return stat(path, &s) == 0 ? (long)s.st_size : -1;
}

int demo_files_write(void) {
    static uint8_t rgba[W * H * 4], rgb[W * H * 3];
    static const char* const alphaFormats[] = {".png", ".tga", ".tif"};
    static const char* const colourFormats[] = {".jpg", ".bmp", ".gif", ".pcx", ".psd", ".emf"};
    /* mkdtemp replaces the six X characters in place, so this must be a writable array and not a
       pointer to a string literal. */
    char folder[] = "/tmp/orvcore_demo_XXXXXX", path[256];
    int failures = 0, x, y;
    size_t i;

    /* Nothing has been created in the engine yet, so this early return has no image to delete; the
       1 counts as one failed step. */
    if (mkdtemp(folder) == NULL) {
        printf("files: no temporary folder\n");
        return 1;
    }
    printf("saving a %d x %d picture into %s\n", W, H, folder);

    /* The demo's picture: a colour ramp on a layer, with alpha fading out to the right,
     * read back from the engine as the host would before saving. */
    ORV_CreateImage(NULL, W, H, 16, 0);
    ORV_CreateLayer(1, W, H);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayer(1);
    for (y = 0; y < H; ++y)
        for (x = 0; x < W; ++x) {
            uint8_t* p = rgba + (y * W + x) * 4;
            /* Each channel stays within a byte without wrapping: red ends at 63 * 4 = 252, green
               at 47 * 5 = 235, and alpha falls to 255 - 189 = 66, so even the right edge is not
               fully transparent. */
            p[0] = (uint8_t)(x * 4);
            p[1] = (uint8_t)(y * 5);
            p[2] = 128;
            p[3] = (uint8_t)(255 - x * 3);
        }
    ORV_LoadRGBA32(rgba, W * 4, 0);
    /* The source array is overwritten with what the engine gives back, so the files hold the
       engine's pixels and not the ones computed above. */
    ORV_GetRGBA32(rgba, W * 4);
    ORV_GetRGB24(rgb, W * 3);

    for (i = 0; i < sizeof alphaFormats / sizeof *alphaFormats; ++i) {
        int ok;
        snprintf(path, sizeof path, "%s/picture%s", folder, alphaFormats[i]);
        ok = ORV_WriteToFileRGBA32(rgba, W, H, path, alphaFormats[i], 300) != 0 && FileSize(path) > 0;
        printf("  %-58s %s (%ld bytes)\n", path, ok ? "ok" : "FAILED", FileSize(path));
        failures += !ok;
    }
    for (i = 0; i < sizeof colourFormats / sizeof *colourFormats; ++i) {
        int ok;
        snprintf(path, sizeof path, "%s/picture%s", folder, colourFormats[i]);
        ok = ORV_WriteToFileRGB24(rgb, W, H, path, colourFormats[i], 300) != 0 && FileSize(path) > 0;
        printf("  %-58s %s (%ld bytes)\n", path, ok ? "ok" : "FAILED", FileSize(path));
        failures += !ok;
    }
    snprintf(path, sizeof path, "%s/picture.jpeg", folder);
    {
        /* The write has to be the left operand: it runs first, and the size test then shows
           whether it left a file behind. The folder is new, so no earlier picture.jpeg can confuse
           the result. */
        const int refused = ORV_WriteToFileRGB24(rgb, W, H, path, ".jpeg", 300) == 0 && FileSize(path) < 0;
        printf("  %-58s %s\n", "an unknown extension (\".jpeg\") writes nothing", refused ? "ok" : "FAILED");
        failures += !refused;
    }
    /* One file read back into the staging picture, its resolution, and two previews of it. */
    snprintf(path, sizeof path, "%s/picture.png", folder);
    {
        char preview[256];
        const int read = ORV_ReadFromFile(path) == 1 && ORV_GetNewRGBAWidth() == W && ORV_GetNewRGBAHeight() == H;
        printf("  %-58s %s\n", "picture.png reads back as a 64 x 48 staging picture", read ? "ok" : "FAILED");
        failures += !read;
        printf("  %-58s %s (%d)\n", "its resolution is 300 dpi", ORV_GetDPIFromFile(path) == 300 ? "ok" : "FAILED",
               (int)ORV_GetDPIFromFile(path));
        failures += ORV_GetDPIFromFile(path) != 300;
        ORV_DeleteNewRGBA();
        snprintf(preview, sizeof preview, "%s/thumbnail.bmp", folder);
        ORV_MakeThumbnail(path, preview);
        printf("  %-58s %s (%ld bytes)\n", preview, FileSize(preview) > 0 ? "ok" : "FAILED", FileSize(preview));
        /* The preview call's own result is not looked at; the file decides, and a missing one (-1)
           fails just like an empty one (0). */
        failures += FileSize(preview) <= 0;
        snprintf(preview, sizeof preview, "%s/web.jpg", folder);
        ORV_MakeWebPic(path, preview, 32, 32);
        printf("  %-58s %s (%ld bytes)\n", preview, FileSize(preview) > 0 ? "ok" : "FAILED", FileSize(preview));
        failures += FileSize(preview) <= 0;
    }
    ORV_DeleteImage();
    return failures;
}
