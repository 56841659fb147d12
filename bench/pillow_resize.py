#!/usr/bin/python3
"""Times Pillow's Image.resize on a raw RGBA picture, for the resize benchmarks.

Arguments: raw-file width height new-width new-height filter repeats. Prints the median of
`repeats` runs in seconds. Pillow resizes on the calling thread only."""
import statistics
import sys
import time

from PIL import Image

path, w, h, nw, nh, name, repeats = sys.argv[1:8]
filters = {"nearest": Image.NEAREST, "box": Image.BOX, "bilinear": Image.BILINEAR, "bicubic": Image.BICUBIC,
           "lanczos3": Image.LANCZOS}
with open(path, "rb") as f:
    picture = Image.frombytes("RGBA", (int(w), int(h)), f.read())
times = []
for _ in range(int(repeats)):
    start = time.perf_counter()
    picture.resize((int(nw), int(nh)), filters[name])
    times.append(time.perf_counter() - start)
print(f"{statistics.median(times):.9f}")
