#!/usr/bin/env python3
"""The 4096 x 4096 16-bit merge against ImageMagick's single-threaded composite.

Runs ORV_MergeLayer of a "Normal" layer (MergeLayer/0 of the benchmark program) and
ImageMagick's 16-bit "over" composite of two 4096 x 4096 RGBA images on the same machine in one
run, and prints the ratio. ImageMagick's time for the composite alone is its run with the
composite less its run that only reads the same inputs (best of several runs each).

Usage: compare_imagemagick.py BUILD/bench"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

bench_dir = sys.argv[1]
convert = shutil.which("convert-im6.q16") or "/usr/bin/convert-im6.q16"
if not os.path.exists(convert):
    sys.exit("compare_imagemagick: Debian's imagemagick is not installed (scripts/install-bench-deps)")


def best_of(args, runs=5):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(args, check=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


with tempfile.TemporaryDirectory() as tmp:
    src, dst = os.path.join(tmp, "src.miff"), os.path.join(tmp, "dst.miff")
    side = "4096x4096"
    # A colour ramp whose alpha ramps the other way over an opaque ramp.
    subprocess.run([convert, "-size", side, "gradient:#FF4000-#0040FF", "(", "-size", side, "gradient:#000000-#FFFFFF",
                    "-rotate", "90", ")", "-alpha", "off", "-compose", "copy_opacity", "-composite",
                    "-depth", "16", src], check=True)
    subprocess.run([convert, "-size", side, "gradient:#FFFF00-#008000", "-alpha", "set", "-depth", "16", dst], check=True)
    common = [convert, "-limit", "thread", "1", dst, src]
    with_composite = best_of(common + ["-compose", "over", "-composite", "null:"])
    read_only = best_of(common + ["null:"])
    magick_ms = (with_composite - read_only) * 1000.0

out = subprocess.run([f"{bench_dir}/orvcore_bench", "--benchmark_format=json", "--benchmark_filter=^MergeLayer/0/"],
                     check=True, capture_output=True, text=True).stdout
ours = [b for b in json.loads(out)["benchmarks"] if b.get("run_type", "iteration") == "iteration"][0]
ours_ms = ours["real_time"] if ours["time_unit"] == "ms" else ours["real_time"] / 1000.0

print(f"ImageMagick composite (over, Q16, one thread): {magick_ms:9.1f} ms")
print(f"ORV_MergeLayer (Normal):                       {ours_ms:9.1f} ms")
print(f"ratio ORV_MergeLayer / ImageMagick:            {ours_ms / magick_ms:9.3f}")
