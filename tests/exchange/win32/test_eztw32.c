/* A TWAIN library for the Windows scanner tests, exporting the four entries the engine uses by
 * their ordinals only: 26 (available), 38 (choose a source), 2 (acquire one page), 17 (release
 * it). The page is a 3 x 2 24-bit device-independent bitmap in global memory. With the
 * environment setting ORV_TEST_SCANNER set to "unavailable", 26 answers 0; set to "cancel", 38
 * and 2 answer 0. TestScannerReleases (by name) counts the pages released. */
#include <windows.h>

#include <stdlib.h>
#include <string.h>

static int g_releases;

static int Setting(const char* value) {
    const char* s = getenv("ORV_TEST_SCANNER");
    return s != NULL && strcmp(s, value) == 0;
}

int __stdcall TestIsAvailable(void) { return Setting("unavailable") ? 0 : 1; }

int __stdcall TestSelectSource(HWND parent) {
    (void)parent;
    return Setting("cancel") ? 0 : 1;
}

HANDLE __stdcall TestAcquire(HWND parent, unsigned pixelTypes) {
    static const unsigned char rows[2][12] = {
        {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0},     /* bottom row: red, green, blue (B, G, R) */
        {255, 255, 255, 0, 0, 0, 128, 64, 32, 0, 0, 0}, /* top row: white, black, (32, 64, 128) */
    };
    BITMAPINFOHEADER header;
    HGLOBAL block;
    unsigned char* p;
    (void)parent;
    (void)pixelTypes;
    if (Setting("cancel")) return NULL;
    memset(&header, 0, sizeof header);
    header.biSize = sizeof header;
    header.biWidth = 3;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = sizeof rows;
    block = GlobalAlloc(GMEM_MOVEABLE, sizeof header + sizeof rows);
    if (block == NULL) return NULL;
    p = (unsigned char*)GlobalLock(block);
    memcpy(p, &header, sizeof header);
    memcpy(p + sizeof header, rows, sizeof rows);
    GlobalUnlock(block);
    return block;
}

void __stdcall TestRelease(HANDLE page) {
    ++g_releases;
    GlobalFree(page);
}

int TestScannerReleases(void) { return g_releases; }
