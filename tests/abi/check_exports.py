#!/usr/bin/env python3
"""The ELF shared library's dynamic symbols (nm -D) must be exactly the functions the header declares."""
import re
import subprocess
import sys

library, header = sys.argv[1], sys.argv[2]

declared = set(re.findall(r"\bORV_CALL\s+(ORV_\w+)\s*\(", open(header).read()))
out = subprocess.run(["nm", "-D", "--defined-only", library], check=True, capture_output=True, text=True).stdout
exported = set()
for line in out.splitlines():
    parts = line.split()
    if len(parts) >= 3 and parts[1] in ("T", "W", "D", "B", "R", "i"):
        exported.add(parts[2].split("@")[0])

missing = sorted(declared - exported)
extra = sorted(exported - declared)
if missing:
    print("declared in the header but not exported:", " ".join(missing))
if extra:
    print("exported but not declared in the header:", " ".join(extra))
print(f"{len(declared)} declared, {len(exported)} exported")
sys.exit(1 if missing or extra else 0)
