#!/usr/bin/env python3
"""The object files of one SIMD level (*_sse2, *_sse41, *_avx2) may define no symbol the linker
merges with copies from other files: an inline function or template built there with the
level's instructions could otherwise stand in for every caller's copy and fault on a processor
without them. Arguments: the nm program, then the library's object files (a ;-list)."""
import re
import subprocess
import sys

nm = sys.argv[1]
objects = [o for arg in sys.argv[2:] for o in arg.split(";") if re.search(r"_(sse2|sse41|avx2)\.cpp\.o(bj)?$", o)]
shared = []
for obj in objects:
    out = subprocess.run([nm, "-C", "--defined-only", obj], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split(maxsplit=2)
        # Weak (W, V), unique (u) and indirect-function (i) symbols are the mergeable ones; the
        # exception tables' reference to the personality routine is data, the same everywhere.
        if len(parts) == 3 and parts[1] in ("W", "V", "u", "i") and not parts[2].startswith("DW.ref."):
            shared.append(f"{obj}: {parts[2]}")
print("\n".join(shared) if shared else f"{len(objects)} level files, none defines a mergeable symbol")
sys.exit(1 if shared or not objects else 0)
