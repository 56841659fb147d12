"""A selection and a fill
Shapes on a picture, then a mask built from a rectangle, an ellipse and the magic wand, shown
as the view shows protected areas (darkened, with a blue tint); then the bucket floods a
rectangle and replaces colours inside the selection only, and the mask is turned off to show
the result."""
import orvcore

from common import canvas, label, show

W, H = 1280, 800

with orvcore.Image(W, H):
    canvas(W, H)
    orvcore.ipl_gradient(240, 240, 235, 200, 220, 230, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, H, "Linear")
    for i in range(6):
        x = 80 + i * 195
        orvcore.ipl_rectangle(40 + 35 * i, 90, 200 - 30 * i, x, 120, x + 150, 330, 100)
        orvcore.ipl_ellipse(200 - 30 * i, 150, 40 + 35 * i, x, 420, x + 150, 570, 100)
    label("rectangle + ellipse + wand", 80, 40, 34)
    label("Flood and Replace through the mask", 80, 680, 28)

    # Everything protected; then three selections add to one mask.
    orvcore.clear_mask(0xFFFF, 0xFFFF, 0xFFFF)
    orvcore.ipl_mask_rectangle(60, 100, 640, 350, 0)
    orvcore.ipl_mask_ellipse(660, 400, 1230, 600, 0)
    orvcore.ipl_mask_wand(160, 500, 10, 0, "Contiguous")
    orvcore.enable_mask(1)
    orvcore.display_mask(1)
    show(W, H)
    orvcore.display_mask(0)

    # The bucket inside the selection: one rectangle flooded, and every pixel of one circle's
    # colour replaced, which changes only the selected circles of that colour.
    orvcore.ipl_flood_fill(250, 220, 60, 150, 220, 3, "Flood")
    orvcore.ipl_flood_fill(60, 200, 120, 935, 495, 3, "Replace")
    orvcore.enable_mask(0)
    show(W, H)
