#!/usr/bin/env python3
"""Writes the small seed files the fuzz targets start from (fuzz/seeds/<target>/).

Each seed is a valid file of its format, as small as still shows its features: tables with and
without memo fields and a dBase II table, memo files with one- and many-block memos and soft
returns, an index of the fuzz harness's 12-record table, SDF files with both line ends and a
final Ctrl-Z, settings files with every line code, preferences files with comments, unknown keys
and CR LF, a backup zip of the six tables (a recipe with its text, a log entry of it), and ZXF
exchange files with regular and odd lines. Run it from anywhere; it writes beside itself.
"""
import io
import os
import struct
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    os.makedirs(os.path.join(HERE, target), exist_ok=True)
    with open(os.path.join(HERE, target, name), "wb") as f:
        f.write(data)


def dbf(fields, records, memo=False):
    """fields: (name, type, length, decimals); records: lists of already formatted texts."""
    header_length = 32 * len(fields) + 33
    record_length = 1 + sum(f[2] for f in fields)
    out = bytearray()
    out += struct.pack("<BBBBIHH20x", 0x83 if memo else 0x03, 95, 7, 14, len(records),
                       header_length, record_length)
    for name, kind, length, dec in fields:
        out += name.encode().ljust(11, b"\0") + kind.encode() + b"\0" * 4
        out += bytes([length, dec]) + b"\0" * 14
    out += b"\r"
    for deleted, values in records:
        out += b"*" if deleted else b" "
        for (name, kind, length, dec), v in zip(fields, values):
            out += v.encode("latin-1").ljust(length)[:length] if kind in "CDL" else \
                v.encode().rjust(length)[:length]
    out += b"\x1a"
    return bytes(out)


