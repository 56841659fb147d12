/* A host that passes the recorder what is hard to record: texts with quotes, newlines and
 * bytes beyond ASCII, a float that has no short decimal form, a bottom-up buffer, a buffer the
 * host changes between two calls, a render of part of a view buffer, a null buffer, files it
 * writes, changes behind the engine's back, reads and renames, a path that leaves its folder,
 * and an image still open when it exits. Run in an empty folder. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <orvcore.h>

#define W 48
#define H 32

static int copy_file(const char* from, const char* to) {
    FILE* in = fopen(from, "rb");
    FILE* out = fopen(to, "wb");
    int c, ok = in != NULL && out != NULL;
    while (ok && (c = fgetc(in)) != EOF) fputc(c, out);
    if (in) fclose(in);
    if (out) fclose(out);
    return ok;
}

int main(void) {
    static uint8_t rgba[W * H * 4], rgb[W * H * 3], view[W * H * 3], rgba64[W * H * 8], back32[W * H * 4];
    int x, y;

    ORV_IPLInit(0);
    ORV_SetRandomSeed(99);
    ORV_CreateImage(NULL, W, H, 32, 0);
    ORV_CreateLayer(1, W, H);
    ORV_CreateLayer(2, W, H);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayerOptions(2, 1, 0, 70, "Hard Light");
    ORV_SetLayer(1);
    ORV_Clear(250, 240, 230, 255);

    /* A text that needs every escape; read back as the call's result. */
    ORV_SetLastError("quote \" backslash \\ newline \n accent \xc3\xa9 tab \t end");
    if (strcmp(ORV_GetLastError(), "quote \" backslash \\ newline \n accent \xc3\xa9 tab \t end") != 0) return 1;
    ORV_SetLastError(NULL);

    /* A bottom-up picture into layer 2. */
    for (y = 0; y < H; ++y)
        for (x = 0; x < W; ++x) {
            uint8_t* p = rgba + (y * W + x) * 4;
            p[0] = (uint8_t)(x * 5), p[1] = (uint8_t)(y * 7), p[2] = (uint8_t)(x ^ y), p[3] = (uint8_t)(128 + x);
        }
    ORV_SetLayer(2);
    ORV_LoadRGBA32(rgba + (H - 1) * W * 4, -W * 4, 0);

    /* Read back, changed by the host, loaded again: the change must travel in the trace. */
    ORV_GetRGBA32(back32, W * 4);
    back32[5 * W * 4 + 7 * 4] ^= 0x5A;
    ORV_LoadRGBA32(back32, W * 4, 0);
    ORV_LoadRGBA32(NULL, W * 4, 0);

    /* A tool whose tip strength has no short decimal form, painted on layer 1. */
    ORV_SetLayer(1);
    ORV_SetSize(12);
    ORV_SetTool(0.3f, 2, 170, 190, 90, 0, 3, 0, 0, 0, 0, 0, 0, "", NULL, 0);
    ORV_SetColor(30, 90, 200);
    for (x = 6; x < W - 6; x += 3) {
        ORV_DrawDabGrit(x, 10 + x / 4);
        ORV_DecDrawingLength();
    }
    ORV_SaveUndoBuffer();

    /* The whole view, then only a corner of it into the same buffer. */
    ORV_SetViewSize(W, H);
    ORV_Render(view, W * 3, 0, 0, W, H);
    ORV_DrawDabGrit(40, 25);
    ORV_SetViewSize(8, 6);
    ORV_Render(view + (24 * W + 36) * 3, W * 3, 36, 24, 8, 6);
    ORV_SetViewSize(W, H);
    ORV_Render(view, W * 3, 0, 0, W, H);

    /* 16-bit read-back and a conversion between two host buffers. */
    ORV_GetRGBA64Layer(rgba64, W * 8, 2);
    ORV_GetRGBA32FromRGBA64(rgba, W * 4, rgba64, W * 8);

    /* Files: written, read back, copied behind the engine's back, read, renamed, and one
     * written outside the host's folder. */
    ORV_GetRGB24(rgb, W * 3);
    if (!ORV_WriteToFileRGB24(rgb, W, H, "written.png", ".png", 96)) return 1;
    if (!ORV_ReadFromFile("written.png")) return 1;
    if (!copy_file("written.png", "copied.png")) return 1;
    if (!ORV_ReadFromFile("copied.png")) return 1;
    ORV_SetInNewRGBA();
    if (!ORV_RenameFile("copied.png", "renamed.png")) return 1;
    if (!ORV_WriteToFileRGBA32(rgba, W, H, "../escaped.png", ".png", 0)) return 1;
    ORV_MakeThumbnail("renamed.png", "thumbnail.bmp");

    /* The image stays open: the recorder's last checkpoint comes at exit. */
    ORV_SetLayerOptions(2, 1, 0, 55, "Screen");
    ORV_MergeLayer(2, 1);
    return 0;
}
