#!/usr/bin/env python3
"""Prints the benchmarks' one table from the files scripts/bench.sh leaves in a directory, and
exits 1 when a workload missed its target (or failed), 0 when every one met it.

The directory holds, for each size N, bench-N.json (Google Benchmark's JSON output of
storage_bench --size=N) and log-N.txt (its console output, whose last line gives the process's
peak memory); bench-filter-N.json (filter_bench's); and the JSON rows of exchange.json
(exchange_bench --json), beerxml.json (run_beerxml.py) and startup.json (run_startup.py). The
table gives, per workload and size, our time, the peer's time in the same run, the ratio
ours/peer (below 1: we are faster), the target and whether it was met, and the peak resident
memory while the workload ran on each side; then the memory of the open indexes at the largest
size, the file sizes after the bulk append and after the pack, and the peak memory of each
process.

    report.py DIR
"""

import json
import pathlib
import re
import statistics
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
    "filter_word": "10 Recipe filter, one search word",
}
# The rows of the other programs (JSON rows), with their peers.
OTHER_WORKLOADS = {
    "zxf_import": ("11 ZXF import", "SQLite", 0.5),
    "zxf_export": ("11 ZXF export", "SQLite", 0.5),
    "beerxml_import": ("12 BeerXML import, whole process", "Brewtarget", 0.2),
    "startup": ("13 Start to the idle main window", "empty dir", 1.5),
}
# The recipe selection dialog opens within this many seconds of work (no peer).
DIALOG_LIMIT = 0.1
# At the largest size the engine's peak (the peak less what the process held before) while the
# table is open with both indexes stays within this many times the index files plus the record
# buffers (the read-ahead run of 64 KiB and the record).
MEMORY_TARGET = 1.2
MEMORY_FROM = 1000000
MEMORY_WORKLOADS = ("w3a_find_id", "w3b_find_name", "w4_walk_name")
RECORD_BUFFERS = 64 * 1024 + 1024
# The ratio ours / SQLite each workload must not exceed at TARGET_FROM records; a workload
# without one is only reported.
TARGETS = {
    "w1_bulk_append": 0.6,
    "w2_durable_append": 1.0,
    "w3a_find_id": 0.1,
    "w3b_find_name": 0.1,
    "w4_walk_name": 0.25,
    "w5_memo_scan": 0.4,
    "w6_index_on": 0.3,
    "w7_replace_10pct": 0.15,
    "w8_pack_10pct": 0.25,
    "w9a_list_category": 0.25,
    "w9b_list_name": 0.25,
    "filter_word": 0.4,
}
TARGET_FROM = 100000
# Above TARGET_FROM (the million records of the engine's own workloads) the targets of the round
# before: every ratio within 1.0, the lookups within 0.2.
TARGETS_LARGE = {key: 1.0 for key in TARGETS}
TARGETS_LARGE.update({"w3a_find_id": 0.2, "w3b_find_name": 0.2})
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


def load_rows(directory):
    rows = []
    for name in ("exchange.json", "beerxml.json", "startup.json"):
        path = directory / name
        if path.exists():
            rows += json.loads(path.read_text()).get("rows", [])
        else:
            rows.append({"key": name, "missing": True})
    return rows


