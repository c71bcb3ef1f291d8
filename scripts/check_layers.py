#!/usr/bin/env python3
"""Checks that every include points down the layers of the house plan.

Each folder may include its own headers and those of the folders below it, as the table LAYERS
says; nothing but app/ (and bench/, above it) includes a window folder (recipes/, reference/,
log/); a window folder's code never includes the engine's headers (storage/engine.h,
storage/index.h): its table work is a named operation of database/. The folders below controls/ include no Qt. Tests (*_test.cpp,
*_test_main.cpp and the *test_util.h helpers beside them) may include the test kit (testing/)
besides, and a window's tests the engine's headers, to look at what the tables hold. The tests of
storage/ link only the storage part of the kit (STORAGE_KIT), which itself includes nothing above
storage/; the tests of base/ include no kit at all.

Prints one line per wrong include and exits 1 when there is any; exits 0 otherwise.
Usage: check_layers.py [ROOT]
"""
import os
import re
import sys

BASE = {"base"}
STORAGE = BASE | {"storage"}
BREWING = STORAGE | {"brewing"}
DATABASE = BREWING | {"database"}
INTERCHANGE = DATABASE | {"interchange"}
PRINTING = STORAGE | {"printing"}
REPORTS = DATABASE | PRINTING | {"reports"}
CONTROLS = STORAGE | {"controls"}
SHELL = CONTROLS | PRINTING | {"shell"}
WINDOW_BASE = SHELL | INTERCHANGE | REPORTS
WINDOWS = {"recipes", "reference", "log"}

# The folders each folder may include (itself included).
LAYERS = {
    "base": BASE,
    "storage": STORAGE,
    "brewing": BREWING,
    "database": DATABASE,
    "interchange": INTERCHANGE,
    "printing": PRINTING,
    "reports": REPORTS,
    "controls": CONTROLS,
    "shell": SHELL,
    "recipes": WINDOW_BASE | {"recipes"},
    "reference": WINDOW_BASE | {"reference"},
    "log": WINDOW_BASE | {"log"},
    "app": WINDOW_BASE | WINDOWS | {"app"},
    "testing": WINDOW_BASE | {"testing"},
    # The benchmarks sit above everything: the start-up benchmark runs the whole program (app/)
    # and names the command it drives (a window folder's command id).
    "bench": WINDOW_BASE | WINDOWS | {"app", "bench", "testing"},
    "fuzz": INTERCHANGE | REPORTS | {"fuzz", "testing"},
}
# The storage part of the test kit (the library testing_storage).
STORAGE_KIT = {"testing/fault_file_system.h", "testing/fault_file_system.cpp",
               "testing/storage_harness.h", "testing/table_files.h", "testing/table_files.cpp",
               "testing/temp_files.h"}
NO_QT = {"base", "storage", "database", "brewing", "interchange", "printing", "reports"}
ENGINE_HEADERS = {"storage/engine.h", "storage/index.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def is_test(name):
    return name.endswith(("_test.cpp", "_test_main.cpp", "test_util.h", "test_util.cpp"))


def check_file(root, folder, path):
    problems = []
    name = os.path.basename(path)
    relative = os.path.relpath(path, root)
    allowed = set(LAYERS[folder])
    # Which headers of the test kit the file may include: all, the storage part, or none.
    kit = None
    if relative in STORAGE_KIT:
        allowed = STORAGE | {"testing"}
        kit = STORAGE_KIT
    elif is_test(name) and folder != "base":
        allowed.add("testing")
        kit = STORAGE_KIT if folder == "storage" else None
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, header = m.groups()
            where = f"{relative}:{number}"
            if kind == "<":
                if folder in NO_QT and header.startswith("Q"):
                    problems.append(f"{where}: {folder}/ has no Qt, but includes <{header}>")
                continue
            if header.startswith("ui_"):  # a form compiled by the folder's own build
                continue
            top = header.split("/", 1)[0] if "/" in header else folder
            if top not in LAYERS and top != folder:
                continue
            if top in WINDOWS and folder not in (top, "app", "bench"):
                problems.append(f"{where}: only app/ includes the window folder {top}/ "
                                f"(\"{header}\")")
                continue
            if top not in allowed:
                problems.append(f"{where}: {folder}/ may not include {top}/ (\"{header}\")")
                continue
            if top == "testing" and kit is not None and header not in kit:
                problems.append(f"{where}: the storage part of the test kit does not hold "
                                f"\"{header}\"")
                continue
            if folder in WINDOWS and header in ENGINE_HEADERS and not is_test(name):
                problems.append(f"{where}: a window's code reaches the tables through database/, "
                                f"not \"{header}\"")
    return problems


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    problems = []
    for folder in sorted(LAYERS):
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    problems += check_file(root, folder, os.path.join(dirpath, name))
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
