#!/usr/bin/env python3
"""The gallery: replays every page's trace and writes its pictures and an index.html.

Usage: gallery.py ORVREPLAY OUTPUT [PAGES]

Each page is a trace in PAGES (default: tools/gallery/pages), replayed by orvreplay --strict
with its files and views kept in OUTPUT/<page>/: the pictures the trace writes and every view
it renders. It prints what it checked (every output, file, result and layer checkpoint as
recorded; every picture at least 1024 x 768) and fails when a check fails. index.html shows
the pages' pictures side by side, each with the calls that made it.

To add a page, add a step to steps/ and run record.py, or drop any recorded trace into pages/
with "# page: TITLE" and "# about: TEXT" lines after its first line."""
import html
import os
import re
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SMALLEST = (1024, 768)
# Runs of one call (or of the calls of a stroke) longer than three times this are shortened in
# the page's listing to their first calls.
SHOWN_OF_A_RUN = 4
STROKE_CALLS = ("ORV_DrawDabGrit", "ORV_DecDrawingLength", "ORV_SetScaleSize", "ORV_SetEraseModeOn")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def page_lines(trace):
    title, about = os.path.splitext(os.path.basename(trace))[0], ""
    with open(trace) as f:
        lines = f.read().split("\n")
    for line in lines[1:8]:
        if line.startswith("# page: "):
            title = line[8:]
        elif line.startswith("# about: "):
            about = line[9:]
    return title, about, lines


def shorten(line):
    """A call line as the page shows it: buffers and blob hashes cut short."""
    line = re.sub(r"=([0-9a-f]{8})[0-9a-f]{24}", r"=\1…", line)
    line = re.sub(r"(\d+#)([0-9a-f]{8})[0-9a-f]{24}", r"\1\2…", line)
    line = re.sub(r"file[=#]([0-9a-f]{8})[0-9a-f]{24}:", r"file:", line)
    return line


def calls_between(lines, first, last):
    """The calls of lines first..last (1-based, inclusive), long runs shortened: the calls of
    one stroke, or one call many times over."""
    calls = [shorten(l) for l in lines[first - 1:last] if l.startswith("ORV_")]

    def kind(call):
        name = call.split(" ", 1)[0]
        return "stroke" if name in STROKE_CALLS else name

    out, i = [], 0
    while i < len(calls):
        j = i
        while j < len(calls) and kind(calls[j]) == kind(calls[i]):
            j += 1
        if j - i > 3 * SHOWN_OF_A_RUN:
            what = "calls of the stroke" if kind(calls[i]) == "stroke" else kind(calls[i]) + " calls"
            out += calls[i:i + SHOWN_OF_A_RUN] + [f"… {j - i - SHOWN_OF_A_RUN} more {what} …"]
        else:
            out += calls[i:j]
        i = j
    return out


def replay(orvreplay, trace, folder):
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    run = subprocess.run([orvreplay, "--strict", "--files", folder, "--views", folder, "--pictures", trace],
                         capture_output=True, text=True)
    pictures = []
    for line in run.stdout.splitlines():
        m = re.match(r"picture (.+) (\d+)$", line)
        if m:
            pictures.append((m.group(1), int(m.group(2))))
    summary = run.stdout.strip().splitlines()[-1] if run.stdout.strip() else run.stderr.strip()
    return run.returncode, summary, run.stderr, pictures


def main():
    orvreplay, out = sys.argv[1], sys.argv[2]
    pages_dir = sys.argv[3] if len(sys.argv) > 3 else os.path.join(HERE, "pages")
    os.makedirs(out, exist_ok=True)
    traces = sorted(os.path.join(pages_dir, f) for f in os.listdir(pages_dir) if f.endswith(".trace"))
    failures = 0
    sections = []

    def check(ok, what):
        nonlocal failures
        print(f"  {what:66} {'ok' if ok else 'FAILED'}")
        failures += not ok

    print(f"gallery: {len(traces)} pages into {out}")
    for trace in traces:
        name = os.path.splitext(os.path.basename(trace))[0]
        title, about, lines = page_lines(trace)
        print(f"{name}: {title}")
        status, summary, errors, pictures = replay(orvreplay, trace, os.path.join(out, name))
        print(f"  {summary.split(': ', 1)[-1]}")
        check(status == 0, "every output, file, result and checkpoint as recorded")
        if status != 0:
            print(errors)
        check(len(pictures) > 0, "the page has pictures")
        figures, previous = [], 1
        for path, line in pictures:
            size = png_size(path)
            rel = os.path.relpath(path, out)
            check(size is not None and size[0] >= SMALLEST[0] and size[1] >= SMALLEST[1],
                  f"{rel} is a PNG of at least {SMALLEST[0]} x {SMALLEST[1]} ({size[0]} x {size[1]})"
                  if size else f"{rel} is a PNG")
            calls = calls_between(lines, previous + 1, line)
            previous = line
            figures.append(
                f'<figure><a href="{html.escape(rel)}"><img src="{html.escape(rel)}" loading="lazy" alt="{html.escape(rel)}"></a>'
                f'<figcaption>{html.escape(os.path.basename(rel))} · {size[0] if size else "?"} × '
                f'{size[1] if size else "?"}<details><summary>the {len(calls)} calls that made it</summary>'
                f'<pre>{html.escape(chr(10).join(calls))}</pre></details></figcaption></figure>')
        sections.append(f'<section><h2>{html.escape(title)}</h2><p>{html.escape(about)}</p>'
                        f'<p class="trace">{html.escape(os.path.basename(trace))}: {html.escape(summary.split(": ", 1)[-1])}</p>'
                        f'<div class="pictures">{"".join(figures)}</div></section>')

    with open(os.path.join(out, "index.html"), "w") as f:
        f.write("""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>orvcore gallery</title>
<style>
body { font-family: sans-serif; margin: 2em; background: #f4f4f2; color: #222; }
section { margin-bottom: 3em; }
.pictures { display: flex; flex-wrap: wrap; gap: 1.5em; align-items: flex-start; }
figure { margin: 0; max-width: 640px; }
img { width: 100%; height: auto; border: 1px solid #ccc; image-rendering: auto; }
pre { font-size: 11px; max-height: 28em; overflow: auto; background: #fff; padding: .5em; }
.trace { color: #666; font-size: 90%; }
</style></head><body>
<h1>orvcore gallery</h1>
<p>Every picture here was made by replaying a recorded call trace (<code>make demo</code>):
the engine painted it again, and each output was checked against the recording.</p>
""" + "\n".join(sections) + "\n</body></html>\n")
    print(f"gallery: {os.path.join(out, 'index.html')}")
    print(f"gallery: {failures} check(s) failed" if failures else "gallery: all checks passed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
