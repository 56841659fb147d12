/* The view: which image pixels the canvas shows at which scale, and drawing them.
 *
 * The canvas shows the image from pixel (scrollX, scrollY) at scale (up, down): magnified,
 * each image pixel is up x up view pixels; reduced, the view shows every down-th pixel. A
 * stroke redraws only the view pixels of its dirty image rectangle: ORV_Render writes them
 * straight into their place in the view buffer (ORV_SetViewSize bounds what it writes). */
#include <stdlib.h>
#include <string.h>

#include "orvpaint.h"

/* Scales from 1:4 to 16:1, as (up, down). */
static const int kScales[][2] = {{1, 4}, {1, 3}, {1, 2}, {1, 1},  {2, 1}, {3, 1},
                                 {4, 1}, {6, 1}, {8, 1}, {12, 1}, {16, 1}};
enum { kScaleCount = sizeof kScales / sizeof *kScales };

void view_resize(App* app, int width, int height) {
    app->canvasWidth = width > 1 ? width : 1;
    app->canvasHeight = height - kPanelHeight > 1 ? height - kPanelHeight : 1;
    free(app->view);
    app->view = (uint8_t*)calloc((size_t)app->canvasWidth * app->canvasHeight, 3);
    app->redrawAll = 1;
}

void view_image_point(const App* app, int windowX, int windowY, double* x, double* y) {
    if (app->up >= app->down) {
        *x = app->scrollX + (double)windowX / app->up;
        *y = app->scrollY + (double)windowY / app->up;
    } else {
        *x = app->scrollX + (double)windowX * app->down;
        *y = app->scrollY + (double)windowY * app->down;
    }
}

/* Image pixels across `viewPixels` view pixels. */
static int image_extent(const App* app, int viewPixels) {
    return app->up >= app->down ? (viewPixels + app->up - 1) / app->up : viewPixels * app->down;
}

static void clamp_scroll(App* app) {
    const int maxX = app->imageWidth - image_extent(app, app->canvasWidth);
    const int maxY = app->imageHeight - image_extent(app, app->canvasHeight);
    if (app->scrollX > maxX) app->scrollX = maxX;
    if (app->scrollY > maxY) app->scrollY = maxY;
    if (app->scrollX < 0) app->scrollX = 0;
    if (app->scrollY < 0) app->scrollY = 0;
    /* Reduced, the view samples a grid that starts at the scroll position. */
    if (app->down > 1) app->scrollX -= app->scrollX % app->down, app->scrollY -= app->scrollY % app->down;
}

/* Zooms by scale steps, keeping the image point under the window point where it is. */
void view_zoom(App* app, int steps, int windowX, int windowY) {
    int i = 0;
    while (i < kScaleCount && !(kScales[i][0] == app->up && kScales[i][1] == app->down)) ++i;
    if (i == kScaleCount) i = 3;
    int j = i + steps;
    if (j < 0) j = 0;
    if (j >= kScaleCount) j = kScaleCount - 1;
    if (steps == 0) j = 3;
    double x, y;
    view_image_point(app, windowX, windowY, &x, &y);
    app->up = kScales[j][0];
    app->down = kScales[j][1];
    double nx, ny;
    view_image_point(app, windowX, windowY, &nx, &ny);
    app->scrollX += (int)(x - nx);
    app->scrollY += (int)(y - ny);
    clamp_scroll(app);
    app->redrawAll = 1;
}

void view_scroll(App* app, int dx, int dy) {
    app->scrollX += dx;
    app->scrollY += dy;
    clamp_scroll(app);
    app->redrawAll = 1;
}

void view_mark(App* app, Rect r) {
    if (r.right < r.left || r.bottom < r.top) return;
    if (app->dirty.right < app->dirty.left) {
        app->dirty = r;
        return;
    }
    if (r.left < app->dirty.left) app->dirty.left = r.left;
    if (r.top < app->dirty.top) app->dirty.top = r.top;
    if (r.right > app->dirty.right) app->dirty.right = r.right;
    if (r.bottom > app->dirty.bottom) app->dirty.bottom = r.bottom;
}

