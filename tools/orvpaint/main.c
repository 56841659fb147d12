/* orvpaint: the reference paint program.
 *
 *   orvpaint [--size WxH] [--window WxH] [--open FILE] [--save PATH] [--no-tablet]
 *   orvpaint --replay TRACE [--exit]
 *
 * Keys (the panel shows the tool, the layer and the view; h shows these):
 *   1-8 brush, grit brush, smear, eraser, image brush, rectangle mask, wand mask, bucket
 *   [ ]  size        c C  colour        o O  tool opacity      k K  mix mode
 *   n new layer      PageUp PageDown  layer above / below      v  show / hide the layer
 *   b B  blend mode  , .  layer opacity   x  mask off   i  invert mask   d  show the mask
 *   p  pick up the image brush under the pointer              g  grid
 *   ctrl+z undo      ctrl+y redo       ctrl+s save  ctrl+shift+s save as  ctrl+o open
 *   e  effect by name                  + - 0  zoom (or the wheel)  arrows, right drag  pan
 *   q  quit (Escape leaves a prompt)
 * On a line of its own, standard output says "orvpaint: ready" once the first frame is shown
 * and "orvpaint: saved PATH" after each save, for scripts that drive the program. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "orvpaint.h"

/* The mix modes in the order k steps through them; cycle_mix works by position here, so entries
   can be added without touching it. */
static const int kMixModes[] = {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48};
enum { kMixCount = sizeof kMixModes / sizeof *kMixModes };

static const char kHelp[] =
    "1-8 tools  [ ] size  c colour  o opacity  k mix  n layer  PgUp/PgDn  v b , .  x i d mask  ctrl+z/y  ctrl+s/o  e  "
    "q";

static int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

/* Relies on the order of the Tool enum: the tools that paint dabs come first, up to
   ToolImageBrush. Those after it go through select_begin and select_end instead. */
static int is_stroke_tool(Tool t) { return t <= ToolImageBrush; }

/* Flushes at once, because standard output is usually block-buffered when piped and a script
   waiting for the line would not see it. */
static void announce(const char* what, const char* detail) {
    printf("orvpaint: %s%s%s\n", what, detail ? " " : "", detail ? detail : "");
    fflush(stdout);
}

/* Opens a prompt with initial as editable text, cut to fit the buffer. Text input events are
   switched on just for as long as a prompt is open. */
static void start_prompt(App* app, Prompt p, const char* initial) {
    app->prompt = p;
    snprintf(app->input, sizeof app->input, "%s", initial ? initial : "");
    SDL_StartTextInput();
}

/* Closes the prompt before acting on it, so the action runs in the normal state; p keeps which
   prompt it was. Cancelling, or accepting an empty line, does nothing more. */
static void finish_prompt(App* app, int accept) {
    const Prompt p = app->prompt;
    app->prompt = PromptNone;
    SDL_StopTextInput();
    if (!accept || app->input[0] == 0) return;
    if (p == PromptOpen) document_open(app, app->input);
    if (p == PromptSave && document_save(app, app->input)) announce("saved", app->input);
    if (p == PromptEffect) document_effect(app, app->input);
}

static void cycle_mix(App* app, int step) {
    int i = 0;
    while (i < kMixCount && kMixModes[i] != app->mixMode) ++i;
    /* Adding kMixCount before the second % keeps the index positive when stepping back: from mode
       32, i is 0, step -1 gives -1, then 16, which is mode 48. */
    app->mixMode = kMixModes[((i + step) % kMixCount + kMixCount) % kMixCount];
}

/* Handles a key press in stages: an open prompt takes it first, a stroke under way blocks it, then
   come the ctrl shortcuts, then the plain keys. The pointer position is looked up at the start
   because zooming and picking the image brush act where the pointer is. */
