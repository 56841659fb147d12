#!/usr/bin/python3
"""orvpaint under a virtual X display of its own, driven by xdotool.

Usage: orvpaint_test.py ORVPAINT RECORDER ORVREPLAY TEST_TABLET WORKDIR [PYTHONPATH-of-the-binding]

A brush stroke, a change to the eraser and a stroke that cuts the first, a change back to the
brush with another colour and a third stroke, undone: the picture orvpaint saves and the
screen must show the first stroke cut by the eraser and nothing of the third. The expected
picture is painted here through the Python binding (given its PYTHONPATH; the sanitizer build
has none and skips that comparison) with orvpaint's brush and eraser and its dab spacing, a
quarter of the brush size. The session runs under the call recorder; its trace must replay
bit for bit in orvreplay and in orvpaint --replay, whose screen must show the same canvas.
Last, a stroke with a pen: the test tablet library hands out a light press, then a full one,
and the dabs grow with it."""
import os
import shutil
import subprocess
import sys
import time

from PIL import Image

orvpaint, recorder, orvreplay, tablet, work = sys.argv[1:6]
binding = sys.argv[6] if len(sys.argv) > 6 else None
IMAGE = (480, 320)
WINDOW = (640, 400)
CANVAS = (WINDOW[0], WINDOW[1] - 40)
BRUSH = 24
STROKES = [((100, 100), (300, 150)), ((200, 80), (200, 220)), ((80, 250), (400, 250))]
failures = []


def check(ok, what):
    print(f"  {what:70} {'ok' if ok else 'FAILED'}")
    if not ok:
        failures.append(what)


def start_display():
    """Xvfb on the first free display, which it names on a pipe: parallel tests never meet."""
    r, w = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                              pass_fds=[w], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    name = b""
    while not name.endswith(b"\n"):
        chunk = os.read(r, 64)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        name += chunk
    os.close(r)
    return server, ":" + name.decode().strip()


