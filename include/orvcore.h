/*
 * orvcore - a painting engine library.
 *
 * One image of up to 10000 x 10000 pixels, made of 64 layer slots of 16 bits per channel
 * (slot 0 the tracing image, slot 1 the background, slots 2..63 composited layers), driven
 * through the flat functions below. The engine keeps all state itself; pixels cross this
 * interface in host buffers that the host owns and lends for the duration of one call.
 *
 * Conventions that hold for every function:
 *  - Calls come one at a time from one thread. Nothing here starts a thread, except the one
 *    that keeps a copied picture on offer on the clipboard (see ORV_ToClipboard).
 *  - Failures never end in a crash or an exception: a call that cannot do its work returns
 *    its "nothing" value (0, -1 for a colour word, or no effect) and, where stated, records a
 *    text that ORV_GetLastError returns. Nothing clears that text but ORV_SetLastError.
 *  - Layer numbers are 0..63; any other number makes a call do nothing. A call that needs an
 *    image, a current layer (chosen with ORV_SetLayer) or an occupied slot does nothing
 *    without one, and so does a call whose layer plane is smaller than the image when it
 *    walks the image area.
 *  - Null pointers make a call do nothing. The size of a non-null host buffer cannot be
 *    checked: each function says what it must hold. A row step is in bytes and may be
 *    negative for a bottom-up buffer.
 *  - Pixel formats: RGBA64 (four unsigned 16-bit values R, G, B, A), RGBA32 (bytes R, G, B, A),
 *    RGB24 (bytes R, G, B). Eight bits become sixteen by a shift left by 8 (255 -> 0xFF00);
 *    sixteen become eight by the high byte.
 *  - "Image-sized" means ImageWidth x ImageHeight pixels.
 */
#ifndef ORVCORE_H
#define ORVCORE_H

#include <stdint.h>

#if defined(_WIN32)
/* orvcore.dll exports each function under its decorated __stdcall name, "_ORV_CreateImage@20"
 * (its list of exports says so; the library's own build marks nothing). A host that links the
 * static library defines ORV_STATIC. */
#  define ORV_CALL __stdcall
#  if defined(ORV_BUILDING_LIBRARY) || defined(ORV_STATIC)
#    define ORV_EXPORT
#  else
#    define ORV_EXPORT __declspec(dllimport)
#  endif
#else
#  define ORV_CALL
#  if defined(ORV_BUILDING_LIBRARY)
#    define ORV_EXPORT __attribute__((visibility("default")))
#  else
#    define ORV_EXPORT
#  endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Image lifecycle and error text ================================================== */

/* Sizes the image (a side below 0 or above 10000 becomes 100; 0 is accepted), the tool
 * buffers for tools up to toolBufferSize pixels (held to 0..1000, the largest tool), the mask
 * (fully selected) and the undo back buffer. No layer exists and none is current afterwards.
 * An image that exists is released first. A failed allocation records "CreateImage Excpt" and
 * leaves the buffers made so far; when the tool buffers are not all made, the tool buffer
 * size is 0. */
ORV_EXPORT void ORV_CALL ORV_CreateImage(void* hostWindow, int32_t width, int32_t height, int32_t toolBufferSize, int32_t reserved);
/* Rebuilds every image- and tool-sized buffer for a new size (the tool buffer size held as by
 * ORV_CreateImage); the layers stay as they are.
 * The mask becomes fully selected and the undo history empty. When the current layer holds
 * fewer pixels than the new size, the back buffer starts transparent black instead of as a
 * copy of it. Failure text "NewSize Excpt". */
ORV_EXPORT void ORV_CALL ORV_NewSize(void* hostWindow, int32_t width, int32_t height, int32_t toolBufferSize, int32_t reserved);
/* Releases the image's buffers and every layer plane. Harmless without an image. */
ORV_EXPORT void ORV_CALL ORV_DeleteImage(void);
/* Stores at most 511 characters of text (null stores an empty text). */
ORV_EXPORT void ORV_CALL ORV_SetLastError(const char* text);
/* The last error text; the pointer stays valid for the library's lifetime. */
ORV_EXPORT const char* ORV_CALL ORV_GetLastError(void);
/* The current layer's number (0 before the first ORV_SetLayer). */
ORV_EXPORT int32_t ORV_CALL ORV_GetLayerNum(void);
/* How many of the 64 slots (slot 0 included) hold a pixel plane. */
ORV_EXPORT int32_t ORV_CALL ORV_GetLayerCount(void);

/* ==== Random seed ======================================================================= */

/* Seeds the engine's generator; the grit tables follow at the next image creation or resize. */
ORV_EXPORT void ORV_CALL ORV_SetRandomSeed(uint32_t seed);

/* ==== Layers and their options ========================================================== */

/* Makes the slot hold a width x height plane of transparent white (0xFFFF, 0xFFFF, 0xFFFF, 0)
 * and returns 1; a plane of another size is replaced. 0 for a layer number outside 0..63, a
 * negative size, or a failed allocation ("CreateLayer Excpt"; the slot is then empty). A width
 * of 2^29 or more fails as an allocation does, on every platform. */
ORV_EXPORT int32_t ORV_CALL ORV_CreateLayer(int32_t layer, int32_t width, int32_t height);
/* Releases the slot's plane; size and options stay. */
ORV_EXPORT void ORV_CALL ORV_DeleteLayer(int32_t layer);
/* Makes the layer current and snapshots it and the mask for undo. Leaving a visible
 * "Texturize3" layer builds the paper texture from it; entering one drops the texture. */
ORV_EXPORT void ORV_CALL ORV_SetLayer(int32_t layer);
/* Exchanges the whole contents of two slots (pixels, size, options). */
ORV_EXPORT void ORV_CALL ORV_SwapLayers(int32_t layerA, int32_t layerB);
/* Visibility and alpha lock (low bytes), opacity in percent (stored as percent x 2.56,
 * truncated, in 16 bits) and the blend-mode name (exact, case-sensitive; a null or unknown
 * name selects "Normal"; a name of 50 or more characters is not stored). Recomputes the top
 * layer. */
ORV_EXPORT void ORV_CALL ORV_SetLayerOptions(int32_t layer, int32_t visible, int32_t alphaLock, int32_t opacityPercent, const char* blendName);
/* Every alpha of the slot becomes the low 16 bits of alpha. */
ORV_EXPORT void ORV_CALL ORV_SetLayerAlpha(int32_t layer, int32_t alpha);
/* Folds the layer opacity into its alpha ((A x Opacity) >> 8) and sets the opacity to 100 %. */
ORV_EXPORT void ORV_CALL ORV_NormalizeLayerAlpha(int32_t layer);
/* A becomes 0xFFFF - A on every pixel of the slot. */
ORV_EXPORT void ORV_CALL ORV_InvertAlpha(int32_t layer);
/* A becomes 255 - A on every pixel of an image-sized RGBA32 buffer. */
ORV_EXPORT void ORV_CALL ORV_InvertAlpha_RGBA32(uint8_t* buffer);
/* On the current layer, every pixel with alpha below 256 becomes (red, green, blue) x 257
 * with alpha 0. */
ORV_EXPORT void ORV_CALL ORV_SetColorAlpha(int32_t red, int32_t green, int32_t blue);
/* Loads the staging picture into the current layer through the mask; returns the rows
 * loaded (0 without a staging picture). */
ORV_EXPORT int32_t ORV_CALL ORV_SetInNewRGBA(void);

/* ==== Pixel transfer, fills and colour readers ========================================== */

/* Loads a B, G, R buffer (3 bytes a pixel) into the current layer: the first
 * min(width, ImageWidth) columns of the first min(height, ImageHeight) rows, alpha 0xFFFF. */
ORV_EXPORT void ORV_CALL ORV_Load(const uint8_t* bgr, int32_t rowStep, int32_t width, int32_t height);
/* The mask-weighted load of an RGBA32 buffer of at least width x height pixels into a
 * slot: with useMask (low byte) set and the mask active or the paper texture present, each
 * pixel blends by its weight; otherwise it is replaced. Returns the rows written,
 * min(height, the slot's height); 0 for an empty slot or a null buffer. */
ORV_EXPORT int32_t ORV_CALL ORV_LoadRGBA32Layer(const uint8_t* rgba, int32_t rowStep, int32_t layer, int32_t width, int32_t height, int32_t useMask);
/* ORV_LoadRGBA32Layer into the current layer at its own size. */
ORV_EXPORT int32_t ORV_CALL ORV_LoadRGBA32(const uint8_t* rgba, int32_t rowStep, int32_t useMask);
/* ORV_LoadRGBA32Layer with the mask. */
ORV_EXPORT int32_t ORV_CALL ORV_LoadRGBA32Into(const uint8_t* rgba, int32_t rowStep, int32_t layer, int32_t width, int32_t height);
/* Inflates a block made by ORV_GetRGBA32LayerCompressed and loads it into the slot, mask not
 * consulted. A block that does not inflate to the slot's whole width x height x 4 bytes is
 * refused: the layer stays as it was and "LoadRGBA32LayerCompressed Excpt" is recorded. */
ORV_EXPORT void ORV_CALL ORV_LoadRGBA32LayerCompressed(const uint8_t* data, int32_t reserved, int32_t dataLength, int32_t layer);
/* The mask-weighted load of an image-sized RGB24 buffer into the current layer's colour;
 * alpha is never changed. */
