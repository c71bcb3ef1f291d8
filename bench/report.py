#!/usr/bin/env python3
"""Prints the storage benchmark's one table from the files scripts/bench.sh leaves in a directory.

For each size N the directory holds bench-N.json (Google Benchmark's JSON output of storage_bench
--size=N) and log-N.txt (its console output, whose last line gives the process's peak memory). The table gives, per
workload and size, our time, SQLite's time, the ratio ours/SQLite (below 1: we are faster) and the
peak resident memory while the workload ran on each side; then the file sizes after the bulk append
and after the pack, and the peak memory of each process.

    report.py DIR
"""

import json
import pathlib
import re
import sys

WORKLOADS = {
    "w1_bulk_append": "1 Bulk append, commits off, one commit",
    "w2_durable_append": "2 Durable single appends (200)",
    "w3a_find_id": "3 FIND by ID, random order",
    "w3b_find_name": "3 FIND by name prefix, random order",
    "w4_walk_name": "4 Walk in name order",
    "w5_memo_scan": "5 Memo scan for a word",
    "w6_index_on": "6 Index_On of both indexes",
    "w7_replace_10pct": "7 Replace of 10 % (new names)",
    "w8_pack_10pct": "8 Pack with 10 % deleted",
    "w9a_list_category": "9 BuildRecipeList by category",
    "w9b_list_name": "9 BuildRecipeList by name",
}
# The ratio ours / SQLite each workload must not exceed from TARGET_FROM records up;
# a workload without one is only reported.
TARGETS = {
    "w1_bulk_append": 1.0,
    "w2_durable_append": 1.0,
    "w3a_find_id": 0.2,
    "w3b_find_name": 0.2,
    "w4_walk_name": 0.5,
    "w5_memo_scan": 1.0,
    "w6_index_on": 1.0,
    "w8_pack_10pct": 1.0,
    "w9a_list_category": 1.0,
    "w9b_list_name": 1.0,
}
TARGET_FROM = 100000
NAME = re.compile(r"^(?P<key>[^/]+)/(?P<side>ours|sqlite)/(?P<size>\d+)")
UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def seconds(run):
    return run["real_time"] * UNIT_SECONDS[run.get("time_unit", "ns")]


def show_time(s):
    if s is None:
        return "-"
    if s >= 1:
        return f"{s:.2f} s"
    if s >= 1e-3:
        return f"{s * 1e3:.3g} ms"
    return f"{s * 1e6:.3g} us"


def show_bytes(n):
    if not n:
        return "-"
    for unit, scale in (("GB", 1e9), ("MB", 1e6), ("kB", 1e3)):
        if n >= scale:
            return f"{n / scale:.3g} {unit}"
    return f"{int(n)} B"


def show_count(n):
    return f"{int(n):,}".replace(",", " ")


def load(directory):
    runs = {}  # (key, size) -> side -> run
    peaks = {}  # size -> peak resident set of the process in kB
    for path in sorted(directory.glob("bench-*.json")):
        data = json.loads(path.read_text())
        for run in data.get("benchmarks", []):
            m = NAME.match(run["name"])
            if not m or run.get("run_type", "iteration") != "iteration":
                continue
            runs.setdefault((m["key"], int(m["size"])), {})[m["side"]] = run
    for path in sorted(directory.glob("log-*.txt")):
        size = int(re.search(r"log-(\d+)", path.name).group(1))
        m = re.search(r"process peak resident set: (\d+) KiB", path.read_text())
        if m:
            peaks[size] = int(m.group(1))
    return runs, peaks


def table(header, rows):
    widths = [max(len(str(x)) for x in col) for col in zip(header, *rows)]
    right = [False] + [True] * (len(header) - 1)
    def line(cells):
        return "  ".join(str(c).rjust(w) if r else str(c).ljust(w)
                         for c, w, r in zip(cells, widths, right))
    out = [line(header), "  ".join("-" * w for w in widths)]
    out += [line(r) for r in rows]
    return "\n".join(out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    runs, peaks = load(pathlib.Path(sys.argv[1]))
    sizes = sorted({size for _, size in runs})

    rows = []
    missed = []
    for key, title in WORKLOADS.items():
        for size in sizes:
            sides = runs.get((key, size))
            if not sides:
                continue
            ours, sqlite = sides.get("ours"), sides.get("sqlite")
            def cell(run):
                if run is None:
                    return None, "-", "-"
                if run.get("error_occurred"):
                    return None, "ERROR", "-"
                return seconds(run), show_time(seconds(run)), f"{run.get('peak_mib', 0):.0f}"
            t_ours, s_ours, m_ours = cell(ours)
            t_sql, s_sql, m_sql = cell(sqlite)
            ratio = f"{t_ours / t_sql:.2f}" if t_ours and t_sql else "-"
            target = TARGETS.get(key) if size >= TARGET_FROM else None
            if target is None:
                verdict = ""
            elif t_ours and t_sql:
                met = t_ours / t_sql <= target
                verdict = f"<= {target:.1f} {'met' if met else 'MISSED'}"
                if not met:
                    missed.append(f"{title} at {show_count(size)}")
            else:
                verdict = f"<= {target:.1f} -"
            ops = (ours or sqlite).get("ops", 0)
            rows.append([title, show_count(size), show_count(ops), s_ours, s_sql, ratio, verdict,
                         m_ours, m_sql])
    print("Storage engine beside SQLite: mean time of the timed runs; ratio = ours / SQLite "
          "(below 1: ours is faster); peak MiB = resident set while the workload ran")
    print()
    print(table(["Workload", "Records", "Ops", "Ours", "SQLite", "Ours/SQLite", "Target",
                 "Peak MiB ours", "SQLite"], rows))
    print()
    print("Every ratio at or under its target." if not missed else
          "Over the target: " + "; ".join(missed))

    errors = [(k, s, side, run.get("error_message", ""))
              for (k, s), sides in runs.items() for side, run in sides.items()
              if run.get("error_occurred")]
    for key, size, side, message in errors:
        print(f"ERROR in {key}/{side}/{size}: {message}")

    print()
    rows = []
    for key, when in (("w1_bulk_append", "after bulk append"), ("w8_pack_10pct", "after pack")):
        for size in sizes:
            sides = runs.get((key, size), {})
            ours, sqlite = sides.get("ours"), sides.get("sqlite")
            if not ours or not sqlite or ours.get("error_occurred"):
                continue
            total = ours["data_bytes"] + ours["memo_bytes"] + ours["index_bytes"]
            rows.append([when, show_count(size), show_bytes(ours["data_bytes"]),
                         show_bytes(ours["memo_bytes"]), show_bytes(ours["index_bytes"]),
                         show_bytes(total), show_bytes(sqlite["data_bytes"]),
                         f"{total / sqlite['data_bytes']:.2f}" if sqlite["data_bytes"] else "-"])
    print("File sizes")
    print()
    print(table(["Table", "Records", "DBF", "DBT", "IND (both)", "Ours total", "SQLite file",
                 "Ours/SQLite"], rows))

    if peaks:
        print()
        print("Peak resident memory of each process (both sides, one process per size)")
        print()
        print(table(["Records", "Peak MiB"],
                    [[show_count(s), f"{peaks[s] / 1024:.0f}"] for s in sorted(peaks)]))


if __name__ == "__main__":
    main()
