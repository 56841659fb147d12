#!/usr/bin/env python3
"""Records the gallery's steps into the traces the gallery replays.

Usage: record.py BUILD [STEP ...]     record steps/NN-name.py into pages/NN-name.trace
       record.py BUILD --check        record every step afresh and say whether each shipped
                                      trace still holds exactly the calls its step makes

A step is a short Python program that drives the engine through the binding (orvcore) and
renders or writes the pictures of its page; the first line of its docstring is the page's
title, the rest what the page shows. It runs under the call recorder (liborvcore-trace) in an
empty folder, so the paths it writes are its own file names. A page can also be any trace a
host recorded (see the README): drop it into pages/ with a "# page:" line after the first."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def header(step):
    text = open(step).read()
    doc = text.split('"""')[1].strip().split("\n") if text.startswith('"""') else [os.path.basename(step)]
    lines = [f"# page: {doc[0].strip()}"]
    about = " ".join(line.strip() for line in doc[1:]).strip()
    if about:
        lines.append(f"# about: {about}")
    return lines


def record(build, step):
    """The trace the step makes, with its page lines after the first."""
    with tempfile.TemporaryDirectory() as work:
        trace = os.path.join(work, "step.trace")
        env = dict(os.environ, ORV_LIBRARY=os.path.join(build, "liborvcore-trace.so"), ORV_TRACE=trace,
                   PYTHONPATH=os.pathsep.join([os.path.join(build, "python"), os.path.join(HERE, "steps")]),
                   PYTHONDONTWRITEBYTECODE="1")
        run = subprocess.run(["/usr/bin/python3", os.path.abspath(step)], cwd=work, env=env, capture_output=True,
                             text=True)
        if run.returncode != 0:
            raise SystemExit(f"{step} failed:\n{run.stdout}{run.stderr}")
        lines = open(trace).read().split("\n")
    # The process number of the recording says nothing about the page.
    lines = [line for line in lines if not line.startswith("# recorded by")]
    return "\n".join(lines[:1] + header(step) + lines[1:])


def calls(text):
    return [line for line in text.split("\n") if line and not line.startswith("#")]


def main():
    build = os.path.abspath(sys.argv[1])
    args = sys.argv[2:]
    check = args == ["--check"]
    steps = sorted(os.path.join(HERE, "steps", f) for f in os.listdir(os.path.join(HERE, "steps"))
                   if f[:2].isdigit() and f.endswith(".py"))
    if args and not check:
        steps = [os.path.abspath(a) for a in args]
    stale = 0
    for step in steps:
        name = os.path.splitext(os.path.basename(step))[0]
        page = os.path.join(HERE, "pages", name + ".trace")
        text = record(build, step)
        if check:
            same = os.path.exists(page) and calls(open(page).read()) == calls(text)
            print(f"  {name:40} {'the shipped trace holds its calls' if same else 'STALE: run record.py'}")
            stale += not same
        else:
            with open(page, "w") as f:
                f.write(text)
            print(f"{page}: {len(calls(text))} lines")
    sys.exit(1 if stale else 0)


if __name__ == "__main__":
    main()