static void key(App* app, const SDL_KeyboardEvent* k) {
    const SDL_Keycode sym = k->keysym.sym;
    const int ctrl = (k->keysym.mod & KMOD_CTRL) != 0, shift = (k->keysym.mod & KMOD_SHIFT) != 0;
    Layer* layer = &app->layers[app->current];
    int mx, my;
    double x, y;
    SDL_GetMouseState(&mx, &my);
    view_image_point(app, mx, my, &x, &y);
    /* While a prompt is open no key reaches the shortcuts, so typing "q" in a file name does not
       quit. The characters themselves arrive as SDL_TEXTINPUT in event(); just the editing keys
       are handled here. */
    if (app->prompt != PromptNone) {
        const size_t n = strlen(app->input);
        if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) finish_prompt(app, 1);
        if (sym == SDLK_ESCAPE) finish_prompt(app, 0);
        if (sym == SDLK_BACKSPACE && n > 0) app->input[n - 1] = 0;
        return;
    }
    /* Keys are ignored during a stroke, so the tool, its settings and the current layer cannot
       change between stroke_begin and stroke_end. */
    if (app->stroking) return;
    app->message[0] = 0;
    if (ctrl) {
        if (sym == SDLK_z && !shift) document_undo(app, 0);
        if (sym == SDLK_y || (sym == SDLK_z && shift)) document_undo(app, 1);
        if (sym == SDLK_o) start_prompt(app, PromptOpen, app->path);
        if (sym == SDLK_s) {
            /* Asks for a path if shift is held or none is known yet; otherwise saves straight to
               the known path. */
            if (shift || app->path[0] == 0)
                start_prompt(app, PromptSave, app->path[0] ? app->path : "picture.png");
            else if (document_save(app, app->path))
                announce("saved", app->path);
        }
        return;
    }
    /* The digit keycodes are consecutive, so the offset from SDLK_1 is the Tool value: 3 gives 2,
       ToolSmear. */
    if (sym >= SDLK_1 && sym < SDLK_1 + ToolCount) {
        app->tool = (Tool)(sym - SDLK_1);
        tool_apply(app);
    }
    switch (sym) {
    case SDLK_LEFTBRACKET: app->size = clamp(app->size * 4 / 5, 1, 200); break;
    /* The + 1 lets small sizes grow: 1 * 5 / 4 is 1 in integer arithmetic and would stay there.
       From 24 this gives 31, while [ gives 19. */
    case SDLK_RIGHTBRACKET: app->size = clamp(app->size * 5 / 4 + 1, 1, 200); break;
    case SDLK_c: app->colour += shift ? -1 : 1; break;
    case SDLK_o: app->opacity = clamp(app->opacity + (shift ? 10 : -10), 10, 100); break;
    case SDLK_k: cycle_mix(app, shift ? -1 : 1); break;
    case SDLK_n: document_new_layer(app); break;
    case SDLK_PAGEUP:
    case SDLK_PAGEDOWN:
        /* Walks past empty slots to the nearest existing layer in the chosen direction. If there
           is none, the current layer stays; slot 0 is never chosen. */
        for (int s = app->current + (sym == SDLK_PAGEUP ? 1 : -1); s >= 1 && s < kLayerSlots;
             s += sym == SDLK_PAGEUP ? 1 : -1)
            if (app->layers[s].exists) {
                document_select_layer(app, s);
                break;
            }
        break;
    case SDLK_v:
        layer->visible = !layer->visible;
        document_apply_layer(app, app->current);
        break;
    case SDLK_b:
        /* Wraps in both directions like cycle_mix, keeping blend a valid index into kBlendNames. */
        layer->blend = ((layer->blend + (shift ? -1 : 1)) % kBlendCount + kBlendCount) % kBlendCount;
        document_apply_layer(app, app->current);
        break;
    case SDLK_COMMA:
    case SDLK_PERIOD:
        layer->opacity = clamp(layer->opacity + (sym == SDLK_PERIOD ? 10 : -10), 0, 100);
        document_apply_layer(app, app->current);
        break;
    case SDLK_x:
        ORV_EnableMask(0);
        app->maskOn = 0;
        app->redrawAll = 1;
        break;
    case SDLK_i:
        ORV_InvertMask();
        app->redrawAll = 1;
        break;
    case SDLK_d:
        app->maskShown = !app->maskShown;
        ORV_DisplayMask(app->maskShown);
        app->redrawAll = 1;
        break;
    case SDLK_g:
        app->grid = !app->grid;
        ORV_SetGrid(app->grid);
        app->redrawAll = 1;
        break;
    case SDLK_p: pick_image_brush(app, x, y); break;
    case SDLK_e: start_prompt(app, PromptEffect, ""); break;
    case SDLK_PLUS:
    /* Accepts the = key too, since on many layouts plus is the shifted form of that key. */
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: view_zoom(app, 1, mx, my); break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: view_zoom(app, -1, mx, my); break;
    case SDLK_0: view_zoom(app, 0, mx, my); break;
    case SDLK_LEFT: view_scroll(app, -64, 0); break;
    case SDLK_RIGHT: view_scroll(app, 64, 0); break;
    case SDLK_UP: view_scroll(app, 0, -64); break;
    case SDLK_DOWN: view_scroll(app, 0, 64); break;
    case SDLK_h: snprintf(app->message, sizeof app->message, "%s", kHelp); break;
    case SDLK_q:
    case SDLK_ESCAPE: app->quit = 1; break;
    default: break;
    }
}

