#!/usr/bin/env python3
"""The dependency rule of src/ (ARCHITECTURE.md), checked on the #include lines:

- kit and os include only themselves; script only itself and kit. They never see the engine.
- Only src/api includes api/ headers: only the exports know the one engine instance.
- The headers that engine/engine_state.h gathers (each subsystem's state) never lead back to
  it, however indirectly, so that every subsystem can include the state without a cycle.
- No two subsystem folders include each other, apart from the pairs listed in KNOWN_CYCLES.
  Every subsystem may include the engine's core (engine_state.h, error.h, failure_texts.h,
  random.h); those includes are not counted.
"""
import pathlib
import re
import sys

src = pathlib.Path(sys.argv[1])
LEAVES = {"kit": {"kit"}, "os": {"os"}, "script": {"script", "kit"}}
ENGINE_CORE = {"engine/engine_state.h", "engine/error.h", "engine/failure_texts.h", "engine/random.h"}
# SetLayer snapshots the layer it chooses into the undo back buffer, and Undo chooses the layer
# it restores.
KNOWN_CYCLES = {frozenset({"history", "layers"})}

include = re.compile(r'^\s*#\s*include\s+"([a-z_0-9]+)/([^"]+)"', re.M)
files = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp"))
includes = {p: [f"{d}/{rest}" for d, rest in include.findall(p.read_text())] for p in files}
state_headers = set(includes[src / "engine/engine_state.h"])


def reaches_state(header, seen):
    """True when `header` includes engine/engine_state.h, directly or through other headers."""
    for target in includes.get(src / header, []):
        if target == "engine/engine_state.h":
            return True
        if target not in seen:
            seen.add(target)
            if reaches_state(target, seen):
                return True
    return False


problems = []
edges = {}
for path, targets in includes.items():
    name = path.relative_to(src).as_posix()
    folder = name.split("/")[0]
    for target in targets:
        to = target.split("/")[0]
        if folder in LEAVES and to not in LEAVES[folder]:
            problems.append(f"{name} includes {target}: {folder} may include only {sorted(LEAVES[folder])}")
        if to == "api" and folder != "api":
            problems.append(f"{name} includes {target}: only src/api includes api/ headers")
        if folder not in LEAVES and folder != "api" and to not in LEAVES and to not in (folder, "api") \
                and target not in ENGINE_CORE:
            edges.setdefault((folder, to), []).append(f"{name} -> {target}")

for header in sorted(state_headers):
    if reaches_state(header, set()):
        problems.append(f"{header} leads back to engine/engine_state.h, which gathers it")

for (a, b), why in sorted(edges.items()):
    if a < b and (b, a) in edges and frozenset({a, b}) not in KNOWN_CYCLES:
        problems.append(f"{a} and {b} include each other: {why[0]}; {edges[(b, a)][0]}")

for p in problems:
    print(p)
print(f"{len(files)} files, {len(problems)} problems")
sys.exit(1 if problems else 0)
