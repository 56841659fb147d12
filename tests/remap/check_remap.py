#!/usr/bin/env python3
"""Every distortion against an independent mapping of the pixels.

For each case the destination-to-source map is written here from the definitions of the
distortions (numpy), the source picture is sampled through it by OpenCV's remap (bilinear, or
nearest where the distortion samples so), and the result is compared with what the engine's
runner or kit transform gives (through remap_probe). The two samplers weigh fractions
differently (OpenCV in 1/32, ours in 1/256), so the pictures are smooth and the comparison
allows a small difference on nearly every pixel; pixels where the map itself jumps (folds,
strip borders) may differ more.

usage: check_remap.py REMAP_PROBE SCRATCH_DIR"""
import os
import subprocess
import sys

import cv2
import numpy as np

W, H = 160, 120
probe, scratch = sys.argv[1], sys.argv[2]
os.makedirs(scratch, exist_ok=True)


def smooth_picture():
    y, x = np.mgrid[0:H, 0:W].astype(np.float64)
    planes = [
        128 + 100 * np.sin(x / 17.0) * np.cos(y / 23.0),
        128 + 90 * np.cos((x + y) / 29.0),
        128 + 110 * np.sin(x / 41.0 + y / 13.0),
        140 + 100 * np.cos(x / 19.0 - y / 31.0),  # alpha moves like the colour
    ]
    return np.clip(np.rint(np.dstack(planes)), 0, 255).astype(np.uint8)


SOURCE = smooth_picture()
SOURCE_PATH = os.path.join(scratch, "source.raw")
SOURCE.tofile(SOURCE_PATH)
# Pixel centres in our coordinates (pixel x covers [x, x + 1)).
PY, PX = np.mgrid[0:H, 0:W].astype(np.float64) + 0.5
CX, CY = W / 2.0, H / 2.0
L = max(W, H)
BORDERS = {0: cv2.BORDER_CONSTANT, 1: cv2.BORDER_REPLICATE, 2: cv2.BORDER_WRAP, 3: cv2.BORDER_REFLECT}


def turned(dx, dy, a):
    """Rot(a): counter-clockwise on screen, y downwards."""
    return dx * np.cos(a) + dy * np.sin(a), -dx * np.sin(a) + dy * np.cos(a)


def whirl(rx, ry, angle_deg, cx, cy, waves=0.0):
    dx, dy = PX - cx, PY - cy
    d = np.sqrt((dx / rx) ** 2 + (dy / ry) ** 2)
    a = np.radians(angle_deg) * (1 - d) ** 2 * np.cos(2 * np.pi * waves * d)
    tx, ty = turned(dx, dy, a)
    inside = d < 1
    return np.where(inside, cx + tx, PX), np.where(inside, cy + ty, PY)


def centre(cx, cy):
    return (W + cx) / 2.0, (H + cy) / 2.0


def sine_power(radius, power, cx, cy):
    c = centre(cx, cy)
    dx, dy = PX - c[0], PY - c[1]
    d = np.hypot(dx, dy) / radius
    with np.errstate(divide="ignore", invalid="ignore"):
        k = np.sin(np.pi * d / 2) ** power
    inside = (d < 1) & (d > 0)
    return np.where(inside, c[0] + dx * k, PX), np.where(inside, c[1] + dy * k, PY)


def ripple(radius, lam, amp, cx, cy):
    c = centre(cx, cy)
    dx, dy = PX - c[0], PY - c[1]
    r = np.hypot(dx, dy)
    with np.errstate(divide="ignore", invalid="ignore"):
        s = amp * np.sin(2 * np.pi * r / lam) * (1 - r / radius) / r
    inside = (r < radius) & (r > 0)
    return np.where(inside, PX + dx * s, PX), np.where(inside, PY + dy * s, PY)


def wow(radius):
    dx, dy = PX - CX, PY - CY
    t = np.pi / 8 * np.sin(2 * np.pi * np.hypot(dx, dy) / radius)
    tx, ty = turned(dx, dy, t)
    return CX + tx, CY + ty


def elliptical(a, b):
    dx, dy = PX - CX, PY - CY
    r = np.hypot(dx, dy)
    ux, uy = dx / r, dy / r
    rho = np.hypot(dx / a, dy / b)
    with np.errstate(divide="ignore"):
        tx = np.where(ux > 0, (W - CX) / ux, np.where(ux < 0, -CX / ux, np.inf))
        ty = np.where(uy > 0, (H - CY) / uy, np.where(uy < 0, -CY / uy, np.inf))
    t = np.minimum(tx, ty) * rho
    return CX + ux * t, CY + uy * t