/* Routes one SDL event to the key handler, the prompt, the view or the tool. The flags stroking,
   selecting and panning say which drag a later motion or release belongs to. */
static void event(App* app, const SDL_Event* e) {
    double x, y;
    switch (e->type) {
    case SDL_QUIT: app->quit = 1; break;
    case SDL_WINDOWEVENT:
        if (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) view_resize(app, e->window.data1, e->window.data2);
        if (e->window.event == SDL_WINDOWEVENT_EXPOSED) app->redrawAll = 1;
        break;
    case SDL_KEYDOWN: key(app, &e->key); break;
    case SDL_TEXTINPUT:
        /* The strict < leaves room for the terminating zero: with 512 bytes, 508 held plus 3 new
           fit, 509 plus 3 do not. Text that does not fit is dropped whole. */
        if (app->prompt != PromptNone && strlen(app->input) + strlen(e->text.text) < sizeof app->input)
            strcat(app->input, e->text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
        /* Presses on the panel, or while a prompt is open, start nothing. */
        if (e->button.y >= app->canvasHeight || app->prompt != PromptNone) break;
        view_image_point(app, e->button.x, e->button.y, &x, &y);
        if (e->button.button == SDL_BUTTON_LEFT && !app->stroking && !app->selecting) {
            app->message[0] = 0;
            if (is_stroke_tool(app->tool))
                stroke_begin(app, x, y);
            else
                select_begin(app, x, y);
        } else if (e->button.button == SDL_BUTTON_RIGHT || e->button.button == SDL_BUTTON_MIDDLE) {
            app->panning = 1;
            app->panX = e->button.x;
            app->panY = e->button.y;
        }
        break;
    case SDL_MOUSEMOTION:
        /* A stroke takes the motion before a pan does, so pressing the right button in mid-stroke
           does not divert it. */
        if (app->stroking) {
            view_image_point(app, e->motion.x, e->motion.y, &x, &y);
            stroke_move(app, x, y);
        } else if (app->panning) {
            /* The distance runs from the pointer back to the anchor, so the picture follows the
               hand: dragging right scrolls left. */
            const int dx = app->panX - e->motion.x, dy = app->panY - e->motion.y;
            const int up = app->up > app->down ? app->up : 1, down = app->down > app->up ? app->down : 1;
            /* Waits until the pointer has moved at least one image pixel, leaving the anchor in
               place meanwhile. At scale 4:1 a move of 3 would divide to 0 and be lost if the
               anchor followed; at 1:2 one window pixel scrolls 2 image pixels. */
            if (abs(dx) >= up || abs(dy) >= up) {
                view_scroll(app, dx * down / up, dy * down / up);
                app->panX = e->motion.x;
                app->panY = e->motion.y;
            }
        }
        break;
    case SDL_MOUSEBUTTONUP:
        /* Releases are handled wherever they happen, even over the panel, so a drag begun on the
           canvas can end there. */
        view_image_point(app, e->button.x, e->button.y, &x, &y);
        if (e->button.button == SDL_BUTTON_LEFT && app->stroking) {
            /* Carries the stroke to the release point first, which may lie beyond the last motion
               event. */
            stroke_move(app, x, y);
            stroke_end(app);
        } else if (e->button.button == SDL_BUTTON_LEFT && app->selecting) {
            select_end(app, x, y);
        } else if (e->button.button != SDL_BUTTON_LEFT) {
            app->panning = 0;
        }
        break;
    case SDL_MOUSEWHEEL: {
        int mx, my;
        SDL_GetMouseState(&mx, &my);
        if (e->wheel.y != 0) view_zoom(app, e->wheel.y > 0 ? 1 : -1, mx, my);
        break;
    }
    default: break;
    }
}

/* Accepts text such as 640x480 with both numbers positive. A failed parse may already have written
   w, which does no harm because main then stops with the usage text. */
static int size_argument(const char* text, int* w, int* h) {
    return sscanf(text, "%dx%d", w, h) == 2 && *w > 0 && *h > 0;
}

int main(int argc, char** argv) {
    App app;
    memset(&app, 0, sizeof app);
    int imageWidth = 1600, imageHeight = 1200, windowWidth = 1024, windowHeight = 768, tablet = 1, exitAfter = 0;
    const char *open = NULL, *replay = NULL, *save = NULL;
    for (int i = 1; i < argc; ++i) {
        /* An option with a missing or malformed value matches no branch and falls through to the
           usage message, before SDL is started. */
        if (strcmp(argv[i], "--size") == 0 && i + 1 < argc && size_argument(argv[i + 1], &imageWidth, &imageHeight))
            ++i;
        else if (strcmp(argv[i], "--window") == 0 && i + 1 < argc &&
                 size_argument(argv[i + 1], &windowWidth, &windowHeight))
            ++i;
        else if (strcmp(argv[i], "--open") == 0 && i + 1 < argc)
            open = argv[++i];
        else if (strcmp(argv[i], "--save") == 0 && i + 1 < argc)
            save = argv[++i];
        else if (strcmp(argv[i], "--no-tablet") == 0)
            tablet = 0;
        else if (strcmp(argv[i], "--replay") == 0 && i + 1 < argc)
            replay = argv[++i];
        else if (strcmp(argv[i], "--exit") == 0)
            exitAfter = 1;
        else {
            fprintf(stderr,
                    "usage: orvpaint [--size WxH] [--window WxH] [--open FILE] [--save PATH] [--no-tablet]\n"
                    "       orvpaint --replay TRACE [--exit]\n");
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "orvpaint: %s\n", SDL_GetError());
        return 1;
    }
    app.window = SDL_CreateWindow("orvpaint", 0, 0, windowWidth, windowHeight, SDL_WINDOW_RESIZABLE);
    if (app.window == NULL) {
        fprintf(stderr, "orvpaint: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    /* SDL starts with text input on where there is no on-screen keyboard; it stays off here until
       start_prompt needs it. */
    SDL_StopTextInput();
    view_resize(&app, windowWidth, windowHeight);
    app.up = app.down = 1;
    /* Rect is inclusive, so the zeroed one from memset would mean the single pixel (0, 0); right <
       left makes it empty. */
    app.dirty = (Rect){0, 0, -1, -1};
    app.tool = ToolBrush;
    app.size = 24;
    app.opacity = 100;
    app.mixMode = 32;
    app.colour = 5;
    /* Effects are called by name once the engine exports them. */
    void* process = dlsym(RTLD_DEFAULT, "ORV_IPLImageProcess");
    /* Copies the bytes because ISO C defines no cast from an object pointer to a function pointer.
       If the symbol is not found the pointer stays NULL, and document_effect then reports that
       there are no effects. */
    memcpy(&app.imageProcess, &process, sizeof process);

    int status = 0;
    if (replay != NULL) {
        status = replay_in_window(&app, replay, exitAfter);
    } else {
        ORV_IPLInit(0);
        /* Has to come before the document is made: the glyphs are drawn in an engine image that is
           created and deleted in this call. */
        panel_build_font(&app);
        if (!(open != NULL ? document_open(&app, open) : document_new(&app, imageWidth, imageHeight))) {
            fprintf(stderr, "orvpaint: %s\n", app.message[0] ? app.message : "no image");
            status = 1;
            /* Setting quit skips the first frame, the ready line and the event loop, while the
               cleanup below still runs and status 1 is returned. */
            app.quit = 1;
        }
        /* ctrl+s saves where --save says, else over the file opened. */
        if (save != NULL) snprintf(app.path, sizeof app.path, "%s", save);
        /* The pen is used just when both calls succeed; otherwise the program carries on with the
           mouse. */
        if (tablet && ORV_InitTablet(NULL) != 0) app.tablet = ORV_SetTabletOrigin() != 0;
        tool_apply(&app);
        if (!app.quit) {
            view_present(&app);
            announce("ready", NULL);
        }
        while (!app.quit) {
            SDL_Event e;
            /* Sleeps until something happens, then the inner loop drains whatever else is queued
               before one frame is drawn. A burst of motion events thus costs a single render, yet
               each still adds its point to the stroke. */
            if (!SDL_WaitEvent(&e)) break;
            event(&app, &e);
            while (!app.quit && SDL_PollEvent(&e)) event(&app, &e);
            view_present(&app);
        }
        if (app.tablet) ORV_CloseTablet();
        ORV_DeleteImage();
        ORV_IPLExit();
    }
    /* Either buffer may still be NULL, for instance when its allocation failed, and free accepts
       that. */
    free(app.view);
    free(app.glyphs);
    SDL_DestroyWindow(app.window);
    SDL_Quit();
    return status;
}