/* Renders image pixels [x0, x1) x [y0, y1), aligned to the view's grid, into their place in the
 * view buffer; returns the view rectangle written. */
static SDL_Rect render_area(App* app, int x0, int y0, int x1, int y1) {
    SDL_Rect out = {0, 0, 0, 0};
    const int up = app->up > app->down ? app->up : 1, down = app->down > app->up ? app->down : 1;
    if (x0 < app->scrollX) x0 = app->scrollX;
    if (y0 < app->scrollY) y0 = app->scrollY;
    if (x1 > app->imageWidth) x1 = app->imageWidth;
    if (y1 > app->imageHeight) y1 = app->imageHeight;
    x0 -= (x0 - app->scrollX) % down;
    y0 -= (y0 - app->scrollY) % down;
    if (x1 <= x0 || y1 <= y0) return out;
    out.x = (x0 - app->scrollX) * up / down;
    out.y = (y0 - app->scrollY) * up / down;
    if (out.x >= app->canvasWidth || out.y >= app->canvasHeight) return out;
    out.w = ((x1 - x0) * up + down - 1) / down;
    out.h = ((y1 - y0) * up + down - 1) / down;
    if (out.w > app->canvasWidth - out.x) out.w = app->canvasWidth - out.x;
    if (out.h > app->canvasHeight - out.y) out.h = app->canvasHeight - out.y;
    const int stride = app->canvasWidth * 3;
    ORV_SetScale(app->up, app->down);
    ORV_SetViewSize(out.w, out.h);
    ORV_Render(app->view + (size_t)out.y * stride + (size_t)out.x * 3, stride, x0, y0, x1 - x0, y1 - y0);
    return out;
}

static void show(App* app, SDL_Surface* surface, SDL_Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    const int stride = app->canvasWidth * 3;
    SDL_LockSurface(surface);
    SDL_ConvertPixels(
        r.w, r.h, SDL_PIXELFORMAT_BGR24, app->view + (size_t)r.y * stride + (size_t)r.x * 3, stride,
        surface->format->format,
        (uint8_t*)surface->pixels + (size_t)r.y * surface->pitch + (size_t)r.x * surface->format->BytesPerPixel,
        surface->pitch);
    SDL_UnlockSurface(surface);
}

void view_present(App* app) {
    SDL_Surface* surface = SDL_GetWindowSurface(app->window);
    if (surface == NULL) return;
    SDL_Rect shown[2];
    int count = 0;
    if (app->redrawAll) {
        /* Where the image does not reach, the canvas is grey. */
        memset(app->view, 0x50, (size_t)app->canvasWidth * app->canvasHeight * 3);
        const SDL_Rect r =
            render_area(app, app->scrollX, app->scrollY, app->scrollX + image_extent(app, app->canvasWidth),
                        app->scrollY + image_extent(app, app->canvasHeight));
        (void)r;
        show(app, surface, (SDL_Rect){0, 0, app->canvasWidth, app->canvasHeight});
        shown[count++] = (SDL_Rect){0, 0, app->canvasWidth, app->canvasHeight};
    } else if (app->dirty.right >= app->dirty.left) {
        const SDL_Rect r =
            render_area(app, app->dirty.left, app->dirty.top, app->dirty.right + 1, app->dirty.bottom + 1);
        show(app, surface, r);
        if (r.w > 0 && r.h > 0) shown[count++] = r;
    }
    panel_draw(app, surface);
    shown[count++] = (SDL_Rect){0, app->canvasHeight, app->canvasWidth, kPanelHeight};
    SDL_UpdateWindowSurfaceRects(app->window, shown, count);
    app->redrawAll = 0;
    app->dirty = (Rect){0, 0, -1, -1};
}
