#!/usr/bin/python3
"""Files that independent tools write, in many variants, read back through the shared library
with the pixels those tools decode, and the resolutions they store read as the dots per inch
they mean.

Usage: read_interop.py LIBORVCORE WORKDIR
       read_interop.py --seeds DIR    (only writes the fixtures, by kind, as fuzzing seeds)

The fixtures are made here, at test time, by Pillow and by ImageMagick's convert; each is read
with ORV_ReadFromFileRGBA32 (public interface only) and compared with Pillow's own RGBA decode:
exactly for lossless formats, within a small tolerance for JPEG and for 5- and 6-bit channels
(widened by bit repetition here, by truncating division in Pillow). Pixels that are fully
transparent in both decodes are compared by alpha alone."""
import ctypes
import os
import subprocess
import sys

from PIL import Image

CONVERT = "/usr/bin/convert"


def source(mode_size=(37, 23)):
    """An RGBA picture with gradients in every channel and a few fully transparent pixels."""
    w, h = mode_size
    im = Image.new("RGBA", (w, h))
    px = im.load()
    for y in range(h):
        for x in range(w):
            a = 0 if (x + y) % 11 == 0 else (x * 7 + y * 3) % 256
            px[x, y] = ((x * 255) // (w - 1), (y * 255) // (h - 1), (x * y * 5) % 256, a)
    return im


def expected_rgba(path, work):
    """Pillow's decode as RGBA32 bytes, with its size."""
    try:
        im = Image.open(path)
        im.load()
    except Exception:
        # Pillow does not read this variant (16-bit PSD), and ImageMagick reads its own 16-bit
        # composite wrongly; the file stores the source picture losslessly, so that is the answer.
        im = Image.open(os.path.join(work, "base.png"))
        im.load()
    if im.mode in ("I", "I;16", "I;16B", "I;16L"):
        # 16-bit grey: the high byte, as the engine narrows 16 bits.
        out = bytearray()
        for v in im.getdata():
            g = min(max(v, 0), 65535) >> 8
            out += bytes((g, g, g, 255))
        return im.size, bytes(out)
    return im.size, im.convert("RGBA").tobytes()


def compare(ours, theirs, tolerance):
    worst = 0
    for i in range(0, len(theirs), 4):
        if ours[i + 3] == 0 and theirs[i + 3] == 0:
            continue
        for c in range(4):
            worst = max(worst, abs(ours[i + c] - theirs[i + c]))
            if worst > tolerance:
                return f"pixel {i // 4} channel {c}: ours {ours[i + c]}, theirs {theirs[i + c]}"
    return None


# The fuzz target that each fixture seeds, by the name's prefix.
SEED_TARGETS = {"png": "png", "jpeg": "jpeg", "bmp": "bmp", "tiff": "tiff", "gif": "gif", "pcx": "pcx",
                "psd": "psd", "tga": "tga"}


def make_fixture(base_png, path, how):
    if isinstance(how, list):
        subprocess.run([CONVERT, base_png, *how[:-1], how[-1] + path], check=True)
    else:
        picture, options = how
        picture.save(path, **options)


def fixture_list(work):
    """Every fixture: (file name, tolerance, how), how being a Pillow picture with save options
    or the arguments of a convert call; and the path of the source picture."""
    base = source()
    base_png = os.path.join(work, "base.png")
    base.save(base_png)
    rgb = base.convert("RGB")
    grey = base.convert("L")
    palette = rgb.quantize(64)
    palette_t = palette.copy()
    palette_t.info["transparency"] = 5
    grey16 = grey.point(lambda v: v * 257, "I").convert("I;16")
    mono = grey.convert("1")
    grey_alpha = base.convert("LA")

    # (name, tolerance, how): how is a Pillow picture and save options, or convert arguments.
    fixtures = [
        # PNG
        ("png_rgba.png", 0, (base, {})), ("png_rgb.png", 0, (rgb, {})), ("png_grey.png", 0, (grey, {})),
        ("png_grey_alpha.png", 0, (grey_alpha, {})), ("png_palette.png", 0, (palette, {})),
        ("png_palette_trns.png", 0, (palette_t, {})), ("png_mono.png", 0, (mono, {})),
        ("png_grey16.png", 0, (grey16, {})), ("png_grey_trns.png", 0, (grey, {"transparency": 77})),
        ("png_rgb48.png", 0, ["-depth", "16", "PNG48:"]), ("png_rgba64.png", 0, ["-depth", "16", "PNG64:"]),
        ("png_interlaced.png", 0, ["-interlace", "PNG", "PNG32:"]),
        ("png_grey4.png", 0, ["-colorspace", "gray", "-depth", "4", "PNG8:"]),
        ("png_palette_im.png", 0, ["-colors", "16", "PNG8:"]),
        # JPEG
        ("jpeg_baseline.jpg", 2, (rgb, {"quality": 92})),
        ("jpeg_progressive.jpg", 2, (rgb, {"quality": 85, "progressive": True})),
        ("jpeg_444.jpg", 2, (rgb, {"quality": 90, "subsampling": 0})),
        ("jpeg_422.jpg", 2, (rgb, {"quality": 90, "subsampling": 1})),
        ("jpeg_grey.jpg", 2, (grey, {"quality": 90})),
        ("jpeg_grey_progressive.jpg", 2, (grey, {"quality": 90, "progressive": True})),
        ("jpeg_cmyk.jpg", 3, (rgb.convert("CMYK"), {"quality": 95})),
        ("jpeg_im.jpg", 2, ["-quality", "80", "JPEG:"]),
        ("jpeg_im_progressive.jpg", 2, ["-interlace", "JPEG", "-quality", "80", "JPEG:"]),
        # BMP
        ("bmp_rgb.bmp", 0, (rgb, {})), ("bmp_grey.bmp", 0, (grey, {})), ("bmp_palette.bmp", 0, (palette, {})),
        ("bmp_mono.bmp", 0, (mono, {})),
        ("bmp_v5_rgba.bmp", 0, ["BMP:"]), ("bmp_v3_rgb.bmp", 0, ["-alpha", "off", "BMP3:"]),
        ("bmp_v2.bmp", 0, ["-alpha", "off", "BMP2:"]),
        ("bmp_rle8.bmp", 0, ["-alpha", "off", "-colors", "200", "-compress", "RLE", "BMP3:"]),
        ("bmp_4bit.bmp", 0, ["-alpha", "off", "-colors", "16", "BMP3:"]),
        ("bmp_565.bmp", 1, ["-alpha", "off", "-define", "bmp:subtype=RGB565", "BMP:"]),
        ("bmp_555.bmp", 1, ["-alpha", "off", "-define", "bmp:subtype=RGB555", "BMP:"]),
        # TIFF
        ("tiff_rgb.tif", 0, (rgb, {})), ("tiff_rgba.tif", 0, (base, {})), ("tiff_grey.tif", 0, (grey, {})),
        ("tiff_lzw.tif", 0, (base, {"compression": "tiff_lzw"})),
        ("tiff_deflate.tif", 0, (rgb, {"compression": "tiff_adobe_deflate"})),
        ("tiff_packbits.tif", 0, (grey, {"compression": "packbits"})),
        ("tiff_palette.tif", 0, (palette, {})), ("tiff_mono_g4.tif", 0, (mono, {"compression": "group4"})),
        ("tiff_jpeg.tif", 3, (rgb, {"compression": "jpeg"})),
        ("tiff_grey16.tif", 0, (grey16, {})),
        ("tiff_tiles.tif", 0, ["-define", "tiff:tile-geometry=16x16", "-compress", "zip", "TIFF:"]),
        ("tiff_planar.tif", 0, ["-interlace", "plane", "-compress", "lzw", "TIFF:"]),
        ("tiff_rgb16.tif", 0, ["-alpha", "off", "-depth", "16", "TIFF:"]),
        ("tiff_bigendian.tif", 0, ["-endian", "MSB", "-alpha", "off", "-depth", "16", "TIFF:"]),
        # GIF
        ("gif_palette.gif", 0, (palette, {})), ("gif_transparent.gif", 0, (palette_t, {})),
        ("gif_grey.gif", 0, (grey, {})), ("gif_im_interlaced.gif", 0, ["-interlace", "GIF", "GIF:"]),
        # PCX
        ("pcx_rgb.pcx", 0, (rgb, {})), ("pcx_grey.pcx", 0, (grey, {})), ("pcx_palette.pcx", 0, (palette, {})),
        ("pcx_mono.pcx", 0, (mono, {})), ("pcx_im.pcx", 0, ["-alpha", "off", "PCX:"]),
        # PSD (only ImageMagick writes them)
        ("psd_rgba.psd", 0, ["PSD:"]), ("psd_rgb.psd", 0, ["-alpha", "off", "PSD:"]),
        ("psd_grey.psd", 0, ["-alpha", "off", "-colorspace", "gray", "PSD:"]),
        ("psd_raw.psd", 0, ["-compress", "none", "PSD:"]),
        ("psd_16.psd", 0, ["-depth", "16", "PSD:"]),
        # TGA
        ("tga_rgba.tga", 0, (base, {})), ("tga_rgb.tga", 0, (rgb, {})), ("tga_grey.tga", 0, (grey, {})),
        ("tga_palette.tga", 0, (palette, {})), ("tga_rle.tga", 0, (base, {"compression": "tga_rle"})),
        ("tga_top.tga", 0, (rgb, {"orientation": 1})), ("tga_im_rle.tga", 0, ["-compress", "RLE", "TGA:"]),
    ]

    return base_png, fixtures


def make_seeds(root):
    work = os.path.join(root, "tool_fixtures")
    os.makedirs(work, exist_ok=True)
    base_png, fixtures = fixture_list(work)
    for name, _, how in fixtures:
        target = os.path.join(root, SEED_TARGETS[name.split("_")[0]])
        os.makedirs(target, exist_ok=True)
        make_fixture(base_png, os.path.join(target, name), how)
    print(f"{len(fixtures)} tool-made seeds written under {root}")
    return 0


def compare_all(lib_path, work):
    lib = ctypes.CDLL(lib_path)
    lib.ORV_ReadFromFileRGBA32.restype = ctypes.c_int32
    lib.ORV_ReadFromFileRGBA32.argtypes = [ctypes.c_char_p, ctypes.c_int32, ctypes.c_int32, ctypes.c_char_p]
    lib.ORV_ReadFromFile.restype = ctypes.c_uint8
    lib.ORV_GetNewRGBAWidth.restype = ctypes.c_int32
    lib.ORV_GetNewRGBAHeight.restype = ctypes.c_int32
    os.makedirs(work, exist_ok=True)
    base_png, fixtures = fixture_list(work)
    failures = 0
    for name, tolerance, how in fixtures:
        path = os.path.join(work, name)
        make_fixture(base_png, path, how)
        (w, h), theirs = expected_rgba(path, work)
        buf = ctypes.create_string_buffer(w * h * 4)
        if lib.ORV_ReadFromFileRGBA32(buf, w, h, path.encode()) != 1:
            ok = lib.ORV_ReadFromFile(path.encode())
            print(f"FAIL {name}: not read at {w} x {h} (ReadFromFile {ok}, "
                  f"{lib.ORV_GetNewRGBAWidth()} x {lib.ORV_GetNewRGBAHeight()})")
            failures += 1
            continue
        problem = compare(buf.raw, theirs, tolerance)
        if problem:
            print(f"FAIL {name}: {problem}")
            failures += 1
        else:
            print(f"ok   {name}")
    print(f"{len(fixtures) - failures} of {len(fixtures)} fixtures read as the independent decoder reads them")

    # Resolutions as the tools store them, in each format's own unit, reported in dots per inch.
    lib.ORV_GetDPIFromFile.restype = ctypes.c_int32
    lib.ORV_GetDPIFromFile.argtypes = [ctypes.c_char_p]
    rgb = Image.open(base_png).convert("RGB")
    resolutions = [
        ("dpi_300.png", 300, (rgb, {"dpi": (300, 300)})), ("dpi_96.png", 96, (rgb, {"dpi": (96, 96)})),
        ("dpi_300.jpg", 300, (rgb, {"dpi": (300, 300)})), ("dpi_600.tif", 600, (rgb, {"dpi": (600, 600)})),
        ("dpi_150.bmp", 150, (rgb, {"dpi": (150, 150)})), ("dpi_1200.png", 72, (rgb, {"dpi": (1200, 1200)})),
        ("dpi_cm.jpg", 300, ["-units", "PixelsPerCentimeter", "-density", "118", "JPEG:"]),
        ("dpi_cm.tif", 300, ["-units", "PixelsPerCentimeter", "-density", "118", "TIFF:"]),
        ("dpi_200.psd", 200, ["-units", "PixelsPerInch", "-density", "200", "PSD:"]),
        ("dpi_none.gif", 72, (rgb.quantize(16), {})),
    ]
    for name, dpi, how in resolutions:
        path = os.path.join(work, name)
        make_fixture(base_png, path, how)
        got = lib.ORV_GetDPIFromFile(path.encode())
        if got != dpi:
            print(f"FAIL {name}: {got} dpi, expected {dpi}")
            failures += 1
        else:
            print(f"ok   {name}: {got} dpi")
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1] == "--seeds":
        sys.exit(make_seeds(sys.argv[2]))
    sys.exit(compare_all(sys.argv[1], sys.argv[2]))