ORV_EXPORT void ORV_CALL ORV_LoadRGB24(const uint8_t* rgb, int32_t rowStep);
/* Copies the image area of a slot into an image-sized RGBA64 buffer. */
ORV_EXPORT void ORV_CALL ORV_GetRGBA64Layer(uint8_t* rgba64, int32_t rowStep, int32_t layer);
/* The image area of a slot as RGBA32 high bytes into an image-sized buffer. */
ORV_EXPORT void ORV_CALL ORV_GetRGBA32Layer(uint8_t* rgba, int32_t rowStep, int32_t layer);
/* ORV_GetRGBA32Layer of the current layer. */
ORV_EXPORT void ORV_CALL ORV_GetRGBA32(uint8_t* rgba, int32_t rowStep);
/* The current layer as RGB24 high bytes into an image-sized buffer. */
ORV_EXPORT void ORV_CALL ORV_GetRGB24(uint8_t* rgb, int32_t rowStep);
/* Deflates the slot's image area (RGBA32, rows of ImageWidth x 4 bytes) into output; returns
 * the compressed length, or 0 when the slot is empty or outputCapacity is too small
 * (ImageWidth x ImageHeight x 4 + 1 % + 64 bytes always suffice). Failure text
 * "GetRGBA32Layer Excpt". */
ORV_EXPORT int32_t ORV_CALL ORV_GetRGBA32LayerCompressed(uint8_t* output, int32_t reserved, int32_t outputCapacity, int32_t layer);
/* One 16-bit channel of pixel (x, y) of the current layer; 0 outside the image. */
ORV_EXPORT int32_t ORV_CALL ORV_GetRed64(int32_t x, int32_t y);
ORV_EXPORT int32_t ORV_CALL ORV_GetGreen64(int32_t x, int32_t y);
ORV_EXPORT int32_t ORV_CALL ORV_GetBlue64(int32_t x, int32_t y);
ORV_EXPORT int32_t ORV_CALL ORV_GetAlpha64(int32_t x, int32_t y);
/* Colour readers: 0x00RRGGBB of high bytes, or -1 for a pixel whose alpha is below 256.
 * Coordinates are clamped to the image. A plane that is not there reads as -1, except where
 * stated. */
/* The pixel of an image-sized RGBA64 plane the host gives. */
ORV_EXPORT int32_t ORV_CALL ORV_GetColorAt(int32_t x, int32_t y, const uint16_t* plane);
/* The current layer. */
ORV_EXPORT int32_t ORV_CALL ORV_GetColorAtSurface(int32_t x, int32_t y);
/* The undo snapshot of the current layer. */
ORV_EXPORT int32_t ORV_CALL ORV_GetColorAtUnderLayer(int32_t x, int32_t y);
/* A slot. */
ORV_EXPORT int32_t ORV_CALL ORV_GetColorAtLayer(int32_t x, int32_t y, int32_t layer);
/* The undo snapshot while there is an entry to undo; 0 otherwise. */
ORV_EXPORT int32_t ORV_CALL ORV_GetColorAtHistory(int32_t x, int32_t y);
/* The tracing image (slot 0); 0 when it is empty. */
ORV_EXPORT int32_t ORV_CALL ORV_GetColorAtTrace(int32_t x, int32_t y);
/* Fills the current layer's image area with 8-bit (red, green, blue, alpha) << 8; no mask. */
ORV_EXPORT void ORV_CALL ORV_Clear(int32_t red, int32_t green, int32_t blue, int32_t alpha);
/* Fills an image-sized RGBA64 host buffer with 16-bit values. */
ORV_EXPORT void ORV_CALL ORV_ClearRGBA64(uint8_t* rgba64, int32_t rowStep, int32_t red, int32_t green, int32_t blue, int32_t alpha);
/* Fills an image-sized RGBA32 host buffer with bytes. */
ORV_EXPORT void ORV_CALL ORV_ClearRGBA32(uint8_t* rgba, int32_t rowStep, int32_t red, int32_t green, int32_t blue, int32_t alpha);
/* Image-sized RGBA64 input to RGBA32 output, high bytes. */
ORV_EXPORT void ORV_CALL ORV_GetRGBA32FromRGBA64(uint8_t* output, int32_t outputRowStep, const uint8_t* input, int32_t inputRowStep);
/* Image-sized RGBA64 input to RGB24 output, alpha dropped. */
ORV_EXPORT void ORV_CALL ORV_GetRGB24FromRGBA64(uint8_t* output, int32_t outputRowStep, const uint8_t* input, int32_t inputRowStep);
/* The width x height rectangle at (x, y) of an RGBA64 input with rows of inputRowPixels
 * pixels into packed RGBA32 rows (width x 4 bytes). Not clipped: the input must hold it. */
ORV_EXPORT void ORV_CALL ORV_RGBA64RectToRGBA32(const uint16_t* input, int32_t x, int32_t y, int32_t width, int32_t height, int32_t inputRowPixels, int32_t reserved, uint8_t* output);
/* The same into packed RGB24 rows (width x 3 bytes). */
ORV_EXPORT void ORV_CALL ORV_RGBA64RectToRGBA24(const uint16_t* input, int32_t x, int32_t y, int32_t width, int32_t height, int32_t inputRowPixels, int32_t reserved, uint8_t* output);
/* Writes the high bytes of 16-bit (red, green, blue) at (x, y) of an image-sized RGB24
 * buffer; nothing outside the image. */
ORV_EXPORT void ORV_CALL ORV_SetPixelRGB24(uint8_t* rgb, int32_t rowStep, int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue);

/* ==== Blend modes and merging =========================================================== */

/* Lays a slot's image area over another slot's under the source's blend mode and opacity
 * (its own visibility is not consulted), through the layer mask of slot layer + 1 when that
 * is a visible "Layer Mask" layer and layer is below the top layer. Neither slot is cleared.
 * An opacity stored above 100 % acts as 100 %.
 * Does nothing without an image, for numbers outside 0..63, or when either plane is missing
 * or smaller than the image. A layer may be merged onto itself. */
ORV_EXPORT void ORV_CALL ORV_MergeLayer(int32_t layer, int32_t targetLayer);
/* The same onto an image-sized RGBA64 plane the host lends (rows of ImageWidth x 4 values). */
ORV_EXPORT void ORV_CALL ORV_MergeLayerInto(int32_t layer, uint16_t* rgba64);

/* ==== View rendering and its settings =================================================== */

/* Composites the width x height image area at (x, y) into a 24-bit host buffer: view row r
 * at bgr + r * rowStep, bytes B, G, R per view pixel, opaque. The background (slot 1, or
 * the 8 x 8 transparency checker where it is hidden or missing) and every visible layer up
 * to the top one under its blend mode, opacity and layer mask, with the paint layer directly
 * above the current layer; then the tracing image, the mask tint and the grid as set. The
 * area is clamped to the image (a negative x or y starts at 0 without shortening the size);
 * at scale (up, down) up > down repeats each image pixel up x up times, up < down shows every
 * down-th pixel of every down-th row; the output is at most ViewSize view pixels. The buffer
 * must hold ViewSize rows of ViewSize width x 3 bytes; it is only written. Does nothing
 * without an image, a current layer or a buffer. */
ORV_EXPORT void ORV_CALL ORV_Render(uint8_t* bgr, int32_t rowStep, int32_t x, int32_t y, int32_t width, int32_t height);
/* The view scale: up > down magnifies by up, up < down reduces by down, equal is 1:1. Values
 * below 1 act as 1 in the render. Reset to (1, 1) by a new image or size. */
ORV_EXPORT void ORV_CALL ORV_SetScale(int32_t up, int32_t down);
/* Stored only: the render takes its position as arguments. */
ORV_EXPORT void ORV_CALL ORV_SetOffset(int32_t x, int32_t y);
/* The size of the host's view buffer in view pixels; the render never writes beyond it. */
ORV_EXPORT void ORV_CALL ORV_SetViewSize(int32_t width, int32_t height);
/* With the low byte set, the tracing image (slot 0) is averaged into the view. */
ORV_EXPORT void ORV_CALL ORV_SetTracingMode(int32_t on);
/* With the low byte set (and the mask active), protected areas show darkened with a blue
 * checker tint. */
ORV_EXPORT void ORV_CALL ORV_DisplayMask(int32_t on);
/* With the low byte set, grid lines (bytes 20, 20, 20) are drawn every GridSpacing image
 * pixels. */
ORV_EXPORT void ORV_CALL ORV_SetGrid(int32_t on);
/* The grid's distance in image pixels (20 at load); below 1 no grid is drawn. */
ORV_EXPORT void ORV_CALL ORV_SetGridSpacing(int32_t spacing);

/* ==== Tool settings ===================================================================== */

/* Setters store what they are given (with the derived values named) and check nothing; bad
 * values never crash a later dab. Call ORV_SetSize, then ORV_SetTool, before the first dab. */

/* Describes the tool and builds its tip and grit: seeds the generator from the random seed,
 * stores the arguments (softness, blendRemix and invertTip keep their low byte; unused11 and
 * unused13 are accepted and ignored), sets the mix mode to 32, builds the five grit maps when
 * gritSize > 0 (cells of gritSize pixels; a cell is seeded where a noise byte is below
 * gritCoverage, a pixel of it filled where one is below gritFill), replaces them by crops of
 * the grey gritPicture when that names a readable picture larger than the tool + 25 pixels,
 * and builds the tip from tipPicture (resampled to the tool size, turned counter-clockwise
 * about its centre by tipEffectValue degrees, held to -360..360, greyed and scaled by
 * tipStrength) or as a disc with a soft edge of softness/255 of its radius, inverted to a
 * ring when invertTip is not 0. A path shorter than 2 characters or null means none; a
 * picture that cannot be used is skipped silently. Nothing is built without an image or when
 * the tool Size exceeds the tool buffer. Tip values beyond 0..65535 (tipStrength outside
 * 0..1) are clamped. Clears the three one-shot switches. Failure text "SetTool Excpt". */