def dbt(memos):
    """memos: list of byte bodies (line ends included). Returns the file and the blocks."""
    out = bytearray(512)
    blocks = []
    for body in memos:
        if len(out) % 512:
            out += b"\0" * (512 - len(out) % 512)
        blocks.append(len(out) // 512)
        out += body + b"\x1a"
    struct.pack_into("<I", out, 0, (len(out) + 511) // 512)
    struct.pack_into("<I", out, 32, 1)
    return bytes(out), blocks


def dbf_seeds():
    fields = [("NAM_RCP", "C", 10, 0), ("QTY_OG", "N", 5, 3), ("NUM", "N", 4, 0),
              ("DTE_ST", "D", 8, 0), ("SWT", "L", 1, 0)]
    recs = [(False, ["Pale Ale", "1.050", "1", "19940314", "T"]),
            (True, ["Stout", "1.060", "2", "        ", "F"]),
            (False, ["Bock", "*****", "  ", "19951231", "y"])]
    put("dbf", "three_records.dbf", dbf(fields, recs))
    put("dbf", "empty.dbf", dbf(fields, []))
    memo_fields = [("NAM", "C", 6, 0), ("TXT", "M", 10, 0)]
    put("dbf", "memo.dbf", dbf(memo_fields, [(False, ["a", "1"]), (False, ["b", "0"])], True))
    # dBase II: 521-byte header, 16-byte entries, 16-bit count.
    d2 = bytearray(521)
    struct.pack_into("<BHBBBH", d2, 0, 0x02, 2, 7, 14, 95, 1 + 8 + 3)
    d2[8:8 + 11] = b"NAME".ljust(11, b"\0")
    d2[8 + 11] = ord("C")
    d2[8 + 12] = 8
    d2[24:24 + 11] = b"QTY".ljust(11, b"\0")
    d2[24 + 11] = ord("N")
    d2[24 + 12] = 3
    d2[40] = 0x0D
    d2 += b" Cascade 12" + b" Hallertau 3" + b"\x1a"
    put("dbf", "dbase2.dbf", bytes(d2))


def dbt_seeds():
    # Two leading bytes choose the blocks the harness's records point at.
    data, blocks = dbt([b"First line\r\nSecond line\r\n",
                        b"x" * 600 + b"\r\n",
                        b"soft wrapped part\x8d\nrest of it\r\n"])
    put("dbt", "three_memos.dbt", bytes([blocks[0], blocks[1]]) + data)
    empty = bytearray(513)
    empty[0] = 1
    empty[512] = 0x1A
    put("dbt", "empty.dbt", bytes([1, 1]) + bytes(empty))


def ind_seed():
    keys = []
    for r in range(1, 13):
        k = (r * 7) % 10
        keys.append(((f"K{k:02d}" + " ").encode(), r))
    pairs = sorted(keys, key=lambda p: p[0])
    K = 4
    R = K + 21
    nodes = {}
    counter = [1]

    def build(lo, hi, node, parent):
        if hi < lo:
            return
        m = (lo + hi) // 2
        while m > lo and pairs[m - 1][0] == pairs[m][0]:
            m -= 1
        left = right = 0
        if lo <= m - 1:
            counter[0] += 1
            left = counter[0]
        if m + 1 <= hi:
            counter[0] += 1
            right = counter[0]
        nodes[node] = struct.pack("<IIIIIB", pairs[m][1], node, right, left, parent, K) + pairs[m][0]
        build(lo, m - 1, left, node)
        build(m + 1, hi, right, node)

    build(0, len(pairs) - 1, 1, 0)
    header = struct.pack("<HIIBHII", 0x5431, pairs[0][1], pairs[-1][1], K, 0, 12, 0) + b"\0" * K
    out = header + b"".join(nodes[n] for n in sorted(nodes))
    assert len(out) == R * (len(nodes) + 1)
    put("ind", "twelve_keys.ind", out)


def sdf_seeds():
    rows = [("Pale malt", "1.037", "  2.0", "T", "19940314", "  12"),
            ("Crystal 60", "1.034", " 60.0", "T", "        ", "   0"),
            ("Corn sugar", "1.042", "  0.0", "F", "19951231", "-  1")]
    lines = [(n.ljust(25) + og + lov + sw + d + u) for n, og, lov, sw, d, u in rows]
    # The first byte chooses whether an index is open.
    put("sdf", "crlf.sdf", b"\x00" + "".join(l + "\r\n" for l in lines).encode())
    put("sdf", "lfcr_ctrlz_indexed.sdf", b"\x01" + "".join(l + "\n\r" for l in lines).encode()
        + b"\x1a")


def settings_seeds():
    text = ("S0\r\nTH\r\nEWRITE.EXE\r\nB  5g\r\nCAmerican Ale\r\nCBock\r\nMAll grain\r\n"
            "MExtract\r\nHCascade\r\n")
    put("settings", "all_codes.dat", text.encode())
    put("settings", "lf_only.dat", b"S1\nTL\nE/usr/bin/editor  \nB999l\nCStout\x00\n\x1aCAfter\n")


def zxf_seeds():
    two = ("DPale Ale,Ale,5.0,4,Extract,1.050,1.012,T,gallons,75\r\nMPale Ale\r\nM//MALT\r\n"
           "M6 lb light extract\r\nM//HOPS\r\nM1 oz Cascade\r\nM//NOTES\r\nM\r\n"
           "DStout,Stout,5.0,6,Extract,1.060,1.018,F,liters,70\r\n")
    put("zxf", "two_recipes.zxf", two.encode())
    # LF only, an empty first line, short and long recipe lines, a line of no kind, a duplicate
    # name, a text line of 255 characters, code page 437 letters and a final Ctrl-Z.
    odd = (b"\nMstray\nDM\x84rzen,,x,,\nM" + b"y" * 255 + b"\nXnote\nDOnly name\n"
           b"DM\x84rzen\nDLong,A,1,2,B,3,4,T,imp gal,5,6,7\nMlast\x1a")
    put("zxf", "odd_lines.zxf", odd)


def preferences_seeds():
    put("preferences", "defaults.ini",
        b"# DiduV preferences: one setting a line, key=value.\n"
        b"# backups.keep: how many automatic backups the backups folder keeps (1 to 1000).\n"
        b"backups.keep=10\n")
    put("preferences", "odd.ini", b"  backups.keep = 3 \r\ncolour.scale=EBC\nno setting\n=x\nbackups.keep=4")


def backup_seed():
    # The six tables as DiduV makes them, each with its first record; no indexes (a restore builds
    # them at the next start).
    n = lambda name, width, dec=0: (name, "N", width, dec)
    c = lambda name, width: (name, "C", width, 0)
    d = lambda name: (name, "D", 8, 0)
    m = lambda name: (name, "M", 10, 0)
    tables = {
        "ZYMSRCP": ([n("ID_RCP", 5), c("CDE_TYPE", 1), c("NAM_RCP", 50), c("CAT_RCP", 25),
                     n("QTY_RCP", 4, 1), c("UOM_RCP", 7), n("TME_AGE_WK", 2), c("TXT_METHOD", 15),
                     n("AVG_SG", 5, 3), n("AVG_FG", 5, 3), n("QTY_EFF", 3), m("TXT_RCP")],
                    [["0", "", "", "", "0.0", "", "0", "", "0.000", "0.000", "0", "0"],
                     ["1", "T", "Pale Ale", "", "5.0", "gallons", "2", "", "1.050", "1.010", "0",
                      "1"]]),
        "ZYMSLOG": ([n("ID_LOG", 5), n("ID_RCP", 5), d("DTE_ST"), n("ST_GRAV", 5, 3),
                     d("DTE_END"), n("END_GRAV", 5, 3), n("QTY_HOP_IB", 5, 1), m("TXT_LOG")],
                    [["0", "0", "", "0.000", "", "0.000", "0.0", "0"],
                     ["1", "1", "19940314", "1.050", "", "0.000", "30.0", "0"]]),
        "ZYMSHOP": ([n("ID_LOG", 5), c("NAM_HOP", 15), n("QTY_AAU", 4, 1), n("QTY_OZ", 6, 2),
                     c("UOM_HOP", 2), n("TME_BOIL", 2)],
                    [["0", "", "0.0", "0.00", "", "0"], ["1", "Cascade", "5.5", "1.00", "oz", "60"]]),
        "ZYMSTST": ([n("ID_LOG", 5), n("NUM_TASTE", 2), c("NAM_JUDGE", 25), d("DTE_TASTE"),
                     n("CDE_CLAR", 1), n("CDE_HEAD", 1), n("CDE_AROMA", 1), n("CDE_BAL", 2),
                     n("CDE_AFTER", 1), n("CDE_BUBBLE", 1), n("CDE_BODY", 1), n("CDE_DRINK", 2),
                     m("TXT_NOTES")],
                    [["0", "0", "", "", "0", "0", "0", "0", "0", "0", "0", "0", "0"]]),
        "ZYMSMALT": ([c("NAM_MALT", 25), n("QTY_OG", 5, 3), n("QTY_LOV", 5, 1), ("SWT_MASH", "L", 1, 0)],
                     [[" ", "0.000", "0.0", "F"]]),
        "ZYMSAHA": ([c("NAM_STYLE", 25), n("MIN_GRAV", 5, 3), n("MAX_GRAV", 5, 3),
                     n("MIN_ALC", 4, 1), n("MAX_ALC", 4, 1), n("MIN_IBU", 3), n("MAX_IBU", 3),
                     n("MIN_SRM", 5, 1), n("MAX_SRM", 5, 1)],
                    [[" ", "0.000", "0.000", "0.0", "0.0", "0", "0", "0.0", "0.0"]]),
    }
    zipped = io.BytesIO()
    with zipfile.ZipFile(zipped, "w", zipfile.ZIP_DEFLATED) as z:
        for name, (fields, records) in tables.items():
            memo = any(f[1] == "M" for f in fields)
            z.writestr(name + ".DBF", dbf(fields, [(False, r) for r in records], memo))
            if memo:
                body = [b"Pale malt 8 lb\r\nCascade 1 oz\r\n"] if name == "ZYMSRCP" else []
                z.writestr(name + ".DBT", dbt(body)[0] if body else bytes([1]) + bytes(511) + b"\x1a")
    put("backup", "six_tables.zip", zipped.getvalue())


dbf_seeds()
dbt_seeds()
ind_seed()
sdf_seeds()
settings_seeds()
preferences_seeds()
backup_seed()
zxf_seeds()
