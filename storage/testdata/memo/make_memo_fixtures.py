#!/usr/bin/python3
"""Writes the memo fixtures of storage/ with python3-dbf (Debian's python3-dbf package).

PYNOTES.dbf / PYNOTES.dbt: a dBase III table with a memo field written by another program, read
back by memo_interop_test.cpp and appended from by bulk_append_test.cpp. The file names keep the
letter case python3-dbf gives them, so the tests also find a DBT whose extension is lower-case.

Run from anywhere:  /usr/bin/python3 storage/testdata/memo/make_memo_fixtures.py
"""
import os

import dbf

HERE = os.path.dirname(os.path.abspath(__file__))

RECORDS = [
    (1, 'short', 'Pale ale\r\n5 lb pale malt\r\n'),
    # Spans four blocks.
    (2, 'long', ''.join('line %03d of a memo that spans blocks\r\n' % i for i in range(40))),
    (3, 'empty', ''),
    (4, 'noend', 'no line end'),
    # cp437 writes the letter i-grave as 0x8D, the byte of a soft return; followed by LF it is one.
    (5, 'softret', 'Cos\u00ec\r\nwrapped \u00ec\nrest\r\n'),
    (6, 'wide', 'w' * 300 + '\r\n'),
]


def main():
    base = os.path.join(HERE, 'PYNOTES')
    for ext in ('.dbf', '.dbt'):
        if os.path.exists(base + ext):
            os.remove(base + ext)
    table = dbf.Table(base, 'ID N(5,0); NAME C(20); TXT M', dbf_type='db3', codepage='cp437')
    table.open(mode=dbf.READ_WRITE)
    for record in RECORDS:
        table.append(record)
    table.close()


if __name__ == '__main__':
    main()