ORV_EXPORT void ORV_CALL ORV_SetTool(float tipStrength, int32_t gritSize, int32_t gritCoverage, int32_t gritFill, int32_t softness, int32_t colorVary, int32_t drawingLength, int32_t blendStrength, int32_t blendPrimaryColorStrength, int32_t blendRemix, int32_t unused11, int32_t invertTip, int32_t unused13, const char* gritPicture, const char* tipPicture, int32_t tipEffectValue);
/* The paint colour from 8-bit values (low byte of each, shifted left by 8); alpha 0xFFFF. */
ORV_EXPORT void ORV_CALL ORV_SetColor(int32_t red, int32_t green, int32_t blue);
/* The four colours of the bank mix modes, as ORV_SetColor stores a colour. */
ORV_EXPORT void ORV_CALL ORV_SetColorBanks(int32_t red0, int32_t green0, int32_t blue0, int32_t red1, int32_t green1, int32_t blue1, int32_t red2, int32_t green2, int32_t blue2, int32_t red3, int32_t green3, int32_t blue3);
/* Share in 256ths (0..256) of the carried colour when the blend buffer takes up canvas
 * colour; 0 turns the blend buffer off for painting. The inverse follows only when > 0. */
ORV_EXPORT void ORV_CALL ORV_SetBlendStrength(int32_t value);
/* Share in 256ths (0..256) of the paint colour mixed into the carried colour per pixel. */
ORV_EXPORT void ORV_CALL ORV_SetBlendPrimaryColorStrength(int32_t value);
/* Not 0 (low byte): every painted pixel also updates the carried colour. */
ORV_EXPORT void ORV_CALL ORV_SetBlendRemix(int32_t value);
/* A tip pixel whose grit value is above value - 1 is not painted: 0 paints nothing, 256 all. */
ORV_EXPORT void ORV_CALL ORV_SetDensity(int32_t value);
/* Tool opacity in percent; 100 and above are full. */
ORV_EXPORT void ORV_CALL ORV_SetAlpha(int32_t percent);
/* Per-dab colour variation of up to about value / 2 eight-bit steps; 0 or less: none. */
ORV_EXPORT void ORV_CALL ORV_SetColorVary(int32_t value);
/* Not 0: the carried colour's alpha shapes the dab (image brushes). */
ORV_EXPORT void ORV_CALL ORV_SetImageBrushMode(int32_t value);
/* Not 0: every tip pixel that passes the coverage tests is painted at full coverage. */
ORV_EXPORT void ORV_CALL ORV_SetSolidBrushMode(int32_t value);
/* mode 1 samples the tip rotated by degrees; any other mode unrotated. */
ORV_EXPORT void ORV_CALL ORV_SetRotateBrushMode(int32_t mode, int32_t degrees);
/* The brush mix mode (32 normal, 33..48 the blend arithmetic, 249..262 banks, tones and
 * posterizes, 295 bit posterize; any other code paints as 32) and its amount 0..255. Comes
 * after ORV_SetTool, which sets mode 32. */
ORV_EXPORT void ORV_CALL ORV_SetMixMode(int32_t mode, int32_t amount);
/* The tip side in pixels (at most 1000; larger values store 1000) and an unscaled dab. Keep
 * it within the tool buffer size: a larger tool builds and paints nothing. */
ORV_EXPORT void ORV_CALL ORV_SetSize(int32_t size);
/* The drawn dab side, 1..Size (and below 1000), resampling the tip by nearest neighbour. */
ORV_EXPORT void ORV_CALL ORV_SetScaleSize(int32_t size);
/* Per-pixel colour variation; a positive value builds its table (3 x tool buffer size) when
 * the tool buffer size changed since the last build. */
ORV_EXPORT void ORV_CALL ORV_SetPixColorVary(int32_t value);
/* Per-pixel luminance variation (at most 256), with its table as above. */
ORV_EXPORT void ORV_CALL ORV_SetPixLumVary(int32_t value);
/* One step less before a dab picks another grit map and offset. */
ORV_EXPORT void ORV_CALL ORV_DecDrawingLength(void);
/* One-shot switches for the next ORV_DrawDabGrit: ignore the blend buffer, paint into the
 * mask, erase alpha. */
ORV_EXPORT void ORV_CALL ORV_TempDisableBlend(void);
ORV_EXPORT void ORV_CALL ORV_SetMaskMakerOn(void);
ORV_EXPORT void ORV_CALL ORV_SetEraseModeOn(void);

/* ==== Texture =========================================================================== */

/* Builds the paper texture (one byte per pixel, 4..250) from a slot's brightness. A slot
 * that is empty or smaller than the image changes nothing. Failure text
 * "CreateTexture Excpt". */
ORV_EXPORT void ORV_CALL ORV_CreateTexture(int32_t layer);
/* Drops the paper texture. */
ORV_EXPORT void ORV_CALL ORV_DeleteTexture(void);

/* ==== Painting ========================================================================== */

/* Paints one dab of the tool centred on image pixel (x, y): into the paint layer when one
 * exists, else into the current layer; into the mask after ORV_SetMaskMakerOn. Parts of the
 * dab outside the image are clipped; the dirty rectangle grows by the clipped square plus one
 * column and row. Without an image, a built tool or a target (current layer of the image's
 * size, paint layer, or the mask) nothing changes. Clears the three one-shot switches. */
ORV_EXPORT void ORV_CALL ORV_DrawDabGrit(int32_t x, int32_t y);

/* ==== Paint layer ======================================================================= */

/* Makes the paint layer when there is none (image-sized, transparent white; nothing without
 * an image or when memory runs out, so dabs keep going to the current layer) and sets its
 * opacity (trunc(percent x 2.56)) and blend mode: a name of 50 or more characters keeps the
 * name stored before, null keeps it too and selects "Normal". An existing plane keeps its
 * pixels. Returns the blend kind (0 for a name not in the table). */
ORV_EXPORT int32_t ORV_CALL ORV_CreatePaintLayer(int32_t opacityPercent, const char* blendName);
/* Every pixel of the paint layer becomes (0xFFFF, 0xFFFF, 0xFFFF, 0). */
ORV_EXPORT void ORV_CALL ORV_ClearPaintLayer(void);
/* Releases the paint layer; later dabs paint into the current layer. */
ORV_EXPORT void ORV_CALL ORV_DeletePaintLayer(void);
/* Composites the paint layer over slot layer under its blend mode and opacity (with slot
 * layer + 1 as the layer mask when that is a visible "Layer Mask" layer below the top layer),
 * then clears it; it stays for the next stroke. Nothing without a paint layer or when the
 * slot has no plane of the image's size. */
ORV_EXPORT void ORV_CALL ORV_MergePaintLayer(int32_t layer);
/* Softens the paint layer's alpha: pixels whose alpha high byte is 240 or more become opaque,
 * the others take their blurred alpha. Nothing without a paint layer. Failure text
 * "BlurPaintLayerAlpha Excpt". */
ORV_EXPORT void ORV_CALL ORV_BlurPaintLayerAlpha(void);

/* ==== Blend buffer ====================================================================== */

/* Picks up the tool square centred on (x, y) into the blend buffer from an image-sized RGBA64
 * plane (rows of ImageWidth x 4 values), mixing colorStrength/256 (0..256) of the paint
 * colour in: colour channels 1 + ((v x (256 - cs) + colour x cs) >> 8), at most 0xFF00. A
 * transparent pixel gives the paint colour with alpha cs x 256 (with alphaFlag: (256 - cs)
 * x 256, low byte of the factor). When the square is clipped by the image, the whole
 * square's alpha is first set to 0 (alphaFlag: 0xFFFF). Nothing while the blend strength is
 * 0, without an image, with a null plane or a tool larger than the tool buffer. */
ORV_EXPORT void ORV_CALL ORV_DoCopyBlendBuffer(int32_t x, int32_t y, const uint16_t* plane, int32_t colorStrength, int32_t alphaFlag);
/* The same from the current layer, from slot layer, from the undo copy of the current layer
 * as it was before the last change (two names for one call), and from the tracing image;
 * only ORV_CopyBlendBufferSurface takes an alphaFlag (the others use 0). A source without a
 * plane of the image's size changes nothing. */
ORV_EXPORT void ORV_CALL ORV_CopyBlendBufferSurface(int32_t x, int32_t y, int32_t colorStrength, int32_t alphaFlag);
ORV_EXPORT void ORV_CALL ORV_CopyBlendBufferLayer(int32_t layer, int32_t x, int32_t y, int32_t colorStrength);
ORV_EXPORT void ORV_CALL ORV_CopyBlendBufferUnderLayer(int32_t x, int32_t y, int32_t colorStrength);
ORV_EXPORT void ORV_CALL ORV_CopyBlendBufferHistory(int32_t x, int32_t y, int32_t colorStrength);
ORV_EXPORT void ORV_CALL ORV_CopyBlendBufferTrace(int32_t x, int32_t y, int32_t colorStrength);
/* Filters the carried colours of the tool square (alpha stays): 289 grey, 290 inverse, 291
 * values below amount percent become 0, 292 values above it become 0xFF00; any other kind
 * changes nothing. */
ORV_EXPORT void ORV_CALL ORV_FilterBlendBuffer(int32_t kind, int32_t amount);

/* ==== Image brush ======================================================================= */

/* Colour arguments here are 8-bit (low byte used) and stored as v x 257 (255 -> 0xFFFF). A
 * brush made here is Size x Size pixels of the tool (empty for a Size below 1). */

/* Resamples the image brush to the tool Size into the sized brush (reused while its side
 * stays). Nothing without an image brush. Failure text "SizeImageBrush Excpt". */
ORV_EXPORT void ORV_CALL ORV_SizeImageBrush(void);
/* A new opaque image brush of one colour. Failure text "FillImageBrush Excpt". */
ORV_EXPORT void ORV_CALL ORV_FillImageBrush(int32_t red, int32_t green, int32_t blue);
/* Recolours the image brush, keeping every alpha; without one, makes an opaque one. Failure
 * text "ColorImageBrush Excpt". */
