#!/usr/bin/env python3
"""Times the window program's start and its recipe selection dialog (startup_bench, bench/).

Fills two data directories, an empty one and one of RECIPES recipes and LOGS log entries, starts
the program once on each untimed (the first start creates and seeds what is missing), then
RUNS starts on each, turn about, offscreen; the median of each side is written as JSON.

    run_startup.py STARTUP_BENCH OUT.json [RECIPES [LOGS [RUNS]]]
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FIGURE = re.compile(r"(\w+)=(-?[\d.]+)")


def start(program, data_dir):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen",
               DIDUV_BENCH_LAUNCH_NS=str(time.monotonic_ns()))
    run = subprocess.run([program, "--data-dir", data_dir], env=env, capture_output=True,
                         text=True, check=False)
    figures = {k: float(v) for k, v in FIGURE.findall(run.stdout)}
    if run.returncode != 0 or "idle_ms" not in figures:
        sys.exit(f"startup_bench failed on {data_dir}: {run.stdout}{run.stderr}")
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", help="the startup_bench program")
    parser.add_argument("out", help="the JSON file written")
    parser.add_argument("recipes", nargs="?", type=int, default=100000)
    parser.add_argument("logs", nargs="?", type=int, default=10000)
    parser.add_argument("runs", nargs="?", type=int, default=5)
    args = parser.parse_args()
    program, out, runs = args.program, args.out, args.runs
    recipes, logs = args.recipes, args.logs
    scratch = tempfile.mkdtemp(prefix="diduv-startup-")
    try:
        empty = os.path.join(scratch, "empty") + "/"
        full = os.path.join(scratch, "full") + "/"
        os.makedirs(empty)
        os.makedirs(full)
        subprocess.run([program, "--fill", full, str(recipes), str(logs)], check=True)
        start(program, empty)
        start(program, full)
        seen = {"empty": [], "full": []}
        for _ in range(runs):
            seen["empty"].append(start(program, empty))
            seen["full"].append(start(program, full))
        def median(side, key):
            return statistics.median(f[key] for f in seen[side])
        rows = [
            {"key": "startup", "size": recipes, "logs": logs,
             "ours": median("full", "launch_idle_ms") / 1e3,
             "peer": median("empty", "launch_idle_ms") / 1e3,
             "from_main_ours": median("full", "idle_ms") / 1e3,
             "from_main_peer": median("empty", "idle_ms") / 1e3},
            {"key": "selection_dialog", "size": recipes,
             "ours": median("full", "dialog_ms") / 1e3,
             "lines": int(median("full", "dialog_lines"))},
        ]
        with open(out, "w") as f:
            json.dump({"rows": rows}, f, indent=1)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
