"""The view at several zooms
One 2048 x 1536 picture shown by ORV_Render as a host's 1024 x 768 view: the whole picture
reduced to half, its middle at 1:1, then magnified 2, 4 and 8 times (at 8 with the grid
every 8 pixels), the transparency checker showing where the picture is erased."""
import orvcore

from common import canvas, label, layer, show, stroke, tool, wave

W, H = 2048, 1536
VW, VH = 1024, 768

with orvcore.Image(W, H, tool_buffer_size=160):
    canvas(W, H)
    # The picture is on layer 2 over a hidden background, so that the view's transparency
    # checker shows where the picture is erased.
    orvcore.set_layer_options(1, 0, 0, 100, "Normal")
    layer(2, W, H)
    orvcore.set_layer(2)
    orvcore.ipl_gradient(60, 30, 20, 200, 120, 40, 90, 200, 250, 250, 250, 250, 4, W // 2, H // 2, W, H, "Radial")
    for i, (x, y, r) in enumerate([(420, 380, 260), (1500, 420, 320), (980, 1120, 380), (1750, 1250, 200)]):
        orvcore.ipl_ellipse(60 + 40 * i, 120 + 20 * i, 220 - 30 * i, x - r, y - r, x + r, y + r, 70)
    label("orvcore", 760, 640, 160, (250, 250, 250), "DejaVu Serif:bold")
    for k, colour in enumerate([(30, 30, 40), (200, 40, 40), (40, 120, 60)]):
        tool(48 - 12 * k, softness=150 - 50 * k, grit=3 if k == 2 else 0, colour=colour)
        stroke(wave(200, W - 200, 300 + 480 * k, 120, 2.5, 16), 48 - 12 * k)
    tool(140, softness=200)
    stroke([(1000, 760), (1048, 780)], 140, erase=True)

    show(VW, VH, 1, 2)
    show(VW, VH, 1, 1, W // 2 - VW // 2, H // 2 - VH // 2)
    show(VW, VH, 2, 1, W // 2 - VW // 4, H // 2 - VH // 4)
    show(VW, VH, 4, 1, W // 2 - VW // 8, H // 2 - VH // 8)
    orvcore.set_grid_spacing(8)
    orvcore.set_grid(1)
    show(VW, VH, 8, 1, 880, 660)
    orvcore.set_grid(0)