ORV_EXPORT void ORV_CALL ORV_ColorImageBrush(int32_t red, int32_t green, int32_t blue);
/* The tool square of the blend buffer becomes the image brush (nothing when the tool is
 * larger than the blend buffer). Failure text "CopyToImageBrush Excpt". */
ORV_EXPORT void ORV_CALL ORV_CopyToImageBrush(void);
/* Sizes the brush, then loads it into the blend buffer keeping keepPercent of what the buffer
 * carried: (old x k + new x (255 - k)) >> 8 with k = trunc(keepPercent x 2.55); 0 copies the
 * brush exactly. Failure text "CopyFromImageBrush Excpt". */
ORV_EXPORT void ORV_CALL ORV_CopyFromImageBrush(int32_t keepPercent);
/* Reads any picture file the engine reads as the image brush (bytes shifted left by 8). A
 * file that cannot be read or a picture larger than the tool buffer leaves the brush as it
 * was. Failure text "LoadImageBrush Excpt". */
ORV_EXPORT void ORV_CALL ORV_LoadImageBrush(const char* path);
/* Writes the image brush as an 8-bit RGBA PNG (high bytes). Nothing without a brush or when
 * the file cannot be written. Failure text "SaveImageBrush Excpt". */
ORV_EXPORT void ORV_CALL ORV_SaveImageBrush(const char* path);

/* ==== Undo and redo ===================================================================== */

/* The history's memory budget in megabytes; 0 derives it from free memory (three quarters of
 * it, recomputed at every save). Returns the budget in KB (capped at INT32_MAX). */
ORV_EXPORT int32_t ORV_CALL ORV_SetUndoMB(int32_t megabytes);
/* Empties the history and sets its depth (at most 500); returns the depth stored. */
ORV_EXPORT int32_t ORV_CALL ORV_SetUndoLevels(int32_t levels);
/* Snapshots a slot's image area and the mask as the state the next change is undone to. */
ORV_EXPORT void ORV_CALL ORV_SaveUndoBackBuffer(int32_t layer);
/* Records the change since the last snapshot (the dirty rectangle, or the whole image when
 * nothing marked one) as a new undo entry. "SaveUndo no rgba" when no entry could be made
 * (no levels, no budget, no current layer of the image's size). */
ORV_EXPORT void ORV_CALL ORV_SaveUndoBuffer(void);
/* Undoes the next entry; may switch the current layer to the entry's layer. An entry whose
 * layer no longer holds a plane of the image's size is not applied. */
ORV_EXPORT void ORV_CALL ORV_Undo(void);
/* Reapplies the last undone entry. */
ORV_EXPORT void ORV_CALL ORV_Redo(void);
/* Empties the history and snapshots the current layer. Failure text "ClearUndo Excpt". */
ORV_EXPORT void ORV_CALL ORV_ClearUndo(void);
ORV_EXPORT int32_t ORV_CALL ORV_CanUndo(void);
ORV_EXPORT int32_t ORV_CALL ORV_CanRedo(void);
/* The budget and the memory held (back buffer included), in whole megabytes. */
ORV_EXPORT int32_t ORV_CALL ORV_GetTotalUndoMemory(void);
ORV_EXPORT int32_t ORV_CALL ORV_GetCurrentUndoMemory(void);

/* ==== Masks ============================================================================= */

/* Turns the mask on or off (low byte); while off it keeps its values and limits nothing. */
ORV_EXPORT void ORV_CALL ORV_EnableMask(int32_t enable);
/* Every mask value from the grey (red + green + blue) / 3 on the 16-bit scale: black selects,
 * white protects. */
ORV_EXPORT void ORV_CALL ORV_ClearMask(int32_t red, int32_t green, int32_t blue);
/* Every mask value m becomes 0xFFFF - m. */
ORV_EXPORT void ORV_CALL ORV_InvertMask(void);
/* Writes the mask as an image-sized RGB24 grey picture: 255 - (m >> 8), black = selected. */
ORV_EXPORT void ORV_CALL ORV_SaveMask(uint8_t* rgb, int32_t rowStep);
/* Reads a width x height RGB24 grey picture into the mask's top-left corner (clipped to the
 * image): grey (R + G + B) / 3, black selects, white protects. */
ORV_EXPORT void ORV_CALL ORV_LoadMask(const uint8_t* rgb, int32_t rowStep, int32_t width, int32_t height);

/* The current layer from the mask: R = G = B = min(0xFFFF - m, 0xFF00), A = 0xFFFF. */
ORV_EXPORT void ORV_CALL ORV_CreateImageFromMask(void);
/* The current layer's alpha becomes the mask value; colour unchanged. */
ORV_EXPORT void ORV_CALL ORV_CreateAlphaFromMask(void);
/* Every mask value from the current layer's grey (R + G + B) / 3 (16-bit, floor): black
 * selects, white protects. */
ORV_EXPORT void ORV_CALL ORV_CreateMaskFromImage(void);
/* Every mask value becomes the current layer's alpha. */
ORV_EXPORT void ORV_CALL ORV_CreateMaskFromAlpha(void);
/* Selections by colour from image-sized RGBA32 pictures. None clears the mask: pixels that
 * match get one value, all others keep theirs. A level (0..255) writes (255 - level) x 256
 * (level 0 writes 0xFF00, 255 writes 0); other levels write ((0xFFFF - level) << 8) cut to 16
 * bits. Ranges are percentages: colour and luminance tolerance trunc(range x 2.56) on each of
 * R, G, B or on the unweighted average (R + G + B) / 3; hue tolerance trunc(range x 1.8)
 * degrees with no wrap at 360, a grey pixel or grey reference always matching. A negative
 * range matches nothing. */
/* Where the two pictures differ in any byte of a pixel, the mask value becomes value's low
 * 16 bits. */
ORV_EXPORT void ORV_CALL ORV_CreateMaskFromDiff_RGBA32(const uint8_t* first, const uint8_t* second, int32_t value);
/* Pixels whose R, G, B equal the colour exactly (alpha ignored). */
ORV_EXPORT void ORV_CALL ORV_CreateMaskFromRGBAImageColor(const uint8_t* rgba, int32_t red, int32_t green, int32_t blue, int32_t level);
ORV_EXPORT void ORV_CALL ORV_CreateMaskFromRGBAImageColorRange(const uint8_t* rgba, int32_t red, int32_t green, int32_t blue, int32_t range, int32_t level);
ORV_EXPORT void ORV_CALL ORV_CreateMaskFromRGBAImageLuminanceRange(const uint8_t* rgba, int32_t red, int32_t green, int32_t blue, int32_t range, int32_t level);
ORV_EXPORT void ORV_CALL ORV_CreateMaskFromRGBAImageHueRange(const uint8_t* rgba, int32_t red, int32_t green, int32_t blue, int32_t range, int32_t level);
/* Weighs the alpha of an image-sized RGBA32 picture by the mask: A = ((m >> 8) x A) >> 8,
 * whether or not the mask is on. */
ORV_EXPORT void ORV_CALL ORV_ApplyMaskToAlpha_RGBA32(uint8_t* rgba);
/* Packed width x height pictures, no image needed, mask untouched; a size below 1 does
 * nothing. RGB24 out: R = G = B = the RGBA32 input's alpha. */
ORV_EXPORT void ORV_CALL ORV_RGBAlphaToRGB(uint8_t* rgb, int32_t width, int32_t height, const uint8_t* rgba);
/* The RGBA32 picture's alpha becomes the RGB24 input's (R + G + B) / 3; its colour stays. */
ORV_EXPORT void ORV_CALL ORV_RGBToRGBAlpha(uint8_t* rgba, int32_t width, int32_t height, const uint8_t* rgb);
/* Fills the current layer with the 8-bit colour (low bytes) through the mask: fully selected
 * pixels take (red, green, blue, alpha) << 8, protected ones stay, partly selected ones blend
 * their colour by the mask weight and become opaque. With the mask off, as ORV_Clear. */
ORV_EXPORT void ORV_CALL ORV_ClearMasked(int32_t red, int32_t green, int32_t blue, int32_t alpha);
/* Clears through the mask. On layer 1 the colour (with alpha) lands by the mask-weighted
 * load; on other layers selected pixels become transparent in proportion to their weight
 * (A = ((255 - (m >> 8)) x A) >> 8 on 8 bits), and those left with alpha below 256 take the
 * colour x 257 with alpha 0 (the alpha argument is not used there); pixels the mask protects
 * (m <= 0xFF) are left exactly as they were. Uses and frees SrcBuffer32 (a failed allocation
 * records "IPLAllocSrcBuffer32 Excpt" and changes nothing). With the mask off, as ORV_Clear. */
ORV_EXPORT void ORV_CALL ORV_ClearMaskedAlpha(int32_t red, int32_t green, int32_t blue, int32_t alpha);

/* ==== Selection shapes and the magic wand =============================================== */

/* Selections that write into the mask without clearing it first, so that successive calls
 * build one mask. A level is a percentage, held to 0..100, and becomes the 8-bit grey
 * v = trunc(level x 2.559). Nothing happens without an image. */
/* A rectangle with inclusive corners given in either order, clipped to the image. Its pixels
 * get the mask value of grey v (0xFFFF for level 0, (255 - v) x 256 otherwise: 0x8000 for
 * 50, 0 for 100). The whole mask passes through an 8-bit grey picture on the way, so every
 * other value loses its low byte (0xFF00 and above become 0xFFFF). Failure text
 * "IPLMaskRectangle Excpt" (the mask unchanged). */
