#!/usr/bin/env python3
"""Composites a layered picture: a gradient background and three layers of shapes, each laid
over it under its own blend mode and opacity, rendered as the view shows it and saved.

    python3 layered_composite.py composite.png

The layers stay apart in the engine; ORV_Render composites them for the view, and the host
turns the view's B, G, R bytes into the R, G, B picture it saves."""
import sys

import orvcore

WIDTH, HEIGHT = 900, 600

# (blend mode, opacity %, colour (r, g, b), ellipse box)
LAYERS = [
    ("Multiply", 100, (230, 60, 40), (60, 80, 460, 480)),
    ("Screen", 90, (40, 120, 230), (300, 60, 700, 460)),
    ("Overlay", 80, (250, 220, 40), (500, 160, 860, 560)),
]


def main(path):
    with orvcore.Image(WIDTH, HEIGHT):
        # The background: a three-colour gradient from the top-left to the bottom-right.
        orvcore.create_layer(1, WIDTH, HEIGHT)
        orvcore.set_layer_options(1, 1, 0, 100, "Normal")
        orvcore.set_layer(1)
        orvcore.clear(255, 255, 255, 255)
        orvcore.ipl_gradient(60, 30, 20, 120, 160, 80, 230, 220, 200, 0, 0, 0, 3,
                             0, 0, WIDTH, HEIGHT, "Linear")

        for slot, (mode, opacity, (r, g, b), (x1, y1, x2, y2)) in enumerate(LAYERS, start=2):
            orvcore.create_layer(slot, WIDTH, HEIGHT)
            orvcore.set_layer_options(slot, 1, 0, opacity, mode)
            orvcore.set_layer(slot)
            orvcore.ipl_ellipse(b, g, r, x1, y1, x2, y2, 100)
            orvcore.ipl_text(255, 255, 255, x1 + 40, (y1 + y2) // 2, mode, "DejaVu Sans:bold", 36)

        orvcore.set_view_size(WIDTH, HEIGHT)
        view = orvcore.render(0, 0, WIDTH, HEIGHT)
        rgb = view[:, :, ::-1].copy()  # B, G, R -> R, G, B
        if not orvcore.write_to_file_rgb24(rgb, path, ".png", 96):
            raise SystemExit(f"cannot write {path}")
    print(f"{path}: {len(LAYERS)} layers over a gradient, {WIDTH} x {HEIGHT}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "composite.png")
