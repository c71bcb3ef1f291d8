#!/usr/bin/env python3
"""Times the BeerXML import of one file of recipes, by `diduv import` and by Brewtarget.

The file holds COUNT recipes built from the sample recipes Brewtarget ships in its Debian package
(its DefaultData.xml), taken in turn, each name made unique in its first characters (the number
first, so that our skip rule by the first 25 characters of the name keeps every one). Each side
runs as a whole process into a directory of its own that is empty before the run (both create
their database there first): `diduv import FILE --data-dir DIR` and
`brewtarget --user-dir DIR --from-xml FILE` (offscreen). RUNS runs a side, turn about; the median
of each is written as JSON, and both sides must have stored every recipe.

    run_beerxml.py DIDUV OUT.json [COUNT [RUNS]]
"""

import argparse
import json
import os
import re
import shutil
import sqlite3
import statistics
import struct
import subprocess
import sys
import tempfile
import time

SAMPLES = "/usr/share/brewtarget/DefaultData.xml"


def make_file(path, count):
    with open(SAMPLES, encoding="latin-1") as f:
        source = f.read()
    recipes = re.findall(r"<RECIPE>.*?</RECIPE>", source, re.S)
    if not recipes:
        sys.exit(f"no sample recipes in {SAMPLES}")
    parts = ['<?xml version="1.0" encoding="ISO-8859-1"?>\n<RECIPES>\n']
    for i in range(count):
        recipe = re.sub(r"(<RECIPE>\s*<NAME>)(.*?)(</NAME>)",
                        lambda m, n=i + 1: f"{m.group(1)}{n} {m.group(2)}{m.group(3)}",
                        recipes[i % len(recipes)], count=1, flags=re.S)
        parts.append(recipe + "\n")
    parts.append("</RECIPES>\n")
    with open(path, "w", encoding="latin-1") as f:
        f.write("".join(parts))


def timed(command, env=None):
    t = time.monotonic()
    run = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         text=True, check=False)
    elapsed = time.monotonic() - t
    if run.returncode != 0:
        sys.exit(f"{command[0]} failed: {run.stderr[-2000:]}")
    return elapsed


def dbf_records(path):
    with open(path, "rb") as f:
        return struct.unpack("<I", f.read(8)[4:8])[0]


def brewtarget_recipes(user_dir):
    with sqlite3.connect(os.path.join(user_dir, "database.sqlite")) as db:
        return db.execute("SELECT count(*) FROM recipe").fetchone()[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("diduv")
    parser.add_argument("out")
    parser.add_argument("count", nargs="?", type=int, default=1000)
    parser.add_argument("runs", nargs="?", type=int, default=5)
    args = parser.parse_args()
    diduv, out, count, runs = args.diduv, args.out, args.count, args.runs
    scratch = tempfile.mkdtemp(prefix="diduv-beerxml-")
    try:
        xml = os.path.join(scratch, "recipes.xml")
        make_file(xml, count)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        ours, peer = [], []
        stored_ours = stored_peer = None
        bt_before = None
        for run in range(runs):
            data = os.path.join(scratch, f"diduv-{run}")
            user = os.path.join(scratch, f"brewtarget-{run}")
            os.makedirs(data)
            os.makedirs(user)
            ours.append(timed([diduv, "import", xml, "--data-dir", data]))
            peer.append(timed(["brewtarget", "--user-dir", user, "--from-xml", xml], env))
            stored_ours = dbf_records(os.path.join(data, "ZYMSRCP.DBF")) - 1  # the placeholder
            if bt_before is None:
                # What a new user directory holds before any import (its sample recipes).
                empty = os.path.join(scratch, "brewtarget-empty")
                os.makedirs(empty)
                empty_xml = os.path.join(scratch, "none.xml")
                make_file(empty_xml, 1)
                timed(["brewtarget", "--user-dir", empty, "--from-xml", empty_xml], env)
                bt_before = brewtarget_recipes(empty) - 1
            stored_peer = brewtarget_recipes(user) - bt_before
            shutil.rmtree(data)
            shutil.rmtree(user)
        error = stored_ours != count or stored_peer != count
        row = {"key": "beerxml_import", "size": count, "ours": statistics.median(ours),
               "peer": statistics.median(peer), "stored_ours": stored_ours,
               "stored_peer": stored_peer, "error": error}
        with open(out, "w") as f:
            json.dump({"rows": [row]}, f, indent=1)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
