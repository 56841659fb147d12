#!/usr/bin/env python3
"""Every kit filter and adjustment of the effect catalogue, run through ORV_IPLImageProcess on
real photographs, against an independent reference: OpenCV, SciPy, scikit-image, Pillow, or a
direct NumPy reading of the operation's definition. Tolerances are those a correct
implementation meets and a wrong one (a box for a Gaussian, a sigma off by a factor, wrapped
or zeroed edges, swapped channels, a mangled alpha, an ignored value) does not: where it
matters, a deliberately wrong reference is checked to fail the same tolerance.

Usage: reference_effects.py path/to/liborvcore.so"""
import ctypes
import sys

import cv2
import numpy as np
from PIL import Image, ImageOps
from scipy import ndimage
from skimage import color, data, exposure, feature

lib = ctypes.CDLL(sys.argv[1])
lib.ORV_IPLImageProcess.argtypes = [ctypes.c_int32, ctypes.c_char_p] + [ctypes.c_int32] * 18 + [ctypes.c_char_p]
lib.ORV_SetLayerOptions.argtypes = [ctypes.c_int32] * 4 + [ctypes.c_char_p]
lib.ORV_CreateImage.argtypes = [ctypes.c_void_p] + [ctypes.c_int32] * 4
lib.ORV_GetLastError.restype = ctypes.c_char_p

failures = []


