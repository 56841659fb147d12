/* The document: the engine's image, its layers, undo, files and effects. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "orvpaint.h"

/* A new image: an opaque white background (slot 1) and a transparent layer above it, current. */
int document_new(App* app, int width, int height) {
    if (width < 1 || height < 1 || width > 10000 || height > 10000) return 0;
    ORV_CreateImage(NULL, width, height, 256, 0);
    ORV_SetUndoLevels(50);
    ORV_SetUndoMB(512);
    memset(app->layers, 0, sizeof app->layers);
    app->imageWidth = width;
    app->imageHeight = height;
    for (int slot = 1; slot <= 2; ++slot) {
        if (!ORV_CreateLayer(slot, width, height)) {
            snprintf(app->message, sizeof app->message, "no memory for a %d x %d image", width, height);
            return 0;
        }
        app->layers[slot] = (Layer){1, 1, 100, 0};
        document_apply_layer(app, slot);
    }
    ORV_SetLayer(1);
    ORV_Clear(255, 255, 255, 255);
    document_select_layer(app, 2);
    ORV_ClearUndo();
    app->maskOn = 0;
    ORV_EnableMask(0);
    ORV_DisplayMask(app->maskShown);
    ORV_SetGrid(app->grid);
    app->imageBrushMade = 0;
    app->scrollX = app->scrollY = 0;
    app->redrawAll = 1;
    return 1;
}

/* Reads a picture file into a new image of its size, on the background layer. */
int document_open(App* app, const char* path) {
    if (!ORV_ReadFromFile(path)) {
        snprintf(app->message, sizeof app->message, "%s is not a picture orvcore reads", path);
        return 0;
    }
    const int width = ORV_GetNewRGBAWidth(), height = ORV_GetNewRGBAHeight();
    if (!document_new(app, width, height)) return 0;
    document_select_layer(app, 1);
    ORV_SetInNewRGBA();
    ORV_DeleteNewRGBA();
    ORV_ClearUndo();
    document_select_layer(app, 2);
    snprintf(app->path, sizeof app->path, "%s", path);
    snprintf(app->message, sizeof app->message, "opened %s (%d x %d)", path, width, height);
    app->redrawAll = 1;
    return 1;
}

/* Saves the picture as it is composited, at 1:1 and without the mask's tint, through the
 * engine's writer; the extension picks the format (.png when there is none it knows). */
int document_save(App* app, const char* path) {
    const int w = app->imageWidth, h = app->imageHeight;
    uint8_t* bgr = (uint8_t*)malloc((size_t)w * h * 3);
    uint8_t* rgb = (uint8_t*)malloc((size_t)w * h * 3);
    int ok = 0;
    if (bgr != NULL && rgb != NULL) {
        ORV_DisplayMask(0);
        ORV_SetGrid(0);
        ORV_SetScale(1, 1);
        ORV_SetViewSize(w, h);
        ORV_Render(bgr, w * 3, 0, 0, w, h);
        ORV_DisplayMask(app->maskShown);
        ORV_SetGrid(app->grid);
        for (size_t i = 0; i < (size_t)w * h; ++i)
            rgb[i * 3] = bgr[i * 3 + 2], rgb[i * 3 + 1] = bgr[i * 3 + 1], rgb[i * 3 + 2] = bgr[i * 3];
        const char* dot = strrchr(path, '.');
        ok = ORV_WriteToFileRGB24(rgb, w, h, path, dot != NULL ? dot : ".png", 96);
        if (!ok && dot != NULL) ok = ORV_WriteToFileRGB24(rgb, w, h, path, ".png", 96);
    }
    free(bgr);
    free(rgb);
    snprintf(app->message, sizeof app->message, ok ? "saved %s" : "could not save %s", path);
    if (ok && path != app->path) snprintf(app->path, sizeof app->path, "%s", path);
    app->redrawAll = 1; /* the view's scale and size were changed for the save */
    return ok;
}

void document_apply_layer(App* app, int slot) {
    const Layer* l = &app->layers[slot];
    ORV_SetLayerOptions(slot, l->visible, 0, l->opacity, kBlendNames[l->blend]);
    app->redrawAll = 1;
}

void document_select_layer(App* app, int slot) {
    if (slot < 1 || slot >= kLayerSlots || !app->layers[slot].exists) return;
    ORV_SetLayer(slot);
    app->current = slot;
}

/* A transparent layer in the first free slot above the current one. */
void document_new_layer(App* app) {
    for (int slot = app->current + 1; slot < kLayerSlots; ++slot) {
        if (app->layers[slot].exists) continue;
        if (!ORV_CreateLayer(slot, app->imageWidth, app->imageHeight)) {
            snprintf(app->message, sizeof app->message, "no memory for another layer");
            return;
        }
        app->layers[slot] = (Layer){1, 1, 100, 0};
        document_apply_layer(app, slot);
        document_select_layer(app, slot);
        snprintf(app->message, sizeof app->message, "new layer %d", slot);
        return;
    }
    snprintf(app->message, sizeof app->message, "no free slot above layer %d", app->current);
}

void document_undo(App* app, int redo) {
    if (redo ? !ORV_CanRedo() : !ORV_CanUndo()) {
        snprintf(app->message, sizeof app->message, redo ? "nothing to redo" : "nothing to undo");
        return;
    }
    if (redo)
        ORV_Redo();
    else
        ORV_Undo();
    /* Undo may make the entry's layer current. */
    app->current = ORV_GetLayerNum();
    snprintf(app->message, sizeof app->message, redo ? "redone" : "undone");
    app->redrawAll = 1;
}

/* An effect by name on the current layer, with middle values, when the engine has effects. */
void document_effect(App* app, const char* name) {
    if (app->imageProcess == NULL) {
        snprintf(app->message, sizeof app->message, "this engine has no effects yet");
        return;
    }
    int r, g, b;
    palette_colour(app, &r, &g, &b);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    app->imageProcess(0, name, 0, 500, 500, 500, 500, 500, 500, 0, 0, 0, 0, 0, 0, 0, 0, r, g, b, "");
    ORV_IPLFreeSrcBuffer32();
    ORV_IPLFreeDstBuffer32();
    ORV_SaveUndoBuffer();
    snprintf(app->message, sizeof app->message, "effect \"%s\"", name);
    app->redrawAll = 1;
}