def triangle(t):
    return 4 * np.abs(t - np.floor(t + 0.5)) - 1


def kaleidoscope(alpha, zoom, n):
    dx, dy = PX - CX, PY - CY
    r = np.hypot(dx, dy) * 100.0 / zoom
    seg = 2 * np.pi / n
    a = np.mod(np.arctan2(-dy, dx), seg)
    a = np.where(a > seg / 2, seg - a, a) + np.radians(alpha)
    return CX + r * np.cos(a), CY - r * np.sin(a)


def waves(lam10, amp10, shape, alpha):
    a = np.radians(alpha)
    ux, uy = np.cos(a), -np.sin(a)
    t = (PX * ux + PY * uy) / (lam10 / 10.0)
    if shape == 0:
        w = np.sin(2 * np.pi * t)
    elif shape == 1:
        w = 1 - 4 * np.abs(np.mod(t + 0.25, 1) - 0.5)
    else:
        w = np.clip(3 * np.sin(2 * np.pi * t), -1, 1)
    d = amp10 / 10.0 * w
    return PX - uy * d, PY + ux * d


def divider(n, s):
    strip = np.floor(PX - 0.5).astype(np.int64) * n // W
    shift = int(s / 100.0 * H)
    return PX, np.where(strip % 2 == 1, PY - shift, PY)


def carpet(a, b):
    def fold(i, k):
        m = np.mod(i, 2 * k)
        return np.where(m < k, m, 2 * k - 1 - m)
    return fold(np.floor(PX), a) + 0.5, fold(np.floor(PY), b) + 0.5


