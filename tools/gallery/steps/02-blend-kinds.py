"""Every blend kind over a photograph
A landscape made by the engine (clouds from a small noise picture enlarged with "Bicubic",
gradients, ellipses, grit-brush trees) with the same overlay of coloured shapes laid over
each tile under one of the 37 blend kinds. Each tile is the engine's composite of the overlay
(ORV_MergeLayerInto) loaded through a rectangle mask into the result layer."""
import numpy

import orvcore

from common import label, layer, show, stroke, tool

W, H = 1568, 1176
COLUMNS, ROWS = 7, 6
TILE_W, TILE_H = W // COLUMNS, H // ROWS
BLENDS = ["Normal", "Multiply", "Screen", "Darken", "Lighten", "Difference", "Negation", "Exclusion", "Overlay",
          "Hard Light", "Soft Light", "Dodge", "Burn", "Reflect", "Glow", "Add", "Subtract", "Texturize",
          "Texturize2", "Texturize3", "Alpha Filter", "Alpha Black Outline", "Alpha Outline Tint 1",
          "Alpha Outline Tint 2", "Alpha Invert", "Alpha Shader", "Alpha Shader Color", "Alpha Shader Texture2",
          "Alpha Highlight Texture2", "Alpha Smooth", "Alpha Smooth Lum", "Alpha Smooth Lum2",
          "Alpha Overlay Outline", "Alpha Highlight", "Layer Mask", "Luminance Alpha", "Luminance Alpha Invert"]


def landscape(image):
    """Clouds: a 49 x 37 noise picture enlarged; then sky, sun, hills, a lake and trees."""
    grey = numpy.random.default_rng(7).integers(150, 256, (37, 49), dtype=numpy.uint8)
    noise = numpy.dstack([grey, grey, grey, numpy.full_like(grey, 255)])
    orvcore.set_random_seed(2024)
    orvcore.set_undo_levels(20)
    orvcore.set_undo_mb(256)
    layer(1, 49, 37)
    orvcore.set_layer(1)
    orvcore.load_rgba32(noise, 0)
    orvcore.ipl_resize(W, H, "Bicubic")
    image.resize(W, H)
    orvcore.set_layer(1)
    layer(2, W, H, "Multiply")
    orvcore.set_layer(2)
    orvcore.ipl_gradient(235, 170, 90, 250, 215, 170, 200, 225, 250, 0, 0, 0, 3, 0, 0, 0, H * 2 // 3, "Linear")
    orvcore.merge_layer(2, 1)
    orvcore.delete_layer(2)
    orvcore.set_layer(1)
    orvcore.ipl_ellipse(120, 220, 255, 1060, 120, 1260, 320, 90)
    for (x1, y1, x2, y2, c, o) in [(-300, 560, 900, 1300, (40, 90, 60), 100), (600, 620, 1900, 1400, (30, 70, 50), 100),
                                   (200, 700, 1300, 1500, (60, 120, 70), 90)]:
        orvcore.ipl_ellipse(*c, x1, y1, x2, y2, o)
    orvcore.ipl_ellipse(150, 110, 60, 380, 930, 1400, 1160, 85)
    tool(26, softness=30, grit=3, density=150, colour=(20, 60, 30))
    for i in range(14):
        x = 80 + i * 105
        stroke([(x, 880), (x + 6, 640 + (i * 37) % 120)], 26)


def overlay(x0, y0):
    """The shapes each tile lays over its part of the landscape."""
    orvcore.ipl_rectangle(230, 40, 60, x0 + 12, y0 + 14, x0 + TILE_W // 2, y0 + TILE_H - 40, 100)
    orvcore.ipl_ellipse(230, 120, 30, x0 + TILE_W // 3, y0 + 20, x0 + TILE_W - 12, y0 + TILE_H - 44, 70)
    orvcore.ipl_ellipse(40, 200, 250, x0 + 30, y0 + TILE_H // 2, x0 + TILE_W // 2 + 20, y0 + TILE_H - 36, 45)
    orvcore.ipl_text(255, 255, 255, x0 + 20, y0 + 24, "Aa", "DejaVu Serif:bold", 44)


with orvcore.Image(49, 37) as image:
    landscape(image)
    layer(2, W, H)
    orvcore.set_layer(2)
    for k in range(len(BLENDS)):
        overlay((k % COLUMNS) * TILE_W, (k // COLUMNS) * TILE_H)
    layer(3, W, H)

    # Every name selects its own kind (the recorded results are checked at the replay).
    for name in BLENDS:
        orvcore.create_paint_layer(100, name)
    orvcore.delete_paint_layer()

    plane = numpy.zeros((H, W, 4), numpy.uint16)
    rgba = numpy.zeros((H, W, 4), numpy.uint8)
    for k, name in enumerate(BLENDS):
        x0, y0 = (k % COLUMNS) * TILE_W, (k // COLUMNS) * TILE_H
        orvcore.set_layer_options(2, 1, 0, 100, name)
        orvcore.get_rgba64_layer(1, rgba64=plane)
        orvcore.merge_layer_into(2, rgba64=plane)
        orvcore.get_rgba32_from_rgba64(plane, output=rgba)
        orvcore.clear_mask(0xFFFF, 0xFFFF, 0xFFFF)
        orvcore.ipl_mask_rectangle(x0, y0, x0 + TILE_W - 1, y0 + TILE_H - 1, 0)
        orvcore.enable_mask(1)
        orvcore.load_rgba32_into(rgba, 3)
    orvcore.enable_mask(0)
    orvcore.set_layer_options(2, 0, 0, 100, "Normal")
    orvcore.set_layer(3)
    for k, name in enumerate(BLENDS):
        x0, y0 = (k % COLUMNS) * TILE_W, (k // COLUMNS) * TILE_H
        orvcore.ipl_rectangle(20, 20, 24, x0, y0 + TILE_H - 30, x0 + TILE_W - 1, y0 + TILE_H - 1, 80)
        label(f"{k} {name}", x0 + 8, y0 + TILE_H - 26, 15, (240, 240, 240))
    show(W, H)
