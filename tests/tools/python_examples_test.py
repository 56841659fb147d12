#!/usr/bin/python3
"""The three examples run with the system Python and make what they say.

Usage: python_examples_test.py EXAMPLES WORKDIR   (with the package on PYTHONPATH)"""
import os
import shutil
import struct
import subprocess
import sys

examples, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []


def check(ok, what):
    print(f"  {what:66} {'ok' if ok else 'FAILED'}")
    if not ok:
        failures.append(what)


def run(script, *args):
    done = subprocess.run([sys.executable, os.path.join(examples, script), *args], cwd=work, capture_output=True,
                          text=True)
    if done.returncode != 0:
        print(done.stdout, done.stderr)
    return done.returncode == 0, done.stdout


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None


def bmp_size(path):
    with open(path, "rb") as f:
        head = f.read(26)
    return struct.unpack("<ii", head[18:26]) if head[:2] == b"BM" else None


ok, _ = run("paint_stroke.py", "stroke.png")
check(ok and png_size(os.path.join(work, "stroke.png")) == (800, 600), "paint_stroke.py writes an 800 x 600 PNG")
ok, _ = run("layered_composite.py", "composite.png")
check(ok and png_size(os.path.join(work, "composite.png")) == (900, 600), "layered_composite.py writes a 900 x 600 PNG")

# The composite is not the background alone: the layers' blend modes changed it.
import numpy  # noqa: E402
import orvcore  # noqa: E402

ok, composite = orvcore.read_from_file_rgb24(900, 600, os.path.join(work, "composite.png"))
check(ok == 1 and len(numpy.unique(composite.reshape(-1, 3), axis=0)) > 1000, "and its layers show in it")

pictures = os.path.join(work, "pictures")
os.makedirs(os.path.join(pictures, "a folder"))
shutil.copy(os.path.join(work, "stroke.png"), pictures)
shutil.copy(os.path.join(work, "composite.png"), os.path.join(pictures, "composite.tif.png"))
open(os.path.join(pictures, "notes.txt"), "w").write("not a picture\n")
ok, out = run("thumbnails.py", pictures, "thumbnails")
made = sorted(os.listdir(os.path.join(work, "thumbnails"))) if ok else []
check(made == ["composite.tif.bmp", "stroke.bmp"], "thumbnails.py makes one thumbnail a picture")
check(ok and bmp_size(os.path.join(work, "thumbnails", "stroke.bmp")) == (100, 75), "of 100 pixels on its longer side")
check("notes.txt: not a picture, skipped" in out, "and skips what is not a picture")
ok, _ = run("thumbnails.py", pictures, "web", "--web", "120", "120")
check(ok and sorted(os.listdir(os.path.join(work, "web"))) == ["composite.tif.jpg", "stroke.jpg"],
      "with --web, JPEGs that fit the box")

print(f"examples: {len(failures)} check(s) failed" if failures else "examples: all checks passed")
sys.exit(1 if failures else 0)
