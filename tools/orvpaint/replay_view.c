/* orvpaint --replay: replays a trace and shows every view the recorded host rendered, as it
 * rendered it; then the last view and the verdict, until the window is closed (or at once
 * with --exit, whose exit status is the replay's: 0 when every picture matched). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "orvpaint.h"
#include "replay.h"

typedef struct {
    App* app;
    uint8_t* last; /* the host's whole view buffer after its last render */
    size_t lastSize;
    int64_t lastStep;
    uint32_t shownAt;
} ReplayWindow;

/* The recorded host's view buffer as B, G, R rows of `step` bytes, top-left in the canvas. */
static void show_view(const ReplayWindow* w) {
    App* app = w->app;
    SDL_Surface* s = SDL_GetWindowSurface(app->window);
    if (s == NULL || w->last == NULL || w->lastStep < 3) return;
    int width = (int)(w->lastStep / 3), height = (int)(w->lastSize / (size_t)w->lastStep);
    if (width > s->w) width = s->w;
    if (height > app->canvasHeight) height = app->canvasHeight;
    SDL_LockSurface(s);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_BGR24, w->last, (int)w->lastStep, s->format->format, s->pixels,
                      s->pitch);
    SDL_UnlockSurface(s);
}

static void after_call(void* user, const ReplayCall* call) {
    ReplayWindow* w = (ReplayWindow*)user;
    if (strcmp(call->name, "ORV_Render") != 0 || call->regions[0] == NULL || call->integers[1] <= 0) return;
    if (w->lastSize != call->regionSizes[0]) {
        free(w->last);
        w->last = (uint8_t*)malloc(call->regionSizes[0]);
        w->lastSize = w->last != NULL ? call->regionSizes[0] : 0;
    }
    if (w->last == NULL) return;
    memcpy(w->last, call->regions[0], w->lastSize);
    w->lastStep = call->integers[1];
    /* At most one frame in sixty of a second; the replay itself runs at full speed. */
    if (SDL_GetTicks() - w->shownAt >= 16) {
        show_view(w);
        SDL_UpdateWindowSurface(w->app->window);
        SDL_PumpEvents();
        w->shownAt = SDL_GetTicks();
    }
}

int replay_in_window(App* app, const char* trace, int exitAfter) {
    ReplayWindow w = {app, NULL, 0, 0, 0};
    ReplayOptions options = {0};
    ReplayHooks hooks = {after_call, &w};
    ReplayResult result;
    options.trace = trace;
    const int status = orv_replay(&options, &hooks, &result);
    snprintf(app->message, sizeof app->message, "replayed %ld calls: %s", result.calls,
             status == 0       ? "every picture as recorded"
                 : status == 1 ? "pictures differ from the recording"
                               : "the trace could not be replayed");
    printf("orvpaint: %s (%ld outputs, %ld differ; %ld checkpoints, %ld differ)\n", app->message, result.outputsChecked,
           result.outputsDiffer, result.checkpoints, result.checkpointsDiffer);
    fflush(stdout);
    /* The replay is over: the engine may now draw the panel's letters. */
    ORV_IPLInit(0);
    panel_build_font(app);
    app->current = 1;
    SDL_Surface* s = SDL_GetWindowSurface(app->window);
    if (s != NULL) {
        SDL_FillRect(s, NULL, SDL_MapRGB(s->format, 0x50, 0x50, 0x50));
        show_view(&w);
        panel_draw(app, s);
        SDL_UpdateWindowSurface(app->window);
    }
    printf("orvpaint: ready\n");
    fflush(stdout);
    while (!exitAfter) {
        SDL_Event e;
        if (!SDL_WaitEvent(&e)) break;
        if (e.type == SDL_QUIT ||
            (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_q || e.key.keysym.sym == SDLK_ESCAPE)))
            break;
        if (e.type == SDL_WINDOWEVENT && s != NULL) {
            s = SDL_GetWindowSurface(app->window);
            show_view(&w);
            panel_draw(app, s);
            SDL_UpdateWindowSurface(app->window);
        }
    }
    ORV_IPLExit();
    free(w.last);
    return status;
}
