#!/usr/bin/python3
"""Opens every file write_samples wrote with two decoders that are not ours, Pillow and
ImageMagick, and checks format, size, pixels (exactly for lossless formats), alpha and
resolution. Usage: check_written_files.py WRITE_SAMPLES_PROGRAM"""
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

WIDTH, HEIGHT, DPI = 37, 23, 300


def smooth(channels):
    out = bytearray()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            out += bytes((x * 255 // (WIDTH - 1), y * 255 // (HEIGHT - 1),
                          255 - (x + y) * 255 // (WIDTH + HEIGHT - 2)))
            if channels == 4:
                out.append((x * 7 + y * 11) * 255 // (36 * 7 + 22 * 11))
    return bytes(out)


def blocks():
    out = bytearray()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            out += bytes(((x // 5) * 36, (y // 5) * 60, ((x // 5) + (y // 5)) * 20))
    return bytes(out)


# name: (Pillow format, ImageMagick format (BMP3: the 40-byte information header), expected pixels, channels, exact, resolution)
# resolution: None, ("ppm", value) for pixels per metre, ("dpi", value) for dots per inch.
SMOOTH_RGB, SMOOTH_RGBA = smooth(3), smooth(4)
FILES = {
    "rgb24.bmp": ("BMP", "BMP3", SMOOTH_RGB, 3, True, ("ppm", 11811)),
    "rgb24.png": ("PNG", "PNG", SMOOTH_RGB, 3, True, ("ppm", 11811)),
    "rgb24.JPG": ("JPEG", "JPEG", SMOOTH_RGB, 3, False, ("dpi", DPI)),
    "rgb24.pcx": ("PCX", "PCX", SMOOTH_RGB, 3, True, None),
    "rgb24.psd": ("PSD", "PSD", SMOOTH_RGB, 3, True, None),
    "rgb24.gif": ("GIF", "GIF", SMOOTH_RGB, 3, False, None),
    "blocks.gif": ("GIF", "GIF", blocks(), 3, True, None),
    "rgba32.png": ("PNG", "PNG", SMOOTH_RGBA, 4, True, ("ppm", 11811)),
    "rgba32.tga": ("TGA", "TGA", SMOOTH_RGBA, 4, True, None),
    "rgba32.tif": ("TIFF", "TIFF", SMOOTH_RGBA, 4, True, ("dpi", DPI)),
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def compare(name, decoded, expected, exact):
    if len(decoded) != len(expected):
        check(False, f"{name}: {len(decoded)} bytes decoded, {len(expected)} expected")
        return
    if exact:
        bad = sum(1 for a, b in zip(decoded, expected) if a != b)
        check(bad == 0, f"{name}: {bad} bytes differ")
    else:
        mean = sum(abs(a - b) for a, b in zip(decoded, expected)) / len(expected)
        check(mean < 4.0, f"{name}: mean error {mean:.2f}")


def check_pillow(folder, name, spec):
    pil_format, _, expected, channels, exact, resolution = spec
    with Image.open(os.path.join(folder, name)) as image:
        check(image.format == pil_format, f"{name}: Pillow reads {image.format}")
        check(image.size == (WIDTH, HEIGHT), f"{name}: Pillow size {image.size}")
        if channels == 4:
            check(image.mode == "RGBA", f"{name}: Pillow mode {image.mode}, no alpha")
        compare(name + " (Pillow)", image.convert("RGBA" if channels == 4 else "RGB").tobytes(), expected, exact)
        if resolution is not None:
            dpi = image.info.get("dpi")
            check(dpi is not None and all(round(v) == DPI for v in dpi), f"{name}: Pillow dpi {dpi}")
        if name.endswith(".JPG"):
            check(image.info.get("jfif_unit") == 1 and image.info.get("jfif_density") == (DPI, DPI),
                  f"{name}: JFIF {image.info.get('jfif_unit')} {image.info.get('jfif_density')}")
        if name.endswith(".tif"):
            check(image.tag_v2.get(296) == 2, f"{name}: TIFF unit {image.tag_v2.get(296)}")
            check(image.tag_v2.get(338) == (2,) or image.tag_v2.get(338) == 2,
                  f"{name}: extra samples {image.tag_v2.get(338)}")
        if name.endswith(".gif"):
            check(len(image.getpalette()) // 3 <= 256, f"{name}: palette too big")


def magick(*args):
    return subprocess.run(args, check=True, capture_output=True).stdout


def check_imagemagick(folder, name, spec):
    _, im_format, expected, channels, exact, resolution = spec
    path = os.path.join(folder, name)
    fields = magick("identify", "-format", "%m %w %h %x %y %U %A", path).decode().split()
    check(fields[0] == im_format, f"{name}: ImageMagick reads {fields[0]}")
    check(fields[1:3] == [str(WIDTH), str(HEIGHT)], f"{name}: ImageMagick size {fields[1:3]}")
    if channels == 4:
        check(fields[6].lower() in ("true", "blend"), f"{name}: ImageMagick sees no alpha ({fields[6]})")
    decoded = magick("convert", path + "[0]", "-depth", "8", ("rgba" if channels == 4 else "rgb") + ":-")
    compare(name + " (ImageMagick)", decoded, expected, exact)
    if resolution is not None:
        kind, value = resolution
        x, y, unit = float(fields[3]), float(fields[4]), fields[5]
        if kind == "ppm":
            good = unit == "PixelsPerCentimeter" and abs(x - value / 100) < 0.006 and abs(y - value / 100) < 0.006
        else:
            good = unit == "PixelsPerInch" and x == value and y == value
        check(good, f"{name}: ImageMagick resolution {x} {y} {unit}")


def dib_pixels(data, offset):
    """The pixels of a bottom-up 24-bit DIB at `offset` (its information header) as RGB rows."""
    size, width, height, _, bits = struct.unpack_from("<IiiHH", data, offset)
    if bits != 24:
        return b"", width, height
    row = (width * 3 + 3) & ~3
    bits_at = offset + size
    out = bytearray()
    for y in range(height - 1, -1, -1):
        line = data[bits_at + y * row: bits_at + y * row + width * 3]
        for x in range(width):
            out += bytes((line[3 * x + 2], line[3 * x + 1], line[3 * x]))
    return bytes(out), width, height


def check_metafile(folder, name):
    path = os.path.join(folder, name)
    with Image.open(path) as image:
        # Pillow recognises the enhanced metafile but cannot play it here; it reads the
        # inclusive bounds as exclusive, so it reports one pixel less each way.
        check(image.format == "WMF", f"{name}: Pillow reads {image.format}")
        check(image.size == (WIDTH - 1, HEIGHT - 1), f"{name}: Pillow size {image.size}")
    data = open(path, "rb").read()
    kind, size = struct.unpack_from("<II", data, 0)
    check(kind == 1 and data[40:44] == b" EMF", f"{name}: no EMF header")
    check(struct.unpack_from("<I", data, 48)[0] == len(data), f"{name}: header byte count")
    records, at = [], 0
    while at + 8 <= len(data):
        kind, size = struct.unpack_from("<II", data, at)
        records.append((kind, at))
        if size < 8:
            break
        at += size
    check(at == len(data), f"{name}: records do not fill the file")
    check([k for k, _ in records] == [1, 81, 14], f"{name}: records {[k for k, _ in records]}")
    check(struct.unpack_from("<I", data, 52)[0] == len(records), f"{name}: header record count")
    stretch = next((at for k, at in records if k == 81), None)
    if stretch is not None:
        off_bmi = struct.unpack_from("<I", data, stretch + 48)[0]
        pixels, width, height = dib_pixels(data, stretch + off_bmi)
        check((width, height) == (WIDTH, HEIGHT), f"{name}: bitmap {width} x {height}")
        compare(name, pixels, SMOOTH_RGB, True)


def main():
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.argv[1], folder], check=True)
        for name, spec in FILES.items():
            check_pillow(folder, name, spec)
            check_imagemagick(folder, name, spec)
        for name in ("rgb24.emf", "rgb24.wmf"):
            check_metafile(folder, name)
        emf = open(os.path.join(folder, "rgb24.emf"), "rb").read()
        check(emf == open(os.path.join(folder, "rgb24.wmf"), "rb").read(), ".wmf and .emf differ")
    for failure in failures:
        print("FAIL", failure)
    checked = len(FILES) + 2
    print(f"interop: {checked - len({f.split(':')[0].split(' ')[0] for f in failures})} of {checked} files read back right")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
