"""What the gallery's steps share: a canvas, strokes along a path, labels and the view."""
import math

import orvcore


def layer(slot, width, height, blend="Normal", opacity=100):
    orvcore.create_layer(slot, width, height)
    orvcore.set_layer_options(slot, 1, 0, opacity, blend)


def canvas(width, height):
    """Layer 1 opaque white, current; undo on."""
    orvcore.set_random_seed(2024)
    orvcore.set_undo_levels(20)
    orvcore.set_undo_mb(256)
    layer(1, width, height)
    orvcore.set_layer(1)
    orvcore.clear(255, 255, 255, 255)


def tool(size, softness=160, grit=0, blend=0, remix=0, opacity=100, colour=(40, 110, 210), mix=32, density=256):
    orvcore.set_size(size)
    orvcore.set_tool(1.0, grit, 180, 200, softness, 0, 4, blend, 0, remix, 0, "", "", 0)
    orvcore.set_mix_mode(mix, 255)
    orvcore.set_alpha(opacity)
    orvcore.set_density(density)
    orvcore.set_color(*colour)


def path(points, spacing):
    """Points every `spacing` pixels along the polyline."""
    out = [points[0]]
    carried = 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        d = math.hypot(x1 - x0, y1 - y0)
        t = spacing - carried
        while t <= d:
            out.append((x0 + (x1 - x0) * t / d, y0 + (y1 - y0) * t / d))
            t += spacing
        carried = d - (t - spacing)
    return out


def wave(x0, x1, y, amplitude, waves=1.5, step=8):
    return [(x, y + amplitude * math.sin((x - x0) / (x1 - x0) * waves * 2 * math.pi)) for x in range(x0, x1 + 1, step)]


def stroke(points, size, erase=False, pressure=None):
    """Dabs a quarter of the size apart along the points (of the smallest size, under a
    pressure curve that runs from 0.4 to 1); then an undo entry."""
    dabs = path(points, max(1.0, size / 4 * (0.4 if pressure else 1)))
    for i, (x, y) in enumerate(dabs):
        s = size if pressure is None else max(1, int(size * pressure(i / max(1, len(dabs) - 1))))
        orvcore.set_scale_size(s)
        if erase:
            orvcore.set_erase_mode_on()
        orvcore.draw_dab_grit(int(x + 0.5), int(y + 0.5))
        orvcore.dec_drawing_length()
    orvcore.save_undo_buffer()


def label(text, x, y, size=18, colour=(30, 30, 35), font="DejaVu Sans"):
    orvcore.ipl_text(*colour, x, y, text, font, size)


def show(width, height, up=1, down=1, x=0, y=0):
    """The view of the image area at (x, y) at scale (up, down): the gallery keeps each render."""
    orvcore.set_scale(up, down)
    orvcore.set_view_size(width, height)
    area_w = -(-width // up) if up >= down else width * down
    area_h = -(-height // up) if up >= down else height * down
    orvcore.render(x, y, area_w, area_h)
