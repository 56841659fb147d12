#!/usr/bin/env python3
"""The dependency rule of src/ (ARCHITECTURE.md), checked on the #include lines:

- kit and os include only themselves; script only itself and kit. They never see the engine.
- Only src/api includes api/ headers: only the exports know the one engine instance.
- The headers that engine/engine_state.h gathers (each subsystem's state) include only kit
  headers and one another, so that every subsystem can include the state without a cycle.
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
        if name in state_headers and to != "kit" and target not in state_headers:
            problems.append(f"{name} includes {target}: a state header includes only kit and state headers")
        if folder not in LEAVES and folder != "api" and to not in LEAVES and to not in (folder, "api") \
                and target not in ENGINE_CORE:
            edges.setdefault((folder, to), []).append(f"{name} -> {target}")

for (a, b), why in sorted(edges.items()):
    if a < b and (b, a) in edges and frozenset({a, b}) not in KNOWN_CYCLES:
        problems.append(f"{a} and {b} include each other: {why[0]}; {edges[(b, a)][0]}")

for p in problems:
    print(p)
print(f"{len(files)} files, {len(problems)} problems")
sys.exit(1 if problems else 0)