ORV_EXPORT void ORV_CALL ORV_IPLMaskRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level);
/* The same for the ellipse in the corners' box: per axis radius (larger - smaller) / 2 and
 * centre smaller + radius, so it spans the pixels smaller ... smaller + 2 x radius; its
 * edge is smoothed. Failure text "IPLMaskEllipse Excpt". */
ORV_EXPORT void ORV_CALL ORV_IPLMaskEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level);
/* The magic wand at pixel (x, y) of the current layer: picked pixels get the mask value
 * (255 - v) x 256 (0xFF00 for level 0, 0 for level 100). The clicked colour is the current
 * layer's, white where its alpha high byte is 0. Colours are compared on R, G, B only.
 * Modes (exact names):
 *   "Contiguous"      the 4-connected region around (x, y) within the tolerance of that
 *                     pixel's own R, G, B,
 *   "Non-Contiguous"  every pixel within the tolerance of the clicked colour,
 *                     both on the colour-distance scale: trunc(tolerance x 0.01 x 195075)
 *                     against the sum of squared R, G, B differences, tolerance held to 0..100;
 *   "Color Range", "Luminance Range", "Hue Range"  the range selections above with
 *                     range = tolerance.
 * Any other name, a click outside the image or no current layer picks nothing. Works on
 * SrcBuffer32, which it frees (the layer is never written). Failure text "IPLMaskWand Excpt";
 * a working copy that cannot be made records "IPLAllocSrcBuffer32 Excpt" and picks nothing. */
ORV_EXPORT void ORV_CALL ORV_IPLMaskWand(int32_t x, int32_t y, int32_t tolerance, int32_t level, const char* mode);

/* ==== Imaging kit start-up and processing buffers ======================================= */

/* Start and stop the imaging kit; call each once (the argument is not read). */
ORV_EXPORT void ORV_CALL ORV_IPLInit(int32_t reserved);
ORV_EXPORT void ORV_CALL ORV_IPLExit(void);
/* The four image-sized work buffers: SrcBuffer32 and DstBuffer32 (RGBA32), SrcBuffer24 and
 * DstBuffer24 (RGB24), each sized for the image when allocated. Allocating releases the old
 * array first; a failure records "IPLAlloc...Excpt" and leaves the buffer none. The Src
 * allocations fill the buffer from the current layer (zeros without one); Dst buffers start
 * zeroed. Freeing a buffer that is not there does nothing. */
ORV_EXPORT void ORV_CALL ORV_IPLAllocSrcBuffer32(void);
ORV_EXPORT void ORV_CALL ORV_IPLFreeSrcBuffer32(void);
ORV_EXPORT void ORV_CALL ORV_IPLAllocDstBuffer32(void);
ORV_EXPORT void ORV_CALL ORV_IPLFreeDstBuffer32(void);
ORV_EXPORT void ORV_CALL ORV_IPLAllocSrcBuffer24(void);
ORV_EXPORT void ORV_CALL ORV_IPLFreeSrcBuffer24(void);
ORV_EXPORT void ORV_CALL ORV_IPLAllocDstBuffer24(void);
ORV_EXPORT void ORV_CALL ORV_IPLFreeDstBuffer24(void);
/* Copies an image-sized RGBA32 host picture into SrcBuffer32; nothing when that buffer is
 * not there or was made for another image size. */
ORV_EXPORT void ORV_CALL ORV_IPLSetSrcBuffer32(const uint8_t* rgba);
/* Refills SrcBuffer32 from the current layer; nothing when it is not there. */
ORV_EXPORT void ORV_CALL ORV_IPLUpdateSrcBuffer32(void);

/* Extension (not one of the 210 calls): the effect script file that "Charcoal" reads. By
 * default it is the installed one: on Windows the fixed path c:\temp\charcoal_filter.isf; on
 * Linux share/orvcore/scripts/charcoal_filter.isf beside the library's own installation (its
 * folder's ../share), else under the prefix it was built for. A path sets another file
 * (copied; a file that cannot be read makes "Charcoal" change nothing). An empty path means
 * no script: "Charcoal" then changes nothing. Null returns to the installed script. A path
 * longer than 4095 bytes is ignored and the setting stays as it was. */
ORV_EXPORT void ORV_CALL ORV_SetCharcoalScriptPath(const char* path);

/* ==== Geometry ========================================================================== */

/* Resize, crop, the quarter turns and the mirrors work on every layer from slot 1 up to
 * TopLayer whose plane is image-sized (slot 0 and slots above TopLayer are never touched; a
 * slot of another size, as after an earlier geometry call not yet followed by ORV_NewSize, is
 * left as it is). Each layer is re-made at its new size with its options kept; a layer whose
 * new plane cannot be allocated keeps its old one and the call records its text and returns.
 * ImageWidth, ImageHeight and CurrentLayer do not change: the host calls ORV_NewSize with the
 * new size afterwards. None of them saves undo state. */

/* Resamples every layer to newWidth x newHeight with the named filter, compared exactly:
 * "Area Average", "Nearest Neighbor", "Bilinear", "Bicubic", "Box", "Triangle", "Hamming",
 * "Gaussian", "Bell", "B-Spline", "Cubic 1", "Cubic 2", "Lanczos3", "Mitchell", "Sinc",
 * "Hermite", "Hanning", "Catrom". An unknown or null name, or a size below 1 or above 10000,
 * changes nothing. A constant layer stays exactly constant. Failure: "IPLResize Excpt". */
ORV_EXPORT void ORV_CALL ORV_IPLResize(int32_t newWidth, int32_t newHeight, const char* filterName);
/* Keeps columns left..right-1 and rows top..bottom-1 of every layer. A rectangle that is
 * empty, reversed or reaches outside the image changes nothing (it is not clipped).
 * Failure: "IPLCrop Excpt". */
ORV_EXPORT void ORV_CALL ORV_IPLCrop(int32_t left, int32_t top, int32_t right, int32_t bottom);
/* A quarter turn of every layer, counter-clockwise (Left) or clockwise (Right); the layers
 * become ImageHeight x ImageWidth. Failures: "IPLRotateLeft Excpt", "IPLRotateRight Excpt". */
ORV_EXPORT void ORV_CALL ORV_IPLRotateLeft(void);
ORV_EXPORT void ORV_CALL ORV_IPLRotateRight(void);
/* Mirror every layer in place: left and right, or top and bottom. Failures:
 * "IPLFlipHorizontal Excpt", "IPLVlipVertical Excpt". */
ORV_EXPORT void ORV_CALL ORV_IPLFlipHorizontal(void);
ORV_EXPORT void ORV_CALL ORV_IPLFlipVertical(void);
/* Loads SrcBuffer32 moved by (dx, dy) into the current layer, mask not consulted, through
 * DstBuffer32. edgeMode says what the uncovered pixels get: 0 the colour (R, G, B, A; each
 * argument's low byte), 1 the nearest edge pixel, 2 the picture wrapped around, 3 the
 * picture mirrored at its edges. Offsets may exceed the picture (0: all colour; 1: all edge;
 * 2 and 3: taken modulo the repeat). Nothing happens for another edge mode, or unless both
 * buffers exist at the image size and the current layer is image-sized. Every call starts
 * from SrcBuffer32 as the host left it. */
ORV_EXPORT void ORV_CALL ORV_IPLPan(int32_t dx, int32_t dy, int32_t edgeMode, int32_t red, int32_t green, int32_t blue,
                                    int32_t alpha);
/* Pushes the content of SrcBuffer32 at pixel (fromX, fromY) to (toX, toY), dragging its
 * surroundings along with a smooth falloff that ends at twice the drag length (at least 4
 * pixels) from the target, and loads the result into the current layer through the mask.
 * Points may lie outside the picture (edges are extended). Same conditions as ORV_IPLPan. */
ORV_EXPORT void ORV_CALL ORV_WarpPointToPoint(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);

/* ==== Effects =========================================================================== */

/* Applies one named effect to the current layer, through the mask (a mask that selects
 * nothing leaves the layer unchanged, except as said below for "Charcoal", the "Backgrounds"
 * names and the "Texturize Bump" names). The name is compared exactly, case included, with the
 * 121 names of the catalogue; any other name, or a null one, changes nothing. Nothing at all
 * happens unless SrcBuffer32 and DstBuffer32 exist at the image size and the current layer is
 * image-sized. The values, in order:
 *   reserved      not read;
 *   n3            passed on (the seed of the script generators, "Scratch" and "Glass");
 *   p1..p6        slider values in tenths: each becomes P = value x 0.1 as a float; most
 *                 effects read P as a percentage 0..100 and hold what they compute from it to
 *                 the operation's range, so values beyond 0..1000 (negative, up to 2^31 - 1)
 *                 act as the nearest end of that range;
 *   n10, n11      passed on (cell sizes, counts, seeds: 0 draws a fresh one; edge modes 0..3
 *                 of the distortions, where another value makes the effect change nothing);
 *   f12, f13      flags: only the low byte is read;
 *   four values   not read;
 *   red, green, blue  a colour, each its low byte;
 *   scriptPath    the effect script file of the "Backgrounds", "Texturize Emboss", "Texturize
 *                 Bump" and "Displacement Bump" names (the last word of each changes
 *                 nothing); a missing or malformed file, or none, makes them change nothing.
 * Effects that work from SrcBuffer32 as the host left it ("Blur", "Blur More",
 * "Gaussian Blur", "Motion Blur", "Radial Blur", "Zoom Blur", "Arithmetic Mean",
 * "Geometric Mean", "Harmonic Mean", "Maximum2", "Minimum2", "Midpoint", "Median",
 * "Grayscale", "Fingerprint", "Drop Shadow", the transforms from "Elliptical" to "Zig Zag",
 * "Frosted Glass", "Perspective", "Warp", "Backgrounds ...") give the same result when repeated
 * with the same values; the others read the current layer into SrcBuffer32 first, and
 * repeating them compounds. "Perspective" and "Warp" leave the colour with alpha 0 outside
 * the picture's new outline; the runner's distortions ("Twirl" ... "Seamless") move the
 * layer's alpha exactly like its colour. "Charcoal" reads its own script
 * (ORV_SetCharcoalScriptPath) and dodges its strokes into the layer without the mask; the
 * "Backgrounds" names make the whole layer opaque, inside the mask or not; "Texturize Bump"
 * carries the mask in the alpha of the texture it composites, so where the mask selects
 * nothing the compositor's rounding may still lower a 16-bit value by up to 2. A "Backgrounds"
 * tile side that comes to less than 1 pixel or more than 10000 changes nothing. Effects on
 * R, G, B leave alpha as it was; so do "Threshold", "Histogram Equalize" and "Histogram
 * Stretch", which work on R, G and B only. "Drop Shadow" leaves transparent
 * black where neither the layer nor its shadow covers. "Posterize" makes Trunc(P1) levels
 * (0 or 1: 4). "Unsharp Mask" blurs by P2 x 0.1 pixels and runs Trunc(P4 x 0.1) passes, 1 to
 * 10. SrcBuffer24 and DstBuffer24 are released by every call that finds both 32-bit buffers.
 * The random effects ("Add ... Noise", "Color Noise", "Hugo Noise", "Perlin Noise", "Frosted
 * Glass", and "Crackle", "Stipple", "Scribble" with seed 0) give fresh noise on each call and
 * repeat, call for call, from ORV_IPLInit; the script generators repeat from their seed n3.
 * The generators' work grows with their counts and sizes (up to a million shapes of up to
 * 10000 pixels): values far beyond the sliders can take minutes.
 * A failure inside (memory) records "IPLImageProc Excpt" and leaves the layer as the effect
 * had left it; a 24-bit buffer that cannot be allocated records its own allocation text. */
