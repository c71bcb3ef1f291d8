#!/usr/bin/python3
"""Prints the memos of a dBase III table as python3-dbfread (Debian's package) reads them.

Usage: read_memos.py TABLE.DBF MEMOFIELD KEYFIELD
One line per record, deleted ones included: the key field, a TAB, then the memo's bytes in hex
("-" when the record has no memo). memo_interop_test.cpp compares that with what was written.
"""
import sys

import dbfread


def main():
    path, memo_field, key_field = sys.argv[1:4]
    table = dbfread.DBF(path, encoding='latin-1', load=True, ignore_missing_memofile=False)
    for record in list(table.records) + list(table.deleted):
        memo = record[memo_field]
        shown = '-' if memo is None else memo.encode('latin-1').hex()
        print('%s\t%s' % (record[key_field], shown))


if __name__ == '__main__':
    main()
