#!/usr/bin/env python3
"""Recording through liborvcore-trace and replaying with orvreplay.

Usage: trace_test.py RECORDER ORVREPLAY DEMO FIXTURE WORKDIR

The demo host and the fixture host (tests/tools/trace_fixture_host.c) run under the recorder;
both traces must replay with every output, file and layer checkpoint identical. Then traces
altered the way a broken or hostile trace would be must fail, or stay inside their folder."""
import os
import re
import shutil
import subprocess
import sys

recorder, orvreplay, demo, fixture, work = sys.argv[1:6]
failures = []


def check(ok, what):
    print(f"  {what:70} {'ok' if ok else 'FAILED'}")
    if not ok:
        failures.append(what)


def record(program, trace, cwd, *arguments):
    env = dict(os.environ, ORV_TRACE=trace, LD_PRELOAD=recorder)
    # The sanitizer build's recorder is loaded before the sanitizer runtime the program links.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
    run = subprocess.run([program, *arguments], env=env, cwd=cwd, capture_output=True, text=True)
    if run.returncode != 0:
        print(run.stdout, run.stderr)
    return run.returncode == 0


def replay(trace, *options):
    run = subprocess.run([orvreplay, *options, trace], capture_output=True, text=True)
    summary = run.stdout.strip().splitlines()[-1] if run.stdout.strip() else ""
    numbers = dict(zip(["calls", "checked", "differ", "checkpoints", "checkpoints_differ", "results", "pictures"],
                       map(int, re.findall(r"(\d+) (?:calls|outputs|differ|checkpoints|results|pictures)", summary))))
    return run.returncode, numbers, run.stdout + run.stderr


def alter(trace, altered, change):
    lines = open(trace).read().split("\n")
    open(altered, "w").write("\n".join(change(lines)))


shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)

print("the demo host, recorded and replayed")
demo_trace = os.path.join(work, "demo.trace")
# The clipboard, the screen, the tablet and the scanner bring pictures and packets from outside,
# which a replay elsewhere cannot have: the demo runs without those steps here.
check(record(demo, demo_trace, work, "--no-desktop"), "the demo runs under the recorder")
status, n, out = replay(demo_trace)
check(status == 0, "its trace replays with every picture identical")
check(n.get("checkpoints", 0) >= 5 and n.get("checkpoints_differ") == 0, "layer hashes match at every checkpoint")
check(n.get("checked", 0) > 20 and n.get("differ") == 0, "every buffer and file the demo got back matches")
if status != 0:
    print(out)

print("the fixture host, recorded and replayed")
run_dir = os.path.join(work, "run")
os.makedirs(run_dir)
fixture_trace = os.path.join(work, "fixture.trace")
check(record(fixture, fixture_trace, run_dir), "the fixture runs under the recorder")
text = open(fixture_trace).read()
check("\\x" in text and '\\"' in text and "\\n" in text, "texts are escaped")
check(re.search(r" b\d+:\d+:\d+@\d+=", text) is not None, "a bottom-up buffer is stored with its pointer inside it")
check(re.search(r"ORV_Render b(\d+):\d+:\d+ .*\n(?:.*\n)*?ORV_Render b\1:\d+:\d+ ", text) is not None,
      "renders into the same view buffer refer to it, stored once")
check(text.rstrip("\n").split("\n")[-2].startswith("check "), "an image open at exit gets its checkpoint")
check(re.search(r"file=[0-9a-f]{32}:\"copied.png\"", text) is not None, "a file changed behind the engine is stored")
check(re.search(r"file#[0-9a-f]{32}:\"written.png\"", text) is not None,
      "a file the trace wrote itself is referred to, not stored")
os.remove(os.path.join(work, "escaped.png"))
replayed = os.path.join(work, "replayed")
status, n, out = replay(fixture_trace, "--files", replayed, "--pictures")
check(status == 0 and n.get("differ") == 0 and n.get("checkpoints_differ") == 0,
      "its trace replays with every picture identical")
check(n.get("results") == 0, "and every result as recorded")
check(os.path.exists(os.path.join(replayed, "escaped.png")) and not os.path.exists(os.path.join(work, "escaped.png")),
      "a path leaving the host's folder is replayed inside the replay's folder")
check(os.path.exists(os.path.join(replayed, "renamed.png")) and not os.path.exists(os.path.join(replayed, "copied.png")),
      "the rename is replayed")
if status != 0:
    print(out)

print("traces that must not replay as identical")


def first_output(lines):
    i = next(k for k, line in enumerate(lines) if re.search(r" -> \d+#[0-9a-f]{32}", line))
    lines[i] = re.sub(r"(-> \d+#)([0-9a-f])", lambda m: m.group(1) + ("0" if m.group(2) != "0" else "1"), lines[i], 1)
    return lines


def first_check(lines):
    i = next(k for k, line in enumerate(lines) if line.startswith("check "))
    lines[i] = re.sub(r"(\d+=)([0-9a-f])", lambda m: m.group(1) + ("0" if m.group(2) != "0" else "1"), lines[i], 1)
    return lines


def cut_last_call(lines):
    while lines and not lines[-1].startswith("ORV_"):
        lines.pop()
    lines[-1] = lines[-1].split(" = ")[0].split(" -> ")[0]
    return lines


def shrunk_buffer(step=None):
    """The first read-back's buffer claimed 4 bytes long (and its row step changed)."""
    def change(lines):
        i = next(k for k, line in enumerate(lines) if line.startswith("ORV_GetRGBA32 "))
        lines[i] = re.sub(r"ORV_GetRGBA32 b(\d+):0:\d+(=[0-9a-f]+)? (-?\d+)",
                          lambda m: f"ORV_GetRGBA32 b{m.group(1)}:0:4 {m.group(3) if step is None else step}", lines[i])
        return lines
    return change


cases = [
    ("an output hash changed", first_output, {1}),
    ("a layer hash changed", first_check, {1}),
    ("a buffer claimed smaller than the call needs", shrunk_buffer(), {1}),
    ("rows that overlap (a row step of 0)", shrunk_buffer(0), {1}),
    ("a row step beyond any buffer", shrunk_buffer(2**31 - 1), {2}),
    ("an unknown export", lambda lines: lines[:3] + ["ORV_NoSuchCall 1 2"] + lines[3:], {2}),
    ("a malformed buffer", lambda lines: lines[:3] + ["ORV_LoadRGB24 b1:x 12"] + lines[3:], {2}),
    ("too few arguments", lambda lines: lines[:3] + ["ORV_SetColor 1 2"] + lines[3:], {2}),
    ("not a trace", lambda lines: ["something else"] + lines[1:], {2}),
]
for what, change, expected in cases:
    altered = os.path.join(work, "altered.trace")
    alter(fixture_trace, altered, change)
    status, n, out = replay(altered)
    check(status in expected and "AddressSanitizer" not in out, f"{what}: replay status {status}")

altered = os.path.join(work, "ended.trace")
alter(fixture_trace, altered, cut_last_call)
status, n, out = replay(altered)
check(status == 0 and "ended inside" in out, "a host that ended inside its last call: that call is replayed")

print(f"trace: {len(failures)} check(s) failed" if failures else "trace: all checks passed")
sys.exit(1 if failures else 0)
