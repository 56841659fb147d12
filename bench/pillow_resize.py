#!/usr/bin/python3
"""Times Pillow's Image.resize on a raw RGBA picture, for bench/geometry_bench.cpp.

Arguments: raw-file width height new-width new-height filter repeats. Prints the fastest of
`repeats` runs in seconds. Pillow resizes on the calling thread only."""
import sys
import time

from PIL import Image

path, w, h, nw, nh, name, repeats = sys.argv[1:8]
filters = {"bilinear": Image.BILINEAR, "bicubic": Image.BICUBIC, "lanczos3": Image.LANCZOS}
with open(path, "rb") as f:
    picture = Image.frombytes("RGBA", (int(w), int(h)), f.read())
best = float("inf")
for _ in range(int(repeats)):
    start = time.perf_counter()
    picture.resize((int(nw), int(nh)), filters[name])
    best = min(best, time.perf_counter() - start)
print(f"{best:.9f}")
