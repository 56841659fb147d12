"""Text and gradients
Linear and radial gradients of two to four colours and from transparent to opaque, shapes at
several opacities, and smooth text in three fonts at sizes from 14 to 96 pixels, over lines."""
import orvcore

from common import canvas, label, layer, show

W, H = 1280, 960

with orvcore.Image(W, H):
    canvas(W, H)
    orvcore.ipl_gradient(80, 40, 20, 160, 110, 60, 230, 200, 170, 250, 245, 240, 4, 0, 0, 0, H, "Linear")
    # Gradients in boxes: each on a layer of its own, cut to its box by a mask.
    boxes = [((40, 30, 200), (40, 200, 250), None, None, 2, "Linear", (40, 40, 420, 300)),
             ((200, 60, 40), (40, 200, 60), (250, 250, 250), None, 3, "Radial", (460, 40, 840, 300)),
             ((250, 20, 20), (20, 250, 20), (20, 20, 250), (250, 250, 20), 4, "Linear", (880, 40, 1240, 300)),
             ((20, 20, 20), None, None, None, 0, "Radial", (40, 340, 420, 600))]
    for slot, (c1, c2, c3, c4, count, mode, (x1, y1, x2, y2)) in enumerate(boxes, start=2):
        layer(slot, W, H)
        orvcore.set_layer(slot)
        orvcore.clear_mask(0xFFFF, 0xFFFF, 0xFFFF)
        orvcore.ipl_mask_rectangle(x1, y1, x2, y2, 0)
        orvcore.enable_mask(1)
        colours = [c[::-1] if c else (0, 0, 0) for c in (c1, c2, c3, c4)]
        ex, ey = (x2, y2) if mode == "Linear" else ((x1 + x2) // 2 + 180, (y1 + y2) // 2)
        sx, sy = (x1, y1) if mode == "Linear" else ((x1 + x2) // 2, (y1 + y2) // 2)
        orvcore.ipl_gradient(*colours[0], *colours[1], *colours[2], *colours[3], count, sx, sy, ex, ey, mode)
        orvcore.enable_mask(0)
        label(f"{mode}, {count if count > 1 else 'transparent to opaque'}", x1 + 10, y2 - 30, 18, (255, 255, 255))
    orvcore.set_layer(1)
    for i, opacity in enumerate((100, 75, 50, 25)):
        orvcore.ipl_rectangle(220, 60, 40, 470 + i * 100, 360, 550 + i * 100, 580, opacity)
        orvcore.ipl_ellipse(200, 120, 30, 880 + i * 90, 360 + i * 30, 1000 + i * 90, 480 + i * 30, opacity)
    lines = [("DejaVu Sans", 14), ("DejaVu Sans", 24), ("DejaVu Serif", 36), ("DejaVu Serif:bold", 48),
             ("DejaVu Sans Mono", 30), ("DejaVu Sans:bold", 96)]
    y = 630
    for font, size in lines:
        label(f"{font} {size}px: orvcore draws smooth text", 40, y, size, (20, 20, 30), font)
        y += size + 10
    label("two lines\nof text", 900, 640, 40, (120, 20, 60), "DejaVu Serif")
    show(W, H)