def photo(name, w=None, h=None):
    """An RGBA photograph: the picture's colour and an alpha of a soft diagonal ramp."""
    rgb = getattr(data, name)()
    if w:
        rgb = rgb[:h, :w]
    hh, ww = rgb.shape[:2]
    yy, xx = np.mgrid[0:hh, 0:ww]
    alpha = (255 - (xx + yy) * 200 // (ww + hh)).astype(np.uint8)
    return np.dstack([rgb, alpha]).astype(np.uint8)


def run(name, picture, p=(500,) * 6, n10=8, n11=1, f12=0, f13=0, rgb=(0, 0, 0), threads=0):
    """The layer after the effect, as an H x W x 4 array."""
    h, w = picture.shape[:2]
    lib.ORV_SetThreadCount(threads)
    lib.ORV_CreateImage(None, w, h, 16, 0)
    lib.ORV_CreateLayer(1, w, h)
    lib.ORV_SetLayerOptions(1, 1, 0, 100, b"Normal")
    lib.ORV_SetLayer(1)
    buf = np.ascontiguousarray(picture)
    lib.ORV_LoadRGBA32(buf.ctypes.data, w * 4, 0)
    lib.ORV_IPLAllocSrcBuffer32()
    lib.ORV_IPLAllocDstBuffer32()
    p = list(p) + [500] * (6 - len(p))
    lib.ORV_IPLImageProcess(0, name.encode(), 0, *p, n10, n11, f12, f13, 0, 0, 0, 0, *rgb, None)
    out = np.zeros_like(buf)
    lib.ORV_GetRGBA32Layer(out.ctypes.data, w * 4, 1)
    lib.ORV_IPLFreeSrcBuffer32()
    lib.ORV_IPLFreeDstBuffer32()
    lib.ORV_DeleteImage()
    return out


def check(label, ours, reference, max_error=1, mean_error=None, wrong=None):
    """ours against reference (same shape, levels); `wrong`, when given, must not pass."""
    d = np.abs(ours.astype(np.int32) - np.rint(np.clip(reference, 0, 255)).astype(np.int32))
    ok = d.max() <= max_error and (mean_error is None or d.mean() <= mean_error)
    if not ok:
        failures.append(f"{label}: max {d.max()}, mean {d.mean():.3f}")
    if wrong is not None:
        dw = np.abs(ours.astype(np.int32) - np.rint(np.clip(wrong, 0, 255)).astype(np.int32))
        if dw.max() <= max_error and (mean_error is None or dw.mean() <= mean_error):
            failures.append(f"{label}: a wrong reference passes too (max {dw.max()}, mean {dw.mean():.3f})")
    print(f"{'ok  ' if ok else 'FAIL'} {label}: max {d.max()}, mean {d.mean():.3f}")


def per_channel(f, img, channels=4):
    out = img.astype(np.float64).copy()
    for c in range(channels):
        out[..., c] = f(img[..., c].astype(np.float64))
    return out


def luma(rgb):
    r, g, b = (rgb[..., k].astype(np.int64) for k in range(3))
    return (19595 * r + 38470 * g + 7471 * b + 32768) >> 16


astronaut = photo("astronaut")
coffee = photo("coffee")
small = photo("astronaut", 96, 80)
colour_only = slice(0, 3)

# ---- blurs --------------------------------------------------------------------------------
for tenths, r in ((25, 2), (100, 10)):
    ours = run("Blur", coffee, (tenths,))
    ref = cv2.blur(coffee, (2 * r + 1, 2 * r + 1), borderType=cv2.BORDER_REPLICATE)
    wrap = per_channel(lambda c: ndimage.uniform_filter(c, 2 * r + 1, mode="wrap"), coffee)
    check(f"Blur radius {r}", ours, ref, 1, wrong=wrap)

ours = run("Blur More", coffee, (250, 600))  # r = 5, a = 0.6
f = coffee.astype(np.float32)
b = f
for _ in range(3):
    b = cv2.blur(b, (11, 11), borderType=cv2.BORDER_REPLICATE)
check("Blur More", ours, cv2.addWeighted(f, 0.4, b, 0.6, 0), 1)

for tenths, sigma in ((10, 1.5), (40, 6.0), (200, 30.0)):
    ours = run("Gaussian Blur", coffee, (tenths,))
    ref = per_channel(lambda c: ndimage.gaussian_filter(c, sigma, mode="nearest", truncate=3), coffee)
    off = per_channel(lambda c: ndimage.gaussian_filter(c, sigma * 1.25, mode="nearest", truncate=3), coffee)
    # From sigma 3 on the recursive filter: its mean error stays well below a level, a few
    # levels at the hardest edges.
    exact = sigma < 3
    check(f"Gaussian Blur sigma {sigma}", ours, ref, 1 if exact else 8, None if exact else 0.5, wrong=off)


def path_average(img, points):
    """Mean of bilinear samples (index coordinates, edges extended) at the given offsets."""
    h, w = img.shape[:2]
    acc = np.zeros(img.shape, np.float64)
    for fy, fx in points(np.mgrid[0:h, 0:w].astype(np.float64)):
        for c in range(img.shape[2]):
            acc[..., c] += ndimage.map_coordinates(img[..., c].astype(np.float64), [fy, fx], order=1, mode="nearest")
    return acc


def motion_reference(img, angle, length):
    n = int(np.ceil(length)) + 1
    dx, dy = np.cos(np.radians(angle)), -np.sin(np.radians(angle))
    ts = [(k / (n - 1) - 0.5) * length for k in range(n)] if n > 1 else [0.0]
    return path_average(img, lambda g: [(g[0] + t * dy, g[1] + t * dx) for t in ts]) / len(ts)


for p1, angle in ((500, 0.0), (625, 45.0)):
    ours = run("Motion Blur", small, (p1, 400, 1000))  # length 8 px, the blur alone
    check(f"Motion Blur {angle} degrees", ours, motion_reference(small, angle, 8.0), 1,
          wrong=motion_reference(small, angle + 90, 8.0))
ours = run("Motion Blur", small, (500, 400, 500))
check("Motion Blur mixed by half", ours, 0.5 * small + 0.5 * motion_reference(small, 0.0, 8.0), 1)


def spin_reference(img, degrees):
    h, w = img.shape[:2]
    cy, cx = h / 2, w / 2
    yy, xx = np.mgrid[0:h, 0:w] + 0.5
    rx, ry = xx - cx, yy - cy
    n = (np.ceil(np.hypot(rx, ry) * degrees * np.pi / 180) + 1).astype(int)
    out = np.zeros(img.shape, np.float64)
    for k in range(n.max()):
        use = k < n
        t = np.where(n > 1, (k / np.maximum(n - 1, 1) - 0.5) * degrees, 0.0)
        phi = np.radians(t)
        sx = cx + rx * np.cos(phi) + ry * np.sin(phi)
        sy = cy - rx * np.sin(phi) + ry * np.cos(phi)
        for c in range(4):
            v = ndimage.map_coordinates(img[..., c].astype(np.float64), [sy - 0.5, sx - 0.5], order=1, mode="nearest")
            out[..., c] += np.where(use, v, 0)
    return out / n[..., None]


check("Radial Blur", run("Radial Blur", small, (500, 1000)), spin_reference(small, 10.0), 1)


def zoom_reference(img, percent):
    h, w = img.shape[:2]
    cy, cx = h / 2, w / 2
    yy, xx = np.mgrid[0:h, 0:w] + 0.5
    n = (np.ceil(np.hypot(xx - cx, yy - cy) * percent / 100) + 1).astype(int)
    out = np.zeros(img.shape, np.float64)
    for k in range(n.max()):
        use = k < n
        f = 1 - np.where(n > 1, k / np.maximum(n - 1, 1), 0.0) * percent / 100
        for c in range(4):
            v = ndimage.map_coordinates(img[..., c].astype(np.float64), [cy + (yy - cy) * f - 0.5,
                                                                          cx + (xx - cx) * f - 0.5],
                                        order=1, mode="nearest")
            out[..., c] += np.where(use, v, 0)
    return out / n[..., None]


check("Zoom Blur", run("Zoom Blur", small, (500, 1000)), zoom_reference(small, 10.0), 1)

# ---- tone and colour ----------------------------------------------------------------------
alpha_kept = lambda ours, img: ours[..., 3].tolist() == img[..., 3].tolist()


def with_alpha(rgb, img):
    return np.dstack([rgb, img[..., 3]])


v = coffee[..., colour_only] / 255.0
b, c = 0.4 * 2 - 1 + 0.0, 0.7 * 2 - 1
bc = np.where(b < 0, v * (1 + b), v + (1 - v) * b)
bc = (bc - 0.5) * np.tan((c + 1) * np.pi / 4) + 0.5
check("Brightness and Contrast", run("Brightness and Contrast", coffee, (400, 700)),
      with_alpha(np.floor(bc * 255 + 0.5), coffee), 1)
for tenths in (250, 800):
    g = tenths / 10 * 0.02
    ref = exposure.adjust_gamma(coffee[..., colour_only], 1 / g)
    check(f"Gamma {g}", run("Gamma", coffee, (tenths,)), with_alpha(ref, coffee), 1)

eq = np.dstack([cv2.equalizeHist(np.ascontiguousarray(coffee[..., k])) for k in range(3)])
check("Histogram Equalize", run("Histogram Equalize", coffee, (0, 1000)), with_alpha(eq, coffee), 1)


def stretch_bounds(values, p1, p2):
    h = np.bincount(values.ravel(), minlength=256)
    n = values.size
    lo = int(np.argmax(np.cumsum(h) > n * p1 / 100))
    hi = 255 - int(np.argmax(np.cumsum(h[::-1]) > n * p2 / 100))
    return lo, hi


st = []
for k in range(3):
    lo, hi = stretch_bounds(coffee[..., k], 2, 5)
    st.append(exposure.rescale_intensity(coffee[..., k].astype(np.float64), in_range=(lo, hi), out_range=(0, 255)))
check("Histogram Stretch", run("Histogram Stretch", coffee, (20, 50)), with_alpha(np.dstack(st), coffee), 1)

ycc = cv2.cvtColor(np.ascontiguousarray(coffee[..., colour_only]), cv2.COLOR_RGB2YCrCb)
ycc[..., 0] = cv2.equalizeHist(ycc[..., 0])
back = cv2.cvtColor(ycc, cv2.COLOR_YCrCb2RGB)
check("Brightness Histogram Equalize", run("Brightness Histogram Equalize", coffee, (0, 1000)),
      with_alpha(back, coffee), 4, 1.0)

y = luma(coffee)
lo, hi = stretch_bounds(y.astype(np.uint8), 1, 1)
dy = np.clip(np.floor((y - lo) * 255.0 / (hi - lo) + 0.5), 0, 255) - y
check("Brightness Histogram Stretch", run("Brightness Histogram Stretch", coffee, (10, 10)),
      with_alpha(coffee[..., colour_only] + dy[..., None], coffee), 0)

hls = np.array([[__import__("colorsys").rgb_to_hls(*(px / 255.0)) for px in row] for row in small[..., :3]])
lsum = small[..., :3].max(axis=2).astype(int) + small[..., :3].min(axis=2)
lo, hi = stretch_bounds(((lsum + 1) // 2).astype(np.uint8), 1, 1)
L = np.clip((hls[..., 1] * 255 - lo) / (hi - lo), 0, 1)
rgb = np.array([[__import__("colorsys").hls_to_rgb(hh, ll, ss) for hh, ll, ss in zip(hr, lr, sr)]
                for hr, lr, sr in zip(hls[..., 0], L, hls[..., 2])]) * 255
check("Brightness Histogram Stretch HSL", run("Brightness Histogram Stretch HSL", small, (10, 10)),
      with_alpha(rgb, small), 1)

k = np.array([120.0, 60.0, 200.0])
t = (luma(coffee) / 255.0)[..., None]
duo = np.where(t <= 0.5, 2 * t * k, k + (2 * t - 1) * (255 - k))
check("Duotone", run("Duotone", coffee, (1200, 600, 2000)), with_alpha(np.floor(duo + 0.5), coffee), 1)

th = np.where((coffee[..., colour_only] >= 76) & (coffee[..., colour_only] <= 178), 255, 0)
check("Threshold", run("Threshold", coffee, (300, 700)), with_alpha(th, coffee), 0)

hsv = color.rgb2hsv(coffee[..., colour_only])
hsv[..., 0] = (hsv[..., 0] + 72 / 360) % 1.0
check("Tint", run("Tint", coffee, (700,)), with_alpha(color.hsv2rgb(hsv) * 255, coffee), 1)
check("Negative", run("Negative", coffee), with_alpha(cv2.bitwise_not(coffee[..., colour_only]), coffee), 0)
post = np.floor(np.floor(coffee[..., colour_only] * 3.0 / 255 + 0.5) * 255 / 3 + 0.5)
check("Posterize, no slider: 4 levels", run("Posterize", coffee, (0,)), with_alpha(post, coffee), 0)
post = np.floor(np.floor(coffee[..., colour_only] * 5.0 / 255 + 0.5) * 255 / 5 + 0.5)
check("Posterize, 6 levels", run("Posterize", coffee, (60,)), with_alpha(post, coffee), 0)
sol = np.asarray(ImageOps.solarize(Image.fromarray(np.ascontiguousarray(coffee[..., colour_only])), 128))
check("Solarize", run("Solarize", coffee), with_alpha(sol, coffee), 0)
grey = cv2.cvtColor(np.ascontiguousarray(coffee[..., colour_only]), cv2.COLOR_RGB2GRAY)
check("Grayscale", run("Grayscale", coffee), with_alpha(np.dstack([grey] * 3), coffee), 1)

med = per_channel(lambda ch: ndimage.median_filter(ch, size=5, mode="nearest"), coffee, 3)[..., colour_only]
wc = coffee[..., colour_only] + 0.7 * (med - coffee[..., colour_only])
check("Watercolor Tint", run("Watercolor Tint", coffee, (700,)), with_alpha(wc, coffee), 1)
ml = luma(np.rint(med).astype(np.int64)).astype(np.float64)
edges = np.hypot(ndimage.sobel(ml, 1, mode="nearest"), ndimage.sobel(ml, 0, mode="nearest"))
wet = np.clip(wc - 0.7 * edges[..., None] / 4, 0, 255)
check("Watercolor Tint, wet edges", run("Watercolor Tint", coffee, (700,), f12=1), with_alpha(wet, coffee), 1)

# ---- noise, despeckle, halftone, mosaic ---------------------------------------------------
specks = coffee.copy()
rng = np.random.default_rng(7)
spots = rng.random(coffee.shape[:2]) < 0.02
specks[spots, 0] = 255
ours = run("Despeckle", specks)
padded = np.pad(specks[..., :3].astype(np.int32), ((1, 1), (1, 1), (0, 0)), mode="edge")
neigh = [padded[1 + dy:1 + dy + specks.shape[0], 1 + dx:1 + dx + specks.shape[1]]
         for dy in (-1, 0, 1) for dx in (-1, 0, 1) if dy or dx]
hi_n, lo_n = np.max(neigh, axis=0), np.min(neigh, axis=0)
v = specks[..., :3].astype(np.int32)
med3 = per_channel(lambda ch: ndimage.median_filter(ch, size=3, mode="nearest"), specks, 3)[..., :3]
check("Despeckle", ours, with_alpha(np.where((v > hi_n) | (v < lo_n), med3, v), specks), 0)

ours = run("Dust and Scratches", coffee, (40, 700, 800))  # r = 4, t = Trunc(255 - 70 x 2.559), a = 0.8
t = int(255 - 70 * 2.559)
m9 = per_channel(lambda ch: ndimage.median_filter(ch, size=9, mode="nearest"), coffee, 3)[..., :3]
v = coffee[..., :3].astype(np.float64)
check("Dust and Scratches", ours, with_alpha(np.where(np.abs(m9 - v) > t, v + 0.8 * (m9 - v), v), coffee), 1)

ours = run("Mosaic", coffee, (160,))  # cells of 8
blocks = cv2.resize(coffee[:400, :600], (75, 50), interpolation=cv2.INTER_AREA)
check("Mosaic", ours, np.repeat(np.repeat(blocks, 8, 0), 8, 1), 1)

ours = run("Halftone", coffee, (120,))  # cells of 6
c = 6
order = sorted(range(c * c), key=lambda k: ((k % c - (c - 1) / 2) ** 2 + (k // c - (c - 1) / 2) ** 2, k))
thr = np.zeros(c * c)
for rank, k in enumerate(order):
    thr[k] = 255 * (rank + 0.5) / (c * c)
thr = thr.reshape(c, c)
hh, ww = coffee.shape[:2]
tile = np.tile(thr, (hh // c + 1, ww // c + 1))[:hh, :ww, None]
check("Halftone", ours, with_alpha(np.where(255 - coffee[..., :3] > tile, 0, 255), coffee), 0)

for name in ("Hugo Noise", "Perlin Noise"):
    ours = run(name, coffee, (500, 500, 500))
    grey_ok = (ours[..., 0] == ours[..., 1]).all() and (ours[..., 1] == ours[..., 2]).all()
    spread = ours[..., 0].std()
    smooth = np.abs(np.diff(ours[..., 0].astype(int), axis=1)).mean()
    ok = grey_ok and alpha_kept(ours, coffee) and spread > 10 and smooth < 6
    print(f"{'ok  ' if ok else 'FAIL'} {name}: grey {grey_ok}, spread {spread:.1f}, step {smooth:.2f}")
    if not ok:
        failures.append(name)
ours = run("Perlin Noise", coffee, (300,))
if ours[..., 0].min() != 0 or ours[..., 0].max() != 255:
    failures.append("Perlin Noise is not stretched onto 0..255")

# ---- sharpening ---------------------------------------------------------------------------
kernel = np.array([[0, -1, 0], [-1, 5, -1], [0, -1, 0]], np.float32)
ref = cv2.filter2D(coffee[..., :3].astype(np.float32), -1, kernel, borderType=cv2.BORDER_REPLICATE)
check("Sharpen", run("Sharpen", coffee, (1000,)), with_alpha(ref, coffee), 1)
f = coffee[..., :3].astype(np.float32)
box = cv2.blur(f, (5, 5), borderType=cv2.BORDER_REPLICATE)
check("Sharpen More", run("Sharpen More", coffee, (200, 400)), with_alpha(f + 9 * 0.4 * (f - box), coffee), 1)
blur = per_channel(lambda ch: ndimage.gaussian_filter(ch, 0.8, mode="nearest", truncate=3), coffee, 3)[..., :3]
d = f - np.rint(blur)
t = float(np.float32(np.float32(500 * 0.1) * np.float64(np.float32(0.04)) + 0.2))
ref = np.where(np.abs(d) >= t, f + 1.5 * d, f)  # amount Trunc(58.9 x 2.55) = 150
# A blur one level apart near the threshold moves a value by the whole step: few, and small.
check("Unsharp Mask", run("Unsharp Mask", coffee, (589, 80, 500, 0)), with_alpha(ref, coffee), 6, 0.1)
sk = __import__("skimage.filters", fromlist=["unsharp_mask"]).unsharp_mask(
    coffee[..., :3], radius=0.8, amount=1.5, channel_axis=2, preserve_range=True)
check("Unsharp Mask against scikit-image", run("Unsharp Mask", coffee, (589, 80, 0, 0)), with_alpha(sk, coffee),
      3, 0.3)

# ---- relief, edges, texture ---------------------------------------------------------------
az = float(np.float32(300 * 3.6 * (1 / 360) * 6.28 / 10))
el = float(np.float32(400 * 3.6 * (1 / 360) * 3.14 / 10))
hgt = luma(coffee).astype(np.float64) / 255
gx = ndimage.sobel(hgt, 1, mode="nearest")
gy = -ndimage.sobel(hgt, 0, mode="nearest")
nx, ny = -gx * 20 / 6, -gy * 20 / 6
shade = np.maximum(0, nx * np.cos(az) * np.cos(el) + ny * np.sin(az) * np.cos(el) + np.sin(el)) / np.sqrt(
    nx * nx + ny * ny + 1)
check("Emboss", run("Emboss", coffee, (300, 400, 400)), with_alpha(coffee[..., :3] * shade[..., None], coffee), 1)

g = luma(coffee).astype(np.uint8)
ours = run("Edge2", coffee, (500, 500, 500))[..., 0] > 0
sigma = float(np.float32(50 * 1.8 * 0.01 + 0.6))
high_fraction = float(np.float32(50 * 0.3 * 0.01 * 0.6))
low_ratio = float(np.float32(50 * 0.3 * 0.01 + 0.2))
smooth = ndimage.gaussian_filter(g.astype(np.float64), sigma, mode="nearest", truncate=3)
mag = np.hypot(ndimage.sobel(smooth, 1, mode="nearest"), ndimage.sobel(smooth, 0, mode="nearest"))
high = high_fraction * mag.max()
ref = feature.canny(g.astype(np.float64), sigma=sigma, low_threshold=low_ratio * high, high_threshold=high,
                    mode="nearest")
agree = (ours & ref).sum() / max(1, (ours | ref).sum())
print(f"{'ok  ' if agree > 0.6 else 'FAIL'} Edge2 against scikit-image's Canny: overlap {agree:.2f}")
if agree <= 0.6:
    failures.append(f"Edge2 overlap {agree:.2f}")

ours = run("Bevel", coffee, (200, 1000, 500, 800, 300, 200))  # w 20, k 255 127 204 76, e 100
hh, ww = coffee.shape[:2]
yy, xx = np.mgrid[0:hh, 0:ww]
dist = np.stack([yy, xx, hh - 1 - yy, ww - 1 - xx])
side = np.argmin(dist, axis=0)
delta = np.min(dist, axis=0)
ks = np.array([int(100 * 2.559), int(50 * 2.559), int(80 * 2.559), int(30 * 2.559)]) / 255
tt = np.where(delta < 20, (1 - delta / 20) * ks[side], 0)[..., None]
v = coffee[..., :3].astype(np.float64)
bev = np.where((side <= 1)[..., None], v + (255 - v) * tt, v * (1 - tt))
check("Bevel", ours, with_alpha(bev, coffee), 1)

ours = run("Gausy", coffee, (600, 300, 200), n10=4)
gb = per_channel(lambda ch: ndimage.gaussian_filter(ch, 4, mode="nearest", truncate=3), coffee, 3)[..., :3]
gb = np.rint(gb)
bright = np.minimum(255, gb * 1.3)
screen = 255 - (255 - v) * (255 - bright) / 255
check("Gausy", ours, with_alpha(v + 0.6 * (screen - v) + 0.2 * (v - gb), coffee), 3, 0.2)

# 12 ridges, sigma 2 (the cosine magnifies any difference of the blur twelvefold)
ours = run("Fingerprint", coffee, (120, 200))
gsm = np.rint(ndimage.gaussian_filter(luma(coffee).astype(np.float64), 2, mode="nearest", truncate=3))
fp = 127.5 + 127.5 * np.cos(2 * np.pi * 12 * gsm / 255)
# A blur one level apart (rare) moves a ridge value by up to 2 pi 12 / 255 of the cosine.
check("Fingerprint", ours, with_alpha(np.dstack([fp] * 3), coffee), 38, 0.05)


def oil_reference(img, r, q):
    h, w = img.shape[:2]
    pad = np.pad(img[..., :3], ((r, r), (r, r), (0, 0)), mode="edge").astype(np.int64)
    bins = luma(pad) * q // 256
    out = np.zeros((h, w, 3))
    for y in range(h):
        for x in range(w):
            win = bins[y:y + 2 * r + 1, x:x + 2 * r + 1].ravel()
            best = np.bincount(win, minlength=q).argmax()
            px = pad[y:y + 2 * r + 1, x:x + 2 * r + 1].reshape(-1, 3)[win == best]
            out[y, x] = np.floor(px.mean(axis=0) + 0.5)
    return out


check("Oil Paint", run("Oil Paint", small, (400, 100)), with_alpha(oil_reference(small, 5, 25), small), 1)

ours = run("Drop Shadow", small, (60, 40, 100))  # dx 6, dy 4, sigma Trunc(10 x 3.59) / 10 = 3.5
sa = ndimage.gaussian_filter(small[..., 3].astype(np.float64), 3.5, mode="nearest", truncate=3)
sa = np.rint(sa)
shifted = np.zeros_like(sa)
shifted[4:, 6:] = sa[:-4, :-6]
a, bb = small[..., 3] / 255.0, shifted / 255.0
out_a = a + bb * (1 - a)
col = (small[..., :3] * a[..., None]) / np.maximum(out_a, 1e-9)[..., None]
check("Drop Shadow", ours, np.dstack([col, out_a * 255]), 1)

ours = run("Deinterlace", coffee, f12=0)
ref = coffee.astype(np.int32).copy()
for y in range(0, coffee.shape[0], 2):
    above = coffee[y - 1] if y > 0 else coffee[y + 1]
    below = coffee[y + 1] if y + 1 < coffee.shape[0] else coffee[y - 1]
    ref[y] = (above.astype(np.int32) + below + 1) >> 1
check("Deinterlace", ours, ref, 0)

for name, seedkind in (("Crackle", "f12"), ("Stipple", "n11"), ("Scribble", "f12")):
    kw = {seedkind: 5}
    ours = run(name, coffee, (600,), n10=12, **kw)
    again = run(name, coffee, (600,), n10=12, **kw)
    same = (ours == again).all()
    changed = (ours[..., :3] != coffee[..., :3]).mean()
    ok = same and alpha_kept(ours, coffee) and 0.005 < changed
    print(f"{'ok  ' if ok else 'FAIL'} {name}: repeatable with its seed {same}, changed {changed:.3f}")
    if not ok:
        failures.append(name)

# ---- rank and mean filters ----------------------------------------------------------------
for name, ref in (("Arithmetic Mean", lambda c: ndimage.uniform_filter(c, 7, mode="nearest")),
                  ("Maximum2", lambda c: ndimage.maximum_filter(c, 7, mode="nearest")),
                  ("Minimum2", lambda c: ndimage.minimum_filter(c, 7, mode="nearest")),
                  ("Median", lambda c: ndimage.median_filter(c, 7, mode="nearest"))):
    check(name, run(name, coffee, (150,)), per_channel(ref, coffee), 1 if name == "Arithmetic Mean" else 0)
check("Median 5 x 5", run("Median", coffee, (100,)),
      per_channel(lambda c: ndimage.median_filter(c, 5, mode="nearest"), coffee), 0)
check("Median 3 x 3", run("Median", coffee, (50,)),
      per_channel(lambda c: ndimage.median_filter(c, 3, mode="nearest"), coffee), 0)
mx = per_channel(lambda c: ndimage.maximum_filter(c, 7, mode="nearest"), coffee)
mn = per_channel(lambda c: ndimage.minimum_filter(c, 7, mode="nearest"), coffee)
check("Midpoint", run("Midpoint", coffee, (150,)), np.floor((mx + mn + 1) / 2), 0)
from scipy import stats  # noqa: E402

gm = per_channel(lambda c: ndimage.generic_filter(c, lambda w: 0 if (w == 0).any() else stats.gmean(w), 5,
                                                   mode="nearest"), small)
check("Geometric Mean", run("Geometric Mean", small, (100,)), gm, 1)
hm = per_channel(lambda c: ndimage.generic_filter(c, lambda w: 0 if (w == 0).any() else stats.hmean(w), 5,
                                                   mode="nearest"), small)
check("Harmonic Mean", run("Harmonic Mean", small, (100,)), hm, 1)

# ---- the same pixels for any thread count, on a real picture -------------------------------
for name in ("Gaussian Blur", "Median", "Add Gaussian Noise"):
    lib.ORV_IPLInit(0)
    one = run(name, coffee, (400,), threads=1)
    lib.ORV_IPLInit(0)
    seven = run(name, coffee, (400,), threads=7)
    if not (one == seven).all():
        failures.append(f"{name}: 1 and 7 threads differ")

if failures:
    print("\n".join(["", "FAILED:"] + failures))
    sys.exit(1)
print("all effects agree with their references")