ORV_EXPORT void ORV_CALL ORV_IPLImageProcess(int32_t reserved, const char* effectName, int32_t n3, int32_t p1,
                                             int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6, int32_t n10,
                                             int32_t n11, int32_t f12, int32_t f13, int32_t unused14, int32_t unused15,
                                             int32_t unused16, int32_t unused17, int32_t red, int32_t green,
                                             int32_t blue, const char* scriptPath);

/* Extension (not one of the 210 calls). Whole-picture operations (the effects) split their
 * rows over up to `count` threads, created and joined inside each call, with results that are
 * the same for any count. count <= 0 returns to the default: the environment setting
 * ORV_THREADS when it holds a positive number, else the machine's cores. At most 256. */
ORV_EXPORT void ORV_CALL ORV_SetThreadCount(int32_t count);
/* Extension: the thread count in force (at least 1). */
ORV_EXPORT int32_t ORV_CALL ORV_GetThreadCount(void);

/* ==== Fills ============================================================================= */

/* The bucket tool on the current layer from the seed (x, y), with an 8-bit colour (low
 * bytes). tolerance is a percentage held to 0..100 and becomes t = trunc(tolerance x 0.01 x
 * 195075); a pixel lies within t of a colour when the sum of its squared R, G, B differences
 * is at most t. Modes (exact names):
 *   "Flood"             the 4-connected region of pixels within t of the seed's colour
 *                       takes the colour, opaque;
 *   "Flood to Alpha"    that region becomes transparent (on layer 1 it acts as "Flood");
 *   "Replace"           every pixel within t of the seed's colour takes the colour and keeps
 *                       its alpha;
 *   "Replace to Alpha"  every such pixel becomes transparent (layer 1 included).
 * The flood modes compare with the seed pixel's own R, G, B; the replace modes with the
 * seed's colour as the colour readers give it, white where its alpha high byte is 0. Alpha
 * takes no part in the comparison. The work is done on SrcBuffer32, which is freed at the
 * end, and loaded back through the mask, so every pixel returns with 8-bit precision. A seed outside the image, no current layer or another mode
 * name changes nothing (a failed allocation records "IPLAllocSrcBuffer32 Excpt"). */
ORV_EXPORT void ORV_CALL ORV_IPLFloodFill(int32_t red, int32_t green, int32_t blue, int32_t x, int32_t y, int32_t tolerance, const char* mode);
/* Every pixel of an image-sized RGBA32 picture whose R, G, B equal the colour gets alpha 0. */
ORV_EXPORT void ORV_CALL ORV_SetAlphaFromRGBAImageColor(uint8_t* rgba, int32_t red, int32_t green, int32_t blue);

/* ==== Shapes, text and gradients ======================================================== */

/* Each draws on SrcBuffer32 made from the current layer, loads it back through the mask (so
 * every pixel returns with 8-bit precision) and frees it. No current layer: nothing. Colour
 * values are 8-bit (low bytes). Opacity is a percentage (0..100; beyond counts as the nearer
 * end). Coordinates may lie outside the image; shapes are clipped. */
/* A filled rectangle with inclusive corners in either order, colour (red, green, blue);
 * painted pixels end opaque at full opacity and gain alpha in proportion otherwise. */
ORV_EXPORT void ORV_CALL ORV_IPLRectangle(int32_t red, int32_t green, int32_t blue, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t opacity);
/* A filled, smoothed ellipse in the corners' box; note the colour order (blue, green, red).
 * Per axis radius (larger - smaller) / 2, at least 1, centre smaller + radius. */
ORV_EXPORT void ORV_CALL ORV_IPLEllipse(int32_t blue, int32_t green, int32_t red, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t opacity);
/* Smooth text in colour (red, green, blue) whose first line's top-left is (x, y); lines
 * break at '\n'; drawn up to the image's right and bottom edges. The text's pixels become
 * opaque, partly so at smoothed edges.
 *   text       UTF-8 (malformed bytes draw the replacement character); null draws nothing;
 *   font       a fontconfig pattern such as "DejaVu Sans" or "DejaVu Serif:bold", matched as
 *              a query (never opened as a path); null or "" means "sans-serif";
 *   pixelSize  the font's em height in pixels, 1..2000 (others draw nothing).
 * The two reserved arguments are not read. Failure text "IPLText Excpt". */
ORV_EXPORT void ORV_CALL ORV_IPLText(int32_t red, int32_t green, int32_t blue, int32_t x, int32_t y, const char* text, const char* font, int32_t reserved1, int32_t reserved2, int32_t pixelSize);
/* A gradient over the whole current layer, four colours of (blue, green, red) each.
 * count 0: colour 1 from transparent at (x1, y1) to opaque at the end; count 1: the reverse;
 * count 2..4 (above 4 counts as 4): that many colours at positions 0, s, 2s, 3s of 100 with
 * s = 100 / (count - 1) in integers (four colours: 0, 33, 66, 99). A negative count does
 * nothing. Mode "Linear" (exactly) runs from (x1, y1) to (x2, y2); any other mode is radial
 * around (x1, y1) with radius trunc(sqrt((x2 - x1)^2 + (y2 - y1)^2)). Each pixel is sampled
 * at its own coordinates; bytes between two stops are interpolated and rounded. */
ORV_EXPORT void ORV_CALL ORV_IPLGradient(int32_t blue1, int32_t green1, int32_t red1, int32_t blue2, int32_t green2, int32_t red2, int32_t blue3, int32_t green3, int32_t red3, int32_t blue4, int32_t green4, int32_t red4, int32_t count, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const char* mode);

/* ==== Staging image and file reading ==================================================== */

/* The staging picture is RGBA32 of its own size, independent of the canvas; the readers below
 * fill it and ORV_SetInNewRGBA places it. File kinds are told from the content, never from the
 * name: BMP, JPEG, PNG, TIFF, GIF (first frame), PCX, PSD (the composite), TGA, and the two
 * metafile kinds (WMF, EMF), which are rendered at the canvas size (their own size without an
 * image) on the current painting colour, every pixel opaque. Corrupt, truncated or hostile
 * files, and pictures wider or taller than 10000, are refused: the call returns 0 and changes
 * nothing. A null path counts as a file that cannot be opened. */

/* Frees the staging pixels; its width and height keep the last picture's size. */
ORV_EXPORT void ORV_CALL ORV_DeleteNewRGBA(void);
/* The staging picture's width (0 before the first filling), also after ORV_DeleteNewRGBA. */
ORV_EXPORT int32_t ORV_CALL ORV_GetNewRGBAWidth(void);
/* The staging picture's height (0 before the first filling), also after ORV_DeleteNewRGBA. */
ORV_EXPORT int32_t ORV_CALL ORV_GetNewRGBAHeight(void);
/* Reads the file into the staging picture: 1 when it now holds the file's picture, else 0
 * (staging picture unchanged). Memory running out while decoding records "ReadFromFile Excpt"
 * (staging picture unchanged); a decoded picture file becomes the staging picture itself. If
 * the staging pixels for a rendered metafile cannot be allocated, "CreateNewRGBA Excpt" is
 * recorded, the result is 0 and the staging picture is empty with the metafile's size. */
ORV_EXPORT uint8_t ORV_CALL ORV_ReadFromFile(const char* path);
/* Reads the file into a host buffer of width x height RGB24 pixels (rows of width x 3 bytes,
 * top row first): 1 when the file's picture has exactly that size, else 0 and the buffer is not
 * touched (also for a null buffer). The staging picture is not touched. Memory running out
 * records "ReadFromFileRGB24 Excpt" ("ReadFromFileRGBA32 Excpt" below). */