def load(directory):
    runs = {}  # (key, size) -> side -> run
    peaks = {}  # size -> peak resident set of the process in kB
    for path in sorted(directory.glob("bench-*.json")):
        data = json.loads(path.read_text())
        for run in data.get("benchmarks", []):
            m = NAME.match(run["name"])
            if not m or run.get("run_type", "iteration") != "iteration":
                continue
            runs.setdefault((m["key"], int(m["size"])), {}).setdefault(m["side"], []).append(run)
    # Each side's runs of a workload (its rounds, turn about with the other side): the median
    # time, the highest peak, an error when any run failed.
    for sides in runs.values():
        for side, group in sides.items():
            ok = [r for r in group if not r.get("error_occurred")]
            if len(ok) < len(group):
                sides[side] = next(r for r in group if r.get("error_occurred"))
                continue
            ordered = sorted(ok, key=seconds)
            median = dict(ordered[(len(ordered) - 1) // 2])
            median["real_time"] = statistics.median(r["real_time"] for r in ok)
            median["peak_mib"] = max(r.get("peak_mib", 0) for r in ok)
            median["runs"] = len(ok)
            sides[side] = median
    for path in sorted(directory.glob("log-*.txt")):
        m = re.fullmatch(r"log-(\d+)\.txt", path.name)
        if not m:
            continue
        size = int(m.group(1))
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
                peak = run.get("peak_mib")
                return seconds(run), show_time(seconds(run)), f"{peak:.0f}" if peak else "-"
            t_ours, s_ours, m_ours = cell(ours)
            t_sql, s_sql, m_sql = cell(sqlite)
            ratio = f"{t_ours / t_sql:.2f}" if t_ours and t_sql else "-"
            if size == TARGET_FROM:
                target = TARGETS.get(key)
            elif size > TARGET_FROM:
                target = TARGETS_LARGE.get(key)
            else:
                target = None
            if target is None:
                verdict = ""
            elif t_ours and t_sql:
                met = t_ours / t_sql <= target
                verdict = f"<= {target:g} {'met' if met else 'MISSED'}"
                if not met:
                    missed.append(f"{title} at {show_count(size)}")
            else:
                verdict = f"<= {target:g} -"
            ops = (ours or sqlite).get("ops", (ours or sqlite).get("recipes", 0))
            rows.append([title, show_count(size), show_count(ops), s_ours, s_sql, ratio, verdict,
                         m_ours, m_sql])
    for row in load_rows(pathlib.Path(sys.argv[1])):
        key = row["key"]
        if row.get("missing"):
            missed.append(f"{key} did not run")
            continue
        size = row.get("size", 0)
        ours, peer = row.get("ours"), row.get("peer")
        if key == "selection_dialog":
            met = ours is not None and ours < DIALOG_LIMIT
            if not met:
                missed.append(f"14 Recipe selection dialog at {show_count(size)}")
            rows.append(["14 Recipe selection dialog opens", show_count(size),
                         show_count(row.get("lines", 0)), show_time(ours), "-", "-",
                         f"< {show_time(DIALOG_LIMIT)} {'met' if met else 'MISSED'}", "-", "-"])
            continue
        title, peer_name, target = OTHER_WORKLOADS[key]
        ratio = ours / peer if ours and peer else None
        met = ratio is not None and ratio <= target and not row.get("error")
        # The exchange's smaller file is only reported; the targets hold at TARGET_FROM.
        judged = not key.startswith("zxf_") or size >= TARGET_FROM
        if judged and not met:
            missed.append(f"{title} at {show_count(size)}")
        def mib(v):
            return f"{v:.0f}" if v is not None else "-"
        rows.append([f"{title} ({peer_name})", show_count(size), "-",
                     "ERROR" if row.get("error") else show_time(ours), show_time(peer),
                     f"{ratio:.2f}" if ratio is not None else "-",
                     f"<= {target:g} {'met' if met else 'MISSED'}" if judged else "",
                     mib(row.get("ours_peak_mib")), mib(row.get("peer_peak_mib"))])

    print("Every workload beside its peer (SQLite unless named) in the same run, the sides taking "
          "turns: ours, the peer, ratio = ours / peer (below 1: ours is faster), each the median "
          "of its runs; peak MiB = resident set while the workload ran")
    print()
    print(table(["Workload", "Records", "Ops", "Ours", "Peer", "Ours/Peer", "Target",
                 "Peak MiB ours", "Peer"], rows))

    errors = [(k, s, side, run.get("error_message", ""))
              for (k, s), sides in runs.items() for side, run in sides.items()
              if run.get("error_occurred")]
    for key, size, side, message in errors:
        print(f"ERROR in {key}/{side}/{size}: {message}")
        missed.append(f"{key}/{side}/{size} failed")

    # The engine's memory with the table and both indexes open, at the largest size.
    print()
    largest = max((s for _, s in runs), default=0)
    index_bytes = runs.get(("w1_bulk_append", largest), {}).get("ours", {}).get("index_bytes")
    held = [run["peak_mib"] - run.get("base_mib", 0)
            for key in MEMORY_WORKLOADS
            for run in [runs.get((key, largest), {}).get("ours")]
            if run and not run.get("error_occurred") and "peak_mib" in run]
    if largest < MEMORY_FROM:
        print(f"Memory: judged at {show_count(MEMORY_FROM)} records, which this run left out.")
    elif index_bytes and held:
        budget = (index_bytes + RECORD_BUFFERS) / 2**20
        ratio = max(held) / budget
        met = ratio <= MEMORY_TARGET
        if not met:
            missed.append(f"memory at {show_count(largest)}")
        print(f"Memory at {show_count(largest)} records: the engine's peak with the table and both "
              f"indexes open {max(held):.0f} MiB (the peak less what the process held before), "
              f"the index files and record buffers {budget:.0f} MiB: {ratio:.2f}, "
              f"<= {MEMORY_TARGET:g} {'met' if met else 'MISSED'}")
    else:
        missed.append("memory not measured")
    print()
    print("Every workload at or under its target." if not missed else
          "MISSED: " + "; ".join(missed))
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


    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
