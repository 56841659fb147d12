#!/usr/bin/env python3
"""Paints a stroke with a soft round brush on a white canvas and saves it as a PNG.

    python3 paint_stroke.py stroke.png

The stroke follows a wave; its dabs are placed every quarter of their size along the path,
and the brush grows and shrinks the way a pen's pressure would make it."""
import math
import sys

import orvcore

WIDTH, HEIGHT, BRUSH = 800, 600, 48


def main(path):
    with orvcore.Image(WIDTH, HEIGHT, tool_buffer_size=BRUSH):
        orvcore.create_layer(1, WIDTH, HEIGHT)
        orvcore.set_layer_options(1, 1, 0, 100, "Normal")
        orvcore.set_layer(1)
        orvcore.clear(255, 255, 255, 255)

        # A soft round brush: the tool size first, then the tool itself.
        orvcore.set_size(BRUSH)
        orvcore.set_tool(1.0, 0, 0, 0, 180, 0, 4, 0, 0, 0, 0, "", "", 0)
        orvcore.set_alpha(100)
        orvcore.set_density(256)
        orvcore.set_color(40, 90, 200)

        # Dabs a quarter of the dab's size apart along a wave.
        x = 60.0
        while x < WIDTH - 60:
            pressure = 0.35 + 0.65 * math.sin(math.pi * (x - 60) / (WIDTH - 120))
            size = max(1, int(BRUSH * pressure))
            y = HEIGHT / 2 + 140 * math.sin((x - 60) / 70)
            orvcore.set_scale_size(size)
            orvcore.draw_dab_grit(int(x), int(y))
            orvcore.dec_drawing_length()
            slope = 2.0 * math.cos((x - 60) / 70)
            x += max(1.0, size / 4) / math.hypot(1, slope)

        picture = orvcore.get_rgba32()
        if not orvcore.write_to_file_rgba32(picture, path, ".png", 96):
            raise SystemExit(f"cannot write {path}")
    print(f"{path}: a {WIDTH} x {HEIGHT} stroke")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "stroke.png")