def voxel(s):
    def middle(i, n):
        start = (np.floor(i).astype(np.int64) // s) * s
        return start + np.minimum(s, n - start) // 2 + 0.5
    return middle(PX, W), middle(PY, H)


def zoom(z, px, py):
    cx, cy = W / 2 + px * W / 2000.0, H / 2 + py * H / 2000.0
    return cx + (PX - cx) * 100.0 / z, cy + (PY - cy) * 100.0 / z


def rotate(alpha, s):
    tx, ty = turned(PX - CX, PY - CY, -np.radians(alpha))
    return CX + tx * 100.0 / s, CY + ty * 100.0 / s


# (name, probe arguments, map, OpenCV interpolation, border)
LINEAR, NEAREST = cv2.INTER_LINEAR, cv2.INTER_NEAREST
CASES = [
    ("twirl", ["runner", "6", "3=200", "4=80", "5=60", "7=1"], whirl(0.8 * W / 2, 0.6 * H / 2, 200, CX, CY), LINEAR, 1),
    ("twirl nearest", ["runner", "6", "3=-90", "4=100", "5=100", "7=0"], whirl(W / 2, H / 2, -90, CX, CY), NEAREST, 1),
    ("sine distortion", ["runner", "13", "3=80", "4=50", "5=3", "6=2", "7=30", "8=200", "9=0"],
     (PX + 8 * np.sin(2 * np.pi * 3 * PY / H + np.radians(30)), PY + 5 * np.sin(2 * np.pi * 2 * PX / W + np.radians(200))),
     LINEAR, 1),
    ("sine distortion wrapped", ["runner", "13", "3=300", "4=0", "5=1", "6=0", "9=1"],
     (PX + 30 * np.sin(2 * np.pi * PY / H), PY), LINEAR, 2),
    ("kaleidoscope", ["runner", "49", "3=30", "4=150", "5=5", "6=3"], kaleidoscope(30, 150, 5), LINEAR, 3),
    ("waves sine", ["runner", "16", "3=250", "4=60", "5=0", "6=30"], waves(250, 60, 0, 30), LINEAR, 1),
    ("waves triangle", ["runner", "16", "3=300", "4=40", "5=1", "6=120"], waves(300, 40, 1, 120), LINEAR, 1),
    ("waves square", ["runner", "16", "3=400", "4=30", "5=2", "6=0"], waves(400, 30, 2, 0), LINEAR, 1),
    ("divider", ["runner", "17", "3=5", "4=30"], divider(5, 30), NEAREST, 2),
    ("carpet", ["runner", "18", "3=37", "4=23"], carpet(37, 23), NEAREST, 1),
    ("voxel", ["runner", "22", "3=12"], voxel(12), NEAREST, 1),
    ("zoom", ["runner", "50", "3=170", "4=-300", "5=200", "7=1"], zoom(170, -300, 200), LINEAR, 1),
    ("rotate", ["runner", "51", "3=33", "4=80"], rotate(33, 80), LINEAR, 1),
    ("tilt", ["runner", "54", "3=250", "4=-150"],
     (PX + 0.25 * (PY - H / 2), PY - 0.15 * (PX - W / 2)), LINEAR, 1),
    ("spin", ["kit", "1", "spin", "70", "120", "20", "-10"], whirl(70, 70, 120, *centre(20, -10)), LINEAR, 1),
    ("spin wave", ["kit", "1", "spinwave", "80", "-150", "30", "0", "0"],
     whirl(80, 80, -150, CX, CY, 3.0), LINEAR, 1),
    ("pinch", ["kit", "1", "pinch", "60", "70", "-40", "30"], sine_power(60, -0.7, -40, 30), LINEAR, 1),
    ("lens", ["kit", "1", "lens", "55", "0", "0"], sine_power(55, 0.5, 0, 0), LINEAR, 1),
    ("ripple", ["kit", "1", "ripple", "90", "13", "6", "10", "0", "3"], ripple(90, 13, 6, 10, 0), LINEAR, 3),
    ("wave", ["kit", "1", "wave", "7.5", "31", "0"],
     (PX + 7.5 * np.sin(2 * np.pi * PY / 31), PY + 7.5 * np.sin(2 * np.pi * PX / 31)), LINEAR, 0),
    ("zig zag", ["kit", "1", "zigzag", "9", "40", "2"], (PX + 9 * triangle(PY / 40), PY), LINEAR, 2),
    ("wow", ["kit", "1", "wow", "45", "1"], wow(45), LINEAR, 1),
    ("elliptical", ["kit", "1", "elliptical", "50", "40", "0", "0", "0"], elliptical(50, 40), LINEAR, 0),
]


def run_probe(args, name):
    out = os.path.join(scratch, name.replace(" ", "_") + ".raw")
    subprocess.run([probe, str(W), str(H), SOURCE_PATH, out, *args], check=True)
    return np.fromfile(out, dtype=np.uint8).reshape(H, W, 4)


def compare(name, ours, reference, where=None):
    diff = np.abs(ours.astype(np.int32) - reference.astype(np.int32)).max(axis=2)
    if where is not None:
        diff = diff[where]
    close = np.mean(diff <= 3)
    mean = diff.mean()
    ok = close >= 0.985 and mean <= 0.6
    print(f"{'ok  ' if ok else 'FAIL'} {name:26} within 3 levels {close * 100:6.2f} %, mean difference {mean:.3f}")
    return ok


failures = 0
for name, args, (mx, my), interpolation, border in CASES:
    reference = cv2.remap(SOURCE, (mx - 0.5).astype(np.float32), (my - 0.5).astype(np.float32), interpolation,
                          borderMode=BORDERS[border], borderValue=0)
    failures += not compare(name, run_probe(args, name), reference)

# The polygon warp against OpenCV's perspective warp, on the pixels well inside the target.
s = np.float32([[0, H - 1], [0, 0], [W - 1, 0], [W - 1, H - 1]])
t = np.float32([[20, H - 11], [35, 8], [W - 26, 17], [W - 6, H - 3]])
m = cv2.getPerspectiveTransform(s, t)
reference = cv2.warpPerspective(SOURCE, m, (W, H), flags=cv2.INTER_LINEAR, borderMode=cv2.BORDER_REPLICATE)
ours = run_probe(["kit", "1", "polygon", *[str(int(v)) for v in s.ravel()], *[str(int(v)) for v in t.ravel()]],
                 "polygon warp")
back = cv2.perspectiveTransform(np.dstack([PX - 0.5, PY - 0.5]).reshape(-1, 1, 2), np.linalg.inv(m)).reshape(H, W, 2)
inside = (back[..., 0] > 1) & (back[..., 0] < W - 2) & (back[..., 1] > 1) & (back[..., 1] < H - 2)
failures += not compare("polygon warp", ours, reference, inside)
outside = (back[..., 0] < -1) | (back[..., 0] > W) | (back[..., 1] < -1) | (back[..., 1] > H)
if not np.all(ours[outside] == 0):
    print("FAIL polygon warp drew outside its quadrilateral")
    failures += 1

sys.exit(1 if failures else 0)
