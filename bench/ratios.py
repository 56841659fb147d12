#!/usr/bin/env python3
"""Runs the benchmark program and prints each figure as a ratio to its baseline.

A benchmark whose label names another benchmark has that one as its baseline; the ratio is
its real time over the baseline's, both measured in this run (medians when the run is
repeated with --benchmark_repetitions). ORV_BENCH_PROGRAM names another program of the
directory (default orvcore_bench)."""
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
results = {b.get("run_name", b["name"]).replace("/real_time", ""): b for b in chosen}
print(f"{'benchmark':60} {'time':>12} {'ratio':>8}  baseline")
for name, b in results.items():
    # Names are keyed without "/real_time", so a label that names it is read the same way.
    base = b.get("label", "").replace("/real_time", "")
    ratio = ""
    # A label may leave out the "/real_time" or "/manual_time" that the name carries.
    for suffix in ("/real_time", "/manual_time"):
        if base not in results and base + suffix in results:
            base += suffix
    if base in results:
        ratio = f"{b['real_time'] / results[base]['real_time']:.2f}x"
    print(f"{name:60} {b['real_time']:10.3f}{b['time_unit']:>2} {ratio:>8}  {base}")
