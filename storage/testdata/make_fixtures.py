#!/usr/bin/python3
"""Makes the table fixtures of the storage tests.

Tables written by another program (python3-dbf, Debian package python3-dbf) that the engine must
read, and a table of the older dBase II layout built byte by byte from the published format:

  HOPLIST.DBF   dBase III, by python3-dbf: C, N with and without decimals, D, L; a deleted record,
                empty values, numbers left-aligned as that program writes them
  GRAVITY.DBF   dBase III as Clipper writes it, by python3-dbf: a field of type F
  OLDHOPS.DBF   dBase II: C, N with decimals, L; the second record deleted

Run it from anywhere with /usr/bin/python3 (the Debian interpreter that has the dbf module);
the files land beside this script. Regenerating changes only the date bytes of the headers.
"""
import datetime
import os
import struct

import dbf

HERE = os.path.dirname(os.path.abspath(__file__))


def path(name):
    return os.path.join(HERE, name)


def remove(name):
    if os.path.exists(path(name)):
        os.remove(path(name))


def make_hoplist():
    remove('HOPLIST.DBF')
    t = dbf.Table(path('HOPLIST.DBF'),
                  'NAM_HOP C(12); QTY_AAU N(5,1); QTY_N N(4,0); DTE_X D; SWT_X L',
                  dbf_type='db3', codepage='cp437')
    t.open(mode=dbf.READ_WRITE)
    t.append(('Cascade', 5.5, 12, datetime.date(1996, 2, 29), True))
    t.append(('Hallertau', -1.2, -999, None, False))
    t.append(('', None, None, None, None))
    t.append(('Saaz', 3.0, 9999, datetime.date(2003, 12, 31), False))
    dbf.delete(t[1])
    t.close()


def make_gravity():
    remove('GRAVITY.DBF')
    t = dbf.Table(path('GRAVITY.DBF'), 'NAM C(12); QTY F(8,2)', dbf_type='clp',
                  codepage='cp437')
    t.open(mode=dbf.READ_WRITE)
    t.append(('Pale', 1.25))
    t.append(('Crystal', -0.5))
    t.close()


def make_oldhops():
    # dBase II: version, 16-bit count, date MM DD YY, record length, 32 field entries of 16
    # bytes (name 0-10, type 11, length 12, data address 13-14, decimals 15), 0x0D after the
    # last one used, the header 521 bytes in all.
    fields = [(b'NAME', b'C', 10, 0), (b'AAU', b'N', 5, 1), (b'OK', b'L', 1, 0)]
    records = [b' Cascade     5.5T', b'*Saaz        3.0F']
    record_length = 1 + sum(f[2] for f in fields)
    header = struct.pack('<BHBBBH', 0x02, len(records), 12, 31, 85, record_length)
    address = 1
    for name, kind, length, decimals in fields:
        header += name.ljust(11, b'\0') + kind + struct.pack('<BHB', length, address, decimals)
        address += length
    header += b'\x0d'
    header = header.ljust(521, b'\0')
    assert all(len(r) == record_length for r in records)
    with open(path('OLDHOPS.DBF'), 'wb') as f:
        f.write(header + b''.join(records) + b'\x1a')


if __name__ == '__main__':
    make_hoplist()
    make_gravity()
    make_oldhops()
