#!/usr/bin/python3
"""Prints a DBF table as python3-dbfread (Debian package python3-dbfread) reads it, as one line of
JSON: the field descriptors, the live records and the deleted ones, each in file order. Dates are
ISO texts, empty values null, texts decoded from code page 437. Used by the interoperability
tests: `dump_dbf.py TABLE.DBF`."""
import datetime
import json
import sys

from dbfread import DBF


def plain(value):
    if isinstance(value, (datetime.date, datetime.datetime)):
        return value.isoformat()
    return value


def rows(records):
    return [{k: plain(v) for k, v in r.items()} for r in records]


def main(path):
    table = DBF(path, encoding='cp437', ignore_missing_memofile=True)
    out = {
        'fields': [[f.name, f.type, f.length, f.decimal_count] for f in table.fields],
        'live': rows(table),
        'deleted': rows(table.deleted),
    }
    print(json.dumps(out, sort_keys=True, separators=(',', ':')))


if __name__ == '__main__':
    main(sys.argv[1])
