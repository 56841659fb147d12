#!/usr/bin/env python3
"""Runs the benchmark program and prints each figure as a ratio to its baseline.

A benchmark whose label names another benchmark has that one as its baseline; the ratio is
its real time over the baseline's, both measured in this run (medians when the run is
repeated with --benchmark_repetitions). A label may name several benchmarks separated by
" | " (the peers of one workload): the fastest of those that ran is the baseline, and its
name is printed. ORV_BENCH_PROGRAM names another program of the directory (default
orvcore_bench)."""
import json
import os
import subprocess
import sys

bench_dir = sys.argv[1]
args = sys.argv[2:]
program = os.environ.get("ORV_BENCH_PROGRAM", "orvcore_bench")
out = subprocess.run([f"{bench_dir}/{program}", "--benchmark_format=json", *args],
                     check=True, capture_output=True, text=True).stdout
benchmarks = json.loads(out)["benchmarks"]
# With --benchmark_repetitions each benchmark's median stands for it; otherwise its one run.
medians = [b for b in benchmarks if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median"]
chosen = medians if medians else [b for b in benchmarks if b.get("run_type", "iteration") == "iteration"]
# A benchmark that skipped (a peer that is not installed) has no time to compare with.
results = {b.get("run_name", b["name"]).replace("/real_time", ""): b for b in chosen if not b.get("error_occurred")}


def lookup(name):
    """The result a label's name stands for: names are keyed without "/real_time", and a label
    may leave out the "/real_time" or "/manual_time" that the name carries."""
    name = name.strip().replace("/real_time", "")
    for candidate in (name, name + "/real_time", name + "/manual_time"):
        if candidate in results:
            return candidate
    return None


print(f"{'benchmark':60} {'time':>12} {'ratio':>8}  baseline")
for name, b in results.items():
    label = b.get("label", "")
    found = [n for n in (lookup(part) for part in label.split(" | ")) if n is not None] if label else []
    ratio, base = "", label
    if found:
        base = min(found, key=lambda n: results[n]["real_time"])
        ratio = f"{b['real_time'] / results[base]['real_time']:.2f}x"
    print(f"{name:60} {b['real_time']:10.3f}{b['time_unit']:>2} {ratio:>8}  {base}")
