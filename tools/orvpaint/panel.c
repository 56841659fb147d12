/* The panel under the canvas: what the tool, the layer and the view are, and a message or a
 * prompt. Its letters are drawn by the engine's own text call once at start-up, into a strip of
 * glyph cells the panel then copies from. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "orvpaint.h"

enum { kFirstGlyph = 32, kGlyphCount = 95, kCellWidth = 8, kCellHeight = 16, kFontPixels = 13 };

/* Each printable ASCII character in its own cell, white on transparent; the alpha is the
 * glyph's coverage. Uses an image of its own, so call it before the document exists. */
void panel_build_font(App* app) {
    const int w = kGlyphCount * kCellWidth, h = kCellHeight;
    uint8_t* rgba = (uint8_t*)calloc((size_t)w * h, 4);
    if (rgba == NULL) return;
    ORV_CreateImage(NULL, w, h, 16, 0);
    ORV_CreateLayer(1, w, h);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayer(1);
    ORV_Clear(0, 0, 0, 0);
    for (int i = 0; i < kGlyphCount; ++i) {
        const char text[2] = {(char)(kFirstGlyph + i), 0};
        ORV_IPLText(255, 255, 255, i * kCellWidth, 0, text, "DejaVu Sans Mono", 0, 0, kFontPixels);
    }
    ORV_GetRGBA32(rgba, w * 4);
    ORV_DeleteImage();
    free(app->glyphs);
    app->glyphs = (uint8_t*)malloc((size_t)w * h);
    if (app->glyphs != NULL)
        for (size_t i = 0; i < (size_t)w * h; ++i) app->glyphs[i] = rgba[i * 4 + 3];
    app->glyphWidth = w;
    app->glyphHeight = h;
    free(rgba);
}

static void fill(SDL_Surface* s, int x, int y, int w, int h, uint32_t colour) {
    SDL_Rect r = {x, y, w, h};
    SDL_FillRect(s, &r, colour);
}

/* Draws text at (x, y) of the surface; returns the x after it. */
static int text(const App* app, SDL_Surface* s, int x, int y, const char* t, uint8_t r, uint8_t g, uint8_t b) {
    if (app->glyphs == NULL) return x;
    SDL_LockSurface(s);
    for (; *t; ++t, x += kCellWidth) {
        int index = (unsigned char)*t - kFirstGlyph;
        if (index < 0 || index >= kGlyphCount) index = '?' - kFirstGlyph;
        for (int gy = 0; gy < kCellHeight && y + gy < s->h; ++gy)
            for (int gx = 0; gx < kCellWidth && x + gx < s->w; ++gx) {
                const int a = app->glyphs[gy * app->glyphWidth + index * kCellWidth + gx];
                if (a == 0 || x + gx < 0 || y + gy < 0) continue;
                uint8_t* p = (uint8_t*)s->pixels + (y + gy) * s->pitch + (x + gx) * s->format->BytesPerPixel;
                uint32_t v = 0;
                memcpy(&v, p, s->format->BytesPerPixel);
                uint8_t pr, pg, pb;
                SDL_GetRGB(v, s->format, &pr, &pg, &pb);
                v = SDL_MapRGB(s->format, (uint8_t)((r * a + pr * (255 - a)) / 255),
                               (uint8_t)((g * a + pg * (255 - a)) / 255), (uint8_t)((b * a + pb * (255 - a)) / 255));
                memcpy(p, &v, s->format->BytesPerPixel);
            }
    }
    SDL_UnlockSurface(s);
    return x;
}

void panel_draw(App* app, SDL_Surface* s) {
    const int top = app->canvasHeight;
    char line[kTextLength + 16];
    fill(s, 0, top, s->w, kPanelHeight, SDL_MapRGB(s->format, 36, 36, 40));
    int r, g, b;
    palette_colour(app, &r, &g, &b);
    fill(s, 6, top + 6, 12, 12, SDL_MapRGB(s->format, (uint8_t)r, (uint8_t)g, (uint8_t)b));
    const Layer* l = &app->layers[app->current];
    const char* scale = app->up >= app->down ? "x" : "1/";
    snprintf(line, sizeof line, "%s %dpx %d%% mix %d | layer %d %s %d%%%s | %s%d%s%s", kToolNames[app->tool], app->size,
             app->opacity, app->mixMode, app->current, kBlendNames[l->blend], l->opacity, l->visible ? "" : " hidden",
             scale, app->up >= app->down ? app->up : app->down, app->maskOn ? " | mask" : "",
             app->tablet ? " | pen" : "");
    text(app, s, 24, top + 4, line, 230, 230, 230);
    if (app->prompt != PromptNone) {
        static const char* const kAsk[] = {"", "open: ", "save as: ", "effect: "};
        snprintf(line, sizeof line, "%s%s_", kAsk[app->prompt], app->input);
        text(app, s, 6, top + 21, line, 250, 220, 120);
    } else {
        text(app, s, 6, top + 21, app->message[0] ? app->message : "h: keys", 160, 170, 190);
    }
}