ORV_EXPORT int32_t ORV_CALL ORV_ReadFromFileRGB24(uint8_t* rgb, int32_t width, int32_t height, const char* path);
/* ORV_ReadFromFileRGB24 for an RGBA32 buffer (rows of width x 4 bytes). */
ORV_EXPORT int32_t ORV_CALL ORV_ReadFromFileRGBA32(uint8_t* rgba, int32_t width, int32_t height, const char* path);
/* The resolution the file states, in dots per inch, snapped to 72, 96, 150, 200, 300, 450 or
 * 600 (within one either side; any other value gives 72). BMP and PNG state pixels per metre,
 * JPEG dots per inch or per centimetre, TIFF pixels per inch or centimetre, PSD pixels per
 * inch; other kinds, a file without a resolution and a missing file give 72. */
ORV_EXPORT int32_t ORV_CALL ORV_GetDPIFromFile(const char* path);

/* ==== File writing and previews ========================================================= */

/* Writes a packed width x height RGB24 picture (rows of width x 3 bytes, top row first) to
 * path, as it is given, in the format the extension names: ".bmp", ".png", ".emf", ".gif"
 * (reduced to 256 colours), ".jpg" (quality 75), ".pcx", ".psd" or ".wmf" (the same enhanced
 * metafile as ".emf"). The extension must match whole, dot included; case does not matter.
 * The dpi is stored in BMP and PNG as trunc(dpi x 39.3700787) pixels per metre and in JPEG as
 * dots per inch; a dpi below 1 stores none. Returns 1 when the file was written, else 0: a
 * null pointer, a side below 1 or an unknown extension leave the path untouched, and a file
 * whose writing failed is removed. A failure inside records "WriteToFileRGB24 Excpt". */
ORV_EXPORT int32_t ORV_CALL ORV_WriteToFileRGB24(const uint8_t* rgb, int32_t width, int32_t height, const char* path, const char* extension, int32_t dpi);
/* The same for a packed RGBA32 picture in the formats that keep alpha: ".png" (dpi as pixels
 * per metre), ".tga" (32 bits) and ".tif" (dpi as dots per inch). A failure inside records
 * "WriteToFileRGBA32 Excpt". */
ORV_EXPORT int32_t ORV_CALL ORV_WriteToFileRGBA32(const uint8_t* rgba, int32_t width, int32_t height, const char* path, const char* extension, int32_t dpi);
/* Reads any picture file ORV_ReadFromFile reads and writes a 24-bit BMP thumbnail of it
 * whose longer side is 100 pixels (the other trunc((100.0 / longer) x shorter), at least 1;
 * small pictures are enlarged), alpha dropped, no resolution stored. Always returns 0; a
 * source that cannot be read, a null path or an unwritable destination write nothing. A
 * failure inside (memory) records "MakeThumbnails Excpt" and leaves no file. */
ORV_EXPORT uint8_t ORV_CALL ORV_MakeThumbnail(const char* source, const char* destination);
/* The same as a JPEG of quality 75 that fits a boxWidth x boxHeight box: a picture relatively
 * taller than the box gets the box's height, any other the box's width, the other side in
 * proportion (at least 1); a picture that already fits keeps its size and is never enlarged.
 * A box side below 1 writes nothing. A failure inside records "MakeWebPic Excpt". */
ORV_EXPORT uint8_t ORV_CALL ORV_MakeWebPic(const char* source, const char* destination, int32_t boxWidth, int32_t boxHeight);

/* ==== Clipboard, screen capture and scanner ============================================= */

/* The clipboard is the desktop's: on Linux the X11 CLIPBOARD selection of the display that
 * DISPLAY names (XWayland on a Wayland desktop). A copy puts a picture on offer as image/png
 * and image/bmp (a 32-bit bottom-up bitmap whose fourth byte is alpha); it stays on offer after
 * the call returns, served by a thread of the library's with its own display connection, until
 * another program takes the clipboard or the library is unloaded, when a running clipboard
 * manager is asked to keep it. While the mask is active, copies weigh their alpha by it:
 * fully selected pixels keep theirs, protected ones go out with alpha 0, the others with
 * ((m >> 8) x A) >> 8 for mask value m. A paste reads image/png, else image/bmp (32-bit with
 * alpha, 24-bit, 8-bit palette and the other bitmap forms), waiting a few seconds at most for
 * the program that owns the clipboard; a picture wider or taller than 10000, a malformed one
 * or none counts as an empty clipboard. Without a display (DISPLAY unset or no server there)
 * copies change nothing and reads find nothing. SrcBuffer32 is neither used nor freed. */

/* Copies the image area of the current layer. Nothing without a current layer covering the
 * image. Memory running out records "ToClipboard Excpt". */
ORV_EXPORT void ORV_CALL ORV_ToClipboard(void);
/* Copies a packed width x height RGBA32 host picture (rows of width x 4 bytes). While the mask
 * is active the alpha is weighed in the host's buffer, in place, for the pixels that lie
 * within the image at the same position (the others keep theirs). Nothing for a null pointer,
 * a side below 1 or a picture of 4 GB or more. Failure text "RGBA32ToClipboard Excpt". */
ORV_EXPORT void ORV_CALL ORV_RGBA32ToClipboard(uint8_t* rgba, int32_t width, int32_t height);
/* Copies columns min(x1, x2) to max(x1, x2) - 1 and rows min(y1, y2) to max(y1, y2) - 1 of the
 * current layer: (10, 10, 110, 60) copies 100 x 50 pixels, and the corners may come in any
 * order. The rectangle is clipped to the image; when no pixel is left (x1 = x2, y1 = y2, or
 * wholly outside) nothing is copied. Failure text "ToClipBoardRect Excpt". */
ORV_EXPORT void ORV_CALL ORV_ToClipboardRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
/* Reads the clipboard's picture into the staging picture: 1 when it holds it now, else 0 and
 * the staging picture is unchanged. Staging pixels that cannot be allocated record
 * "CreateNewRGBA Excpt"; another failure "FromClipBoard Excpt". */
ORV_EXPORT uint8_t ORV_CALL ORV_FromClipboard(void);
/* Pastes the clipboard's picture into the current layer with its top-left corner at (x, y),
 * which may be negative or beyond the image (what falls outside is dropped). The image area of
 * the layer is loaded back through the mask, as 8 bits: pixels outside the picture keep their
 * high bytes only. 1 when pasted; 0, the layer unchanged, for an empty clipboard or without a
 * current layer covering the image. The staging picture is left without pixels in every case,
 * with the clipboard picture's size when there was one. Failure text "FromClipBoardInto Excpt". */
ORV_EXPORT uint8_t ORV_CALL ORV_FromClipboardInto(int32_t x, int32_t y);
/* Reads the whole screen (every monitor of the display's screen, 15 to 32 bits a pixel) into
 * the staging picture, every alpha 255: 1 when done. 0 without a display or a screen format it
 * reads (staging picture unchanged), or when the server fails part-way (staging picture left
 * without pixels). Failure text "ScreenCapture Excpt". */
ORV_EXPORT uint8_t ORV_CALL ORV_ScreenCapture(void);
/* Captures the screen and pastes it at (0, 0) into the current layer as ORV_FromClipboardInto
 * does: 1 when pasted. The staging picture is left without pixels in every case. Failure text
 * "ScreenCaptureInto Excpt". */
ORV_EXPORT uint8_t ORV_CALL ORV_ScreenCaptureInto(void);

/* Scanning goes through the system's scanner service (SANE on Linux). There is no dialog: the
 * scanner is the one the ORV_SCANNER_DEVICE environment setting names (a SANE device name such
 * as "test:0"), or the first one found when it is unset or empty. Each call opens and closes
 * the scanner itself; none stays open between calls. */

/* 1 when at least one scanner is found, else 0. */
ORV_EXPORT uint8_t ORV_CALL ORV_IsTwain(void);
/* Chooses the scanner ORV_TwainAcquire scans from: 1 when it opened, else 0 (also when no
 * scanner is found; the earlier choice is then kept). */
ORV_EXPORT uint8_t ORV_CALL ORV_TwainSelectSource(void);
/* Scans one page, in colour where the scanner offers it, at the scanner's own resolution and
 * area, into the staging picture (every pixel opaque): 1 when it now holds the page. 0, the
 * staging picture unchanged, when no scanner is found, the chosen one does not open, the scan
 * is cancelled or fails, or the page is wider or taller than 10000 pixels. Memory running out
 * records "TwainAcquire Excpt" and gives 0. */
ORV_EXPORT uint8_t ORV_CALL ORV_TwainAcquire(void);

/* ==== Animation and PDF ================================================================= */

/* One movie at a time is written: ORV_CreateAVI opens it, ORV_WriteAVI adds frames from
 * bitmap files, ORV_CloseAVI finishes it. Movies are AVI 1.0 files with an index, every frame
 * a key frame, uncompressed 24-bit or Motion JPEG as chosen on the first frame. The choice
 * comes from the ORV_AVI_COMPRESSION environment setting, read on each first frame: unset,
 * empty or "uncompressed" for full frames (the default), "mjpeg" or "mjpeg:Q" for Motion JPEG
 * of quality Q (1..100, else 75), "cancel" to cancel (the movie then fails); other values
 * count as the default. A movie stays below 1 GiB: a frame that would take it beyond is
 * refused and the movie ends with the frames before it. */

/* Opens a movie at path (created, or emptied when it exists) running one frame every period
 * milliseconds. A movie still open is closed first, as ORV_CloseAVI does. Returns 1 when the
 * file was opened; 0, and no movie open, for a null path, a period below 1 or a file that
 * cannot be created. */
ORV_EXPORT int32_t ORV_CALL ORV_CreateAVI(const char* path, int32_t period);
/* Loads a BMP file (any form the file readers read) and adds it as the next frame. The first
 * frame fixes the movie's size; a later frame of another size is not written. Returns 1 when
 * the bitmap loaded, whether or not the frame was written; 0 when no movie is open, or the
 * file is missing, not a BMP, malformed or larger than 10000 pixels a side (nothing is written
 * and the movie goes on). A cancelled compression choice or a failed write marks the movie
 * failed: it takes no further frame. Memory running out records "WriteAVI Excpt" and gives 0. */
