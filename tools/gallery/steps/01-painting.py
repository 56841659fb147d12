"""A stroke of every tool and mix mode
Each tool paints one stroke on a gradient: the soft and hard brush, the grit brush, the smear
that carries the colour it picks up, the eraser cutting through a band on a layer above, the
image brush made from a patch of the picture, and a stroke built up in the paint layer at
half opacity. On the right, a stroke in every brush mix mode over the same gradient."""
import orvcore

from common import canvas, label, layer, show, stroke, tool, wave

W, H = 1280, 960
MIX = [(32, "normal"), (33, "multiply"), (34, "screen"), (35, "darken"), (36, "lighten"), (37, "difference"),
       (38, "negation"), (39, "exclusion"), (40, "overlay"), (41, "hard light"), (42, "soft light"), (43, "dodge"),
       (44, "burn"), (45, "reflect"), (46, "glow"), (47, "add"), (48, "subtract"), (249, "2 banks"),
       (250, "3 banks"), (251, "4 banks"), (252, "bank gradient"), (253, "darks to bank"), (254, "lights to bank"),
       (255, "extremes to banks"), (256, "no darks"), (257, "no lights"), (258, "mid-tones only"),
       (259, "darks only, to bank"), (260, "lights only, to bank"), (261, "4-level posterize"),
       (262, "3-level posterize"), (295, "bit posterize")]

with orvcore.Image(W, H, tool_buffer_size=128):
    canvas(W, H)
    orvcore.ipl_gradient(250, 235, 220, 120, 200, 240, 110, 150, 60, 60, 40, 120, 4, 0, 0, W, H, "Linear")
    label("A stroke of every tool and mix mode", 24, 18, 30)
    orvcore.set_color_banks(200, 30, 40, 250, 200, 40, 40, 140, 70, 30, 60, 180)

    # The tools, one row each, on the background layer.
    rows = [("soft brush", dict(size=30, softness=200)), ("hard brush", dict(size=26, softness=0)),
            ("grit brush", dict(size=34, softness=40, grit=3, density=160, colour=(150, 40, 30))),
            ("smear", dict(size=36, softness=120, blend=200, remix=1))]
    y = 110
    for name, settings in rows:
        label(name, 24, y - 12)
        tool(**settings)
        if name == "smear":
            orvcore.copy_blend_buffer_surface(200, y - 70, 0, 0)
        stroke(wave(190, 600, y, 18), settings["size"], pressure=(lambda t: 0.4 + 0.6 * (1 - abs(2 * t - 1)))
               if name == "soft brush" else None)
        y += 90

    # The eraser cuts a wave through a band painted on layer 2.
    layer(2, W, H)
    orvcore.set_layer(2)
    label("eraser", 24, y - 12)
    orvcore.ipl_rectangle(60, 60, 70, 190, y - 28, 600, y + 28, 100)
    tool(22, softness=120)
    stroke(wave(190, 600, y, 14, 2.5), 22, erase=True)
    y += 90

    # The image brush: a patch of the picture, picked up and painted with.
    orvcore.set_layer(1)
    label("image brush", 24, y - 12)
    tool(40, softness=0, blend=256)
    orvcore.copy_blend_buffer_surface(400, 260, 0, 0)
    orvcore.copy_to_image_brush()
    orvcore.copy_from_image_brush(0)
    orvcore.set_image_brush_mode(1)
    stroke(wave(190, 600, y, 16), 40)
    orvcore.set_image_brush_mode(0)
    y += 90

    # The paint layer: a loop at half opacity stays even where it crosses itself.
    label("paint layer 50%", 24, y - 12)
    tool(28, softness=100, colour=(200, 40, 120))
    orvcore.create_paint_layer(50, "Normal")
    stroke(wave(190, 600, y, 40, 2) + wave(190, 600, y, -40, 2)[::-1], 28)
    orvcore.merge_paint_layer(1)
    orvcore.delete_paint_layer()
    orvcore.save_undo_buffer()

    # Every mix mode, in two columns.
    for i, (mode, name) in enumerate(MIX):
        x0, y0 = 660 + (i // 16) * 310, 96 + (i % 16) * 53
        label(f"{mode} {name}", x0, y0 - 16, 13)
        tool(20, softness=120, colour=(230, 90, 30), mix=mode)
        stroke([(x0 + 10, y0 + 14), (x0 + 280, y0 + 14)], 20)

    show(W, H)
