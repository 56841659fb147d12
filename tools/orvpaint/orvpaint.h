/* orvpaint, the reference paint program: a window on SDL2 whose canvas the engine draws with
 * ORV_Render, painted with the mouse (and a tablet's pressure), driven from the keyboard.
 * It uses only the public header and the shared library. */
#ifndef ORVPAINT_H
#define ORVPAINT_H

#include <SDL.h>
#include <stdint.h>

#include <orvcore.h>

#include "blend_names.h"

enum { kPanelHeight = 40, kLayerSlots = 64, kTextLength = 512 };

typedef enum {
    ToolBrush,
    ToolGrit,
    ToolSmear,
    ToolEraser,
    ToolImageBrush,
    ToolRectangle,
    ToolWand,
    ToolFill,
    ToolCount
} Tool;

/* An inclusive rectangle of image pixels; empty when right < left. */
typedef struct {
    int left, top, right, bottom;
} Rect;

typedef struct {
    int exists, visible, opacity, blend; /* blend: index into kBlendNames */
} Layer;

typedef enum { PromptNone, PromptOpen, PromptSave, PromptEffect } Prompt;

typedef struct {
    SDL_Window* window;
    int canvasWidth, canvasHeight; /* the window less the panel */

    /* the document */
    int imageWidth, imageHeight;
    Layer layers[kLayerSlots];
    int current;
    char path[kTextLength]; /* where ctrl+s saves */
    int maskOn, maskShown, grid;

    /* the tool */
    Tool tool;
    int size, opacity, colour, mixMode;
    int imageBrushMade;
    int tablet; /* a tablet context is open: its pressure sizes the dabs */

    /* the view: scale (up, down) as ORV_SetScale takes it, scrolled to image pixel (x, y) */
    int up, down, scrollX, scrollY;
    uint8_t* view; /* canvasWidth x canvasHeight B, G, R, as ORV_Render writes it */
    Rect dirty;    /* image pixels to render again before the next frame */
    int redrawAll;

    /* the stroke or drag under way */
    int stroking, panning, selecting;
    double lastX, lastY, carried; /* image position of the last dab, distance since it */
    int pressX, pressY, panX, panY;

    /* the panel */
    Prompt prompt;
    char input[kTextLength];
    char message[kTextLength];
    uint8_t* glyphs; /* coverage of the printable ASCII characters, side by side */
    int glyphWidth, glyphHeight;

    /* the effect call, when the engine has it */
    void (*imageProcess)(int32_t, const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         const char*);
    int quit;
} App;

extern const char* const kToolNames[ToolCount];

/* document.c */
int document_new(App* app, int width, int height);
int document_open(App* app, const char* path);
int document_save(App* app, const char* path);
void document_new_layer(App* app);
void document_select_layer(App* app, int layer);
void document_apply_layer(App* app, int layer);
void document_undo(App* app, int redo);
void document_effect(App* app, const char* name);

/* view.c */
void view_resize(App* app, int width, int height);
void view_image_point(const App* app, int windowX, int windowY, double* x, double* y);
void view_zoom(App* app, int steps, int windowX, int windowY);
void view_scroll(App* app, int dx, int dy);
void view_mark(App* app, Rect r);
/* Renders what is dirty (or everything) into the view buffer and shows it. */
void view_present(App* app);

/* strokes.c */
void tool_apply(App* app);
void stroke_begin(App* app, double x, double y);
void stroke_move(App* app, double x, double y);
void stroke_end(App* app);
void select_begin(App* app, double x, double y);
void select_end(App* app, double x, double y);
void pick_image_brush(App* app, double x, double y);
void palette_colour(const App* app, int* r, int* g, int* b);

/* panel.c */
void panel_build_font(App* app);
void panel_draw(App* app, SDL_Surface* surface);

/* replay_view.c */
int replay_in_window(App* app, const char* trace, int exitAfter);

#endif