ORV_EXPORT int32_t ORV_CALL ORV_WriteAVI(const char* bitmapPath);
/* Finishes and closes the open movie; a failed movie or one without frames is removed, so no
 * broken file is left. Without an open movie (also a second time) it does nothing. Always 0. */
ORV_EXPORT int32_t ORV_CALL ORV_CloseAVI(void);

/* PDF output: picture files are listed with ORV_I2PDF_AddImage and written as one document by
 * ORV_I2PDF_MakePDF or ORV_I2PDF_MakePDFSlideshow, which empty the list again. Each picture
 * becomes one page: the picture at 96 dots per inch (one pixel is 0.75 points), framed by a
 * border of 20 pixels on each side in grey (196, 196, 196), stored losslessly, its alpha kept
 * as a soft mask. */

/* Empties the list of pictures. Always 1. */
ORV_EXPORT int32_t ORV_CALL ORV_I2PDF_Reset(void);
/* Adds a picture file (any kind the file readers read) to the list: 1 when added; 0 for a null
 * path, a missing file or one that is no picture. */
ORV_EXPORT int32_t ORV_CALL ORV_I2PDF_AddImage(const char* path);
/* Writes the listed pictures to path as a PDF, deletes the picture files and empties the list.
 * Returns 1 when the document was written. 0 when it was not: no picture listed, a listed file
 * that no longer reads, a page above 200 inches a side, a null or unwritable path; then no
 * file is left at path, the pictures are not deleted, and the list is still emptied. Memory
 * running out records "I2PDF_MakePDF Excpt" and gives 0. */
ORV_EXPORT int32_t ORV_CALL ORV_I2PDF_MakePDF(const char* path);
/* ORV_I2PDF_MakePDF as a slideshow: the document opens full screen and every page moves on
 * after 4 seconds with a 1-second "box inward" transition. Memory running out records
 * "I2PDF_MakePDFSlideshow Excpt". */
ORV_EXPORT int32_t ORV_CALL ORV_I2PDF_MakePDFSlideshow(const char* path);

/* ==== Tablet ============================================================================ */

/* A pen tablet read through a WinTab-compatible tablet library, loaded when a tablet call
 * first needs it and kept for the life of the process; a load that fails is tried again at
 * the next call, and until it succeeds every call answers as without a context.
 *   Windows: "Wintab32.dll".
 *   Linux: the path in the environment setting ORV_TABLET_LIBRARY when it is set and not
 *   empty (not read by set-user-id programs); otherwise "liborvcore-wintab.so" from the folder
 *   of liborvcore, then through the loader's search path. That library is installed with
 *   orvcore and serves a pen from /dev/input/event* (the first device with a pen, x, y and
 *   pressure, or the device path in ORV_TABLET_DEVICE); reading those devices usually takes
 *   membership of the "input" group. Entries are bound by name on Linux.
 * Packet positions are screen pixels with y growing downwards (on Linux the screen is the
 * first connected display output, and the client origin is the screen's origin, (0, 0)).
 * Per-packet calls take an index into the last batch; an index not below that batch's count,
 * or no open context, gives 0 unless said otherwise. No call records an error text but
 * "... Excpt" for a failure inside. */

/* Opens a tablet context for window (the window is only passed on to the library; null is
 * accepted). Returns 0 when there is no library, no pressure axis, or the context opened but
 * its queue cannot hold 256 packets; otherwise non-zero, also when no context could be opened
 * (then the per-packet calls keep answering 0). A context already open is not closed first:
 * call ORV_CloseTablet before opening another. */
ORV_EXPORT int32_t ORV_CALL ORV_InitTablet(void* window);
/* Takes the screen position of the window's client origin, which later positions are given
 * relative to: non-zero when set, 0 without a context. */
ORV_EXPORT int32_t ORV_CALL ORV_SetTabletOrigin(void);
/* Closes the context: the library's answer, 0 without a context. */
ORV_EXPORT int32_t ORV_CALL ORV_CloseTablet(void);
/* Start of a stroke: the pressure handed out becomes 10 and every queued packet is dropped.
 * Returns how many were dropped, 0 without a context. */
ORV_EXPORT int32_t ORV_CALL ORV_ResetTabletPressure(void);
/* Takes the oldest queued packets, at most 256, as the new batch; returns how many (0 without
 * a context). */
ORV_EXPORT int32_t ORV_CALL ORV_ReadTabletPackets(void);
/* Pressure of the batch's packet in percent, 1..100: trunc(pressure x 100 / (axis maximum -
 * axis minimum)) with the scale in single precision, 0 read as 1, above 100 read as 100 (an
 * axis whose maximum equals its minimum reads 100 for any pressure but 0). Without a context
 * it returns the last pressure handed out (100 at load, 10 after ORV_ResetTabletPressure).
 * With a context and no such packet it returns that pressure and raises it by 25 for the next
 * call, at most to 100: after a reset, 10, 35, 60, 85, 100, 100, ... */
ORV_EXPORT int32_t ORV_CALL ORV_ReadTabletPressure(uint32_t packet);
/* 1 when the packet comes from the pen's eraser end (status bit 0x10), else 0. */
ORV_EXPORT int32_t ORV_CALL ORV_IsPacketInvert(uint32_t packet);
/* The packet's status word as the library gives it (WinTab's bits: 0x10 the eraser end, 0x01
 * the pen has left the tablet, 0x02 packets were lost before this one). */
ORV_EXPORT int32_t ORV_CALL ORV_PacketStatus(uint32_t packet);
/* The packet's x in the window's client area (screen x less the origin's). */
ORV_EXPORT int32_t ORV_CALL ORV_ReadTabletX(uint32_t packet);
/* The packet's y in the window's client area, growing downwards. */
ORV_EXPORT int32_t ORV_CALL ORV_ReadTabletY(uint32_t packet);

/* ==== Host utilities ==================================================================== */

/* Memory figures in whole megabytes (bytes / 1048576, the remainder dropped), read afresh at
 * each call and reported in full: figures above 2047 MB are not cut to 32 bits (a figure
 * beyond the largest int, 2^31 - 1 MB, reads as that largest int). What each figure is, on
 * Windows (the fields of the memory status record) and on Linux:
 *   total physical      dwTotalPhys       MemTotal of /proc/meminfo
 *   available physical  dwAvailPhys       MemAvailable (MemFree on kernels without it)
 *   total page file     dwTotalPageFile   CommitLimit, what the system lets processes commit
 *   available page file dwAvailPageFile   CommitLimit - Committed_AS, at least 0
 *   total virtual       dwTotalVirtual    this process's user address space (2^47 bytes for
 *                                         a 64-bit process, 3 GB for a 32-bit one), or its
 *                                         address-space limit (RLIMIT_AS) where smaller
 *   available virtual   dwAvailVirtual    the total virtual less the process's VmSize
 * A figure the system does not give reads 0. */
ORV_EXPORT int32_t ORV_CALL ORV_GetTotalPhyMemory(void);
/* Available physical memory in MB (see above). */
ORV_EXPORT int32_t ORV_CALL ORV_GetAvailPhyMemory(void);
/* Total page file (commit limit) in MB (see above). */
ORV_EXPORT int32_t ORV_CALL ORV_GetTotalPgMemory(void);
/* Available page file (commit left) in MB (see above). */
ORV_EXPORT int32_t ORV_CALL ORV_GetAvailPgMemory(void);
/* Total virtual address space of the process in MB (see above). */
ORV_EXPORT int32_t ORV_CALL ORV_GetTotalVirMemory(void);
/* Available virtual address space of the process in MB (see above). */
ORV_EXPORT int32_t ORV_CALL ORV_GetAvailVirMemory(void);
/* The button face colour as 0x00BBGGRR (red in the low byte). Windows: the system colour of
 * button faces. Linux: BackgroundNormal of [Colors:Button] in the desktop's kdeglobals file
 * ($XDG_CONFIG_HOME or ~/.config, then $XDG_CONFIG_DIRS or /etc/xdg), else 0xF0F0F0. */
ORV_EXPORT int32_t ORV_CALL ORV_GetWindowBackgroundColor(void);
/* The button text colour, the same way (ForegroundNormal), else 0x000000. */
ORV_EXPORT int32_t ORV_CALL ORV_GetWindowTextColor(void);
/* The system directory as engine-owned text of at most 259 characters, valid until the next
 * call. Windows: the Windows directory. Linux: "/usr/share", where the system's shared fonts,
 * sounds, icons and help live. When the system cannot tell, the text is the one before (empty
 * at first). */
ORV_EXPORT const char* ORV_CALL ORV_GetDirInfo(void);
/* Renames oldPath to newPath (zero-terminated, 8-bit): 1 when the file now has the new path,
 * 0 otherwise. Never replaces: a newPath that exists gives 0 and both files stay as they
 * were, with no window for another program to slip a file in between (on Linux, renameat2
 * with RENAME_NOREPLACE, or a hard link and the removal of the old name on file systems
 * without it). A missing oldPath, a null path or a move to another file system gives 0. */
ORV_EXPORT int32_t ORV_CALL ORV_RenameFile(const char* oldPath, const char* newPath);
/* Runs the script filter's fixed Lua 5.1 chunk "a = 1+1" in a fresh interpreter that has
 * only the base (with coroutines), table, string and math libraries, and closes it; nothing
 * survives the call. A script error is shown as a message titled "Lua Script Error" (Windows:
 * a modal message box; Linux: one line "Lua Script Error: message" on standard error) and
 * not reported to the host. The argument is not read. */
ORV_EXPORT void ORV_CALL ORV_LuaFilter(int32_t unused);

#ifdef __cplusplus
}
#endif

#endif /* ORVCORE_H */
