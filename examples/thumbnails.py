#!/usr/bin/env python3
"""Makes a thumbnail of every picture in a folder.

    python3 thumbnails.py PICTURES THUMBNAILS [--web WIDTH HEIGHT]

Each picture the engine reads (BMP, JPEG, PNG, TIFF, GIF, PCX, PSD, TGA, WMF, EMF; the kind is
told from the content) gets a 100-pixel BMP thumbnail, or with --web a JPEG that fits the box.
Files that are not pictures are skipped."""
import os
import sys

import orvcore


def main(source, destination, web=None):
    os.makedirs(destination, exist_ok=True)
    made = skipped = 0
    for name in sorted(os.listdir(source)):
        path = os.path.join(source, name)
        if not os.path.isfile(path):
            continue
        stem = os.path.splitext(name)[0]
        if web:
            target = os.path.join(destination, stem + ".jpg")
            orvcore.make_web_pic(path, target, *web)
        else:
            target = os.path.join(destination, stem + ".bmp")
            orvcore.make_thumbnail(path, target)
        if os.path.exists(target):
            made += 1
            print(f"{name} -> {os.path.basename(target)}")
        else:
            skipped += 1
            print(f"{name}: not a picture, skipped")
    print(f"{made} thumbnails, {skipped} files skipped")
    return made


if __name__ == "__main__":
    args = sys.argv[1:]
    web = None
    if "--web" in args:
        i = args.index("--web")
        web = (int(args[i + 1]), int(args[i + 2]))
        del args[i:i + 3]
    if len(args) != 2:
        raise SystemExit(__doc__)
    main(args[0], args[1], web)