def wait_line(process, prefix, timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        line = process.stdout.readline()
        if not line:
            break
        if line.startswith(prefix):
            return line.strip()
    return None


shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
server, display = start_display()
env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0:verify_asan_link_order=0"


def xdotool(*args):
    subprocess.run(["xdotool", *args], env=env, check=True, timeout=10)


def screenshot(path):
    subprocess.run(["import", "-window", "root", path], env=env, check=True, timeout=20)
    return Image.open(path).convert("RGB").crop((0, 0, *CANVAS))


def drag(a, b):
    xdotool("mousemove", str(a[0]), str(a[1]))
    xdotool("mousedown", "1")
    xdotool("mousemove", str(b[0]), str(b[1]))
    xdotool("mouseup", "1")


try:
    print("a session: stroke, eraser, another stroke, undo, save")
    trace = os.path.join(work, "session.trace")
    saved = os.path.join(work, "saved.png")
    session = subprocess.Popen(
        [orvpaint, "--size", f"{IMAGE[0]}x{IMAGE[1]}", "--window", f"{WINDOW[0]}x{WINDOW[1]}", "--no-tablet", "--save",
         saved], env=dict(env, LD_PRELOAD=recorder, ORV_TRACE=trace), stdout=subprocess.PIPE, text=True)
    check(wait_line(session, "orvpaint: ready") is not None, "orvpaint shows its first frame")
    # Input reaches a window only once it is mapped.
    xdotool("search", "--sync", "--onlyvisible", "--name", "^orvpaint$")
    drag(*STROKES[0])
    xdotool("key", "4")
    drag(*STROKES[1])
    xdotool("key", "1", "c")
    drag(*STROKES[2])
    xdotool("key", "ctrl+z", "ctrl+s")
    check(wait_line(session, "orvpaint: saved") == f"orvpaint: saved {saved}", "ctrl+s saves the picture")
    # The frame after the save is on the screen once the server has drawn it.
    shown = None
    for _ in range(20):
        shown = screenshot(os.path.join(work, "screen.png"))
        if shown.getpixel((200, 125)) == shown.getpixel((10, 10)) and shown.getpixel((150, 112)) != (255, 255, 255):
            break
        time.sleep(0.1)
    xdotool("key", "q")
    check(session.wait(timeout=20) == 0, "q quits")

    if binding:
        sys.path.insert(0, binding)
        import orvcore

        with orvcore.Image(*IMAGE, tool_buffer_size=256):
            orvcore.set_undo_levels(50)
            orvcore.set_undo_mb(512)
            for slot in (1, 2):
                orvcore.create_layer(slot, *IMAGE)
                orvcore.set_layer_options(slot, 1, 0, 100, "Normal")
            orvcore.set_layer(1)
            orvcore.clear(255, 255, 255, 255)
            orvcore.set_layer(2)
            orvcore.clear_undo()

            def tool(softness, colour):
                orvcore.set_size(BRUSH)
                orvcore.set_tool(1.0, 0, 180, 200, softness, 0, 4, 0, 0, 0, 0, "", "", 0)
                orvcore.set_mix_mode(32, 255)
                orvcore.set_alpha(100)
                orvcore.set_density(256)
                orvcore.set_color(*colour)

            def stroke(a, b, erase=False):
                length = ((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2) ** 0.5
                step, t = BRUSH / 4, 0.0
                if not erase:
                    orvcore.create_paint_layer(100, "Normal")
                while t <= length:
                    orvcore.set_scale_size(BRUSH)
                    if erase:
                        orvcore.set_erase_mode_on()
                    x, y = a[0] + (b[0] - a[0]) * t / length, a[1] + (b[1] - a[1]) * t / length
                    orvcore.draw_dab_grit(int(x + 0.5), int(y + 0.5))
                    orvcore.dec_drawing_length()
                    t += step
                if not erase:
                    orvcore.merge_paint_layer(2)
                    orvcore.delete_paint_layer()
                orvcore.save_undo_buffer()

            # The brush paints through the paint layer, the eraser on the layer; the third
            # stroke is undone (its merge has still lowered the layer outside the stroke by one
            # 16-bit step, as merging a transparent pixel does).
            tool(160, (40, 110, 210))
            stroke(*STROKES[0])
            tool(100, (40, 110, 210))
            stroke(*STROKES[1], erase=True)
            tool(160, (130, 70, 180))
            stroke(*STROKES[2])
            orvcore.undo()
            orvcore.set_scale(1, 1)
            orvcore.set_view_size(*IMAGE)
            expected = Image.fromarray(orvcore.render(0, 0, *IMAGE)[:, :, ::-1].copy())
        expected_screen = Image.new("RGB", CANVAS, (0x50, 0x50, 0x50))
        expected_screen.paste(expected, (0, 0))
        expected.save(os.path.join(work, "expected.png"))
        check(Image.open(saved).convert("RGB").tobytes() == expected.tobytes(),
              "the saved picture is the first stroke cut by the eraser, exactly")
        check(shown.tobytes() == expected_screen.tobytes(), "and the screen shows it, exactly")
    else:
        print("  (no Python binding in this build: the expected picture is not painted)")
    marks = Image.open(saved).convert("RGB")
    paper = marks.getpixel((10, 10))
    check(marks.getpixel((150, 112)) != paper and marks.getpixel((200, 125)) == paper and
          marks.getpixel((240, 250)) == paper, "the stroke is there, cut, and the undone one is not")

    print("its trace, replayed")
    text = open(trace).read()
    check(text.count("\nORV_DrawDabGrit ") > 40 and "\ncheck " in text, "the trace holds the dabs and a checkpoint")
    replayed = subprocess.run([orvreplay, "--strict", trace], capture_output=True, text=True, timeout=60)
    check(replayed.returncode == 0, "orvreplay: every picture and result as recorded")
    if replayed.returncode != 0:
        print(replayed.stdout, replayed.stderr)
    again = subprocess.Popen([orvpaint, "--replay", trace], env=env, stdout=subprocess.PIPE, text=True)
    verdict = wait_line(again, "orvpaint: replayed")
    check(verdict is not None and "every picture as recorded" in verdict, "orvpaint --replay: every picture as recorded")
    replay_screen = None
    if wait_line(again, "orvpaint: ready") is not None:
        for _ in range(20):
            replay_screen = screenshot(os.path.join(work, "replayed.png"))
            if replay_screen.tobytes() == shown.tobytes():
                break
            time.sleep(0.1)
    xdotool("key", "q")
    check(again.wait(timeout=20) == 0, "and quits with the replay's verdict")
    check(replay_screen is not None and replay_screen.tobytes() == shown.tobytes(),
          "its window shows the canvas the session showed, exactly")

    print("a stroke with a pen's pressure")
    script = os.path.join(work, "pen.txt")
    with open(script, "w") as f:
        # A hover packet the stroke's start drops, then a light press and a full one.
        f.write("axis 0 1023\npacket 0 10 10 0\nevent\nstroke 4 100 300 120 300 300 300\nevent\n"
                "stroke 4 120 300 140 300 1023 1023\n")
    pen_trace = os.path.join(work, "pen.trace")
    pen = subprocess.Popen([orvpaint, "--size", f"{IMAGE[0]}x{IMAGE[1]}", "--window", f"{WINDOW[0]}x{WINDOW[1]}"],
                           env=dict(env, LD_PRELOAD=recorder, ORV_TRACE=pen_trace, ORV_TABLET_LIBRARY=tablet,
                                    ORV_TEST_TABLET_SCRIPT=script), stdout=subprocess.PIPE, text=True)
    check(wait_line(pen, "orvpaint: ready") is not None, "orvpaint opens the tablet and shows its first frame")
    xdotool("search", "--sync", "--onlyvisible", "--name", "^orvpaint$")
    drag((100, 200), (300, 200))
    xdotool("key", "q")
    check(pen.wait(timeout=20) == 0, "q quits")
    lines = open(pen_trace).read().split("\n")
    first_dab = next(i for i, line in enumerate(lines) if line.startswith("ORV_DrawDabGrit "))
    sizes = [int(line.split()[1]) for line in lines[first_dab - 2:] if line.startswith("ORV_SetScaleSize ")]
    # A press of 300 in 1023 is 29 %: 24 x 29 / 100 = 6 pixels; then full, 24.
    check(sizes[:2] == [6, 24] and set(sizes[1:]) == {24}, f"the dabs follow the pressure ({sizes[:4]} ...)")
finally:
    server.terminate()
    server.wait(timeout=10)

print(f"orvpaint: {len(failures)} check(s) failed" if failures else "orvpaint: all checks passed")
sys.exit(1 if failures else 0)
