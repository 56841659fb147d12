/* Scanner, movies and PDF: a page scanned from SANE's test device (configured here in a
 * scratch folder, so that no real scanner is needed), placed on a layer, turned into the
 * frames of two movies (uncompressed and Motion JPEG) and into a PDF and a slideshow. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "demo.h"

#define FRAMES 8

static long FileSize(const char* path) {
    struct stat s;
    return stat(path, &s) == 0 ? (long)s.st_size : -1;
}

static int WriteText(const char* folder, const char* name, const char* text) {
    char path[512];
    FILE* f;
    snprintf(path, sizeof path, "%s/%s", folder, name);
    f = fopen(path, "w");
    if (f == NULL) return 0;
    fputs(text, f);
    return fclose(f) == 0;
}

/* SANE's test backend alone, showing its colour pattern at 50 dots per inch. */
static int ConfigureTestScanner(const char* folder) {
    static const char testConf[] =
        "number_of_devices 1\nmode Color\ndepth 8\nhand-scanner false\nthree-pass false\n"
        "three-pass-order RGB\nresolution_min 1.0\nresolution_max 1200.0\nresolution_quant 1.0\n"
        "resolution 50.0\ntest-picture \"Color pattern\"\ninvert-endianess false\nread-limit false\n"
        "read-limit-size 1\nread-delay false\nread-delay-duration 1000\nread-status-code \"Default\"\n"
        "fuzzy-parameters false\nppl-loss 0\nnon-blocking false\nselect-fd false\n"
        "enable-test-options false\ngeometry_min 0.0\ngeometry_max 200.0\ngeometry_quant 1.0\n"
        "tl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n";
    if (!WriteText(folder, "dll.conf", "test\n") || !WriteText(folder, "test.conf", testConf)) return 0;
    return setenv("SANE_CONFIG_DIR", folder, 1) == 0;
}

/* One movie of FRAMES frames: the page sliding to the left, each frame a BMP file. */
static int WriteMovie(const char* folder, const char* name, const uint8_t* rgb, int w, int h) {
    char movie[512], frame[512];
    uint8_t* shifted = malloc((size_t)w * h * 3);
    int f, y, loaded = 0;
    if (shifted == NULL) return 0;
    snprintf(movie, sizeof movie, "%s/%s", folder, name);
    snprintf(frame, sizeof frame, "%s/frame.bmp", folder);
    if (ORV_CreateAVI(movie, 125) == 1) {
        for (f = 0; f < FRAMES; ++f) {
            const int by = (f * w / FRAMES) * 3, row = w * 3;
            for (y = 0; y < h; ++y) {
                memcpy(shifted + y * row, rgb + y * row + by, (size_t)(row - by));
                memcpy(shifted + y * row + row - by, rgb + y * row, (size_t)by);
            }
            ORV_WriteToFileRGB24(shifted, w, h, frame, ".bmp", 96);
            loaded += ORV_WriteAVI(frame) == 1;
        }
        ORV_CloseAVI();
    }
    free(shifted);
    printf("  %-58s %s (%ld bytes)\n", movie, loaded == FRAMES && FileSize(movie) > 0 ? "ok" : "FAILED",
           FileSize(movie));
    return loaded == FRAMES && FileSize(movie) > 0;
}

int demo_exchange_files(void) {
    char folder[] = "/tmp/orvcore_demo_exchange_XXXXXX", path[512], pdf[512];
    uint8_t* rgb;
    int failures = 0, w, h;

    if (mkdtemp(folder) == NULL || !ConfigureTestScanner(folder)) {
        printf("exchange: no scratch folder for the test scanner\n");
        return 1;
    }
    printf("scanning from SANE's test device, writing movies and PDFs into %s\n", folder);
    failures += demo_check(ORV_IsTwain() == 1, "a scanner is available");
    failures += demo_check(ORV_TwainSelectSource() == 1, "the test scanner opens as the source");
    failures += demo_check(ORV_TwainAcquire() == 1, "a page is scanned into the staging picture");
    w = ORV_GetNewRGBAWidth();
    h = ORV_GetNewRGBAHeight();
    printf("  the page is %d x %d pixels\n", w, h);
    if (w <= 0 || h <= 0) return failures + 1;

    /* The page on a layer, read back as the host would before saving its frames. */
    ORV_CreateImage(NULL, w, h, 16, 0);
    ORV_CreateLayer(1, w, h);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayer(1);
    failures += demo_check(ORV_SetInNewRGBA() == h, "the page is placed on a layer");
    ORV_DeleteNewRGBA();
    rgb = malloc((size_t)w * h * 3);
    if (rgb == NULL) return failures + 1;
    ORV_GetRGB24(rgb, w * 3);

    unsetenv("ORV_AVI_COMPRESSION");
    failures += !WriteMovie(folder, "uncompressed.avi", rgb, w, h);
    setenv("ORV_AVI_COMPRESSION", "mjpeg:85", 1);
    failures += !WriteMovie(folder, "mjpeg.avi", rgb, w, h);
    unsetenv("ORV_AVI_COMPRESSION");

    /* The page as a PDF, and as a two-page slideshow; the added pictures go once converted. */
    snprintf(path, sizeof path, "%s/page.png", folder);
    ORV_WriteToFileRGB24(rgb, w, h, path, ".png", 96);
    snprintf(pdf, sizeof pdf, "%s/page.pdf", folder);
    failures += demo_check(ORV_I2PDF_AddImage(path) == 1 && ORV_I2PDF_MakePDF(pdf) == 1 && FileSize(path) < 0,
                           "page.pdf written, page.png deleted");
    printf("  %-58s %ld bytes\n", pdf, FileSize(pdf));
    ORV_WriteToFileRGB24(rgb, w, h, path, ".png", 96);
    snprintf(pdf, sizeof pdf, "%s/frame.bmp", folder);
    ORV_I2PDF_AddImage(path);
    ORV_I2PDF_AddImage(pdf);
    snprintf(pdf, sizeof pdf, "%s/slideshow.pdf", folder);
    failures += demo_check(ORV_I2PDF_MakePDFSlideshow(pdf) == 1, "slideshow.pdf written (two pages)");
    failures += demo_check(ORV_I2PDF_MakePDF(pdf) == 0, "a PDF without pictures is refused");
    free(rgb);
    ORV_DeleteImage();
    return failures;
}
