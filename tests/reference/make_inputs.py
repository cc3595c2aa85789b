#!/usr/bin/env python3
"""Writes the reference inputs tour_v1.tur, tour_v1_damaged_time.tur and vx_text.txt byte by byte
from the values below.

The files are laid out by hand after the tour file and VX text file layouts, independently of the
program's own writer, so that the reference tests compare the program against the format.
"""
import struct

def v1_tour(damaged_time=None):
    lines = [
        "Velodat - Tour", "1", "1", "3",
        "Feierabendrunde \u00fcber die H\u00f6hen", " ", "Gr\u00fcnwald",
        "05.03.2008", "14:07",
        "2", "Wind aus S\u00fcd-West", "",
    ]
    # A1-A10: totals and means, skipped by readers.
    lines += ["300", "60", "60", "512", "12", "3.5", "2.25", "18", "11", "130"]
    lines += ["0", "2", "0", "Reserve", "412"]  # A11 mark choice, A12 mode, A13 flags, A14, A15
    lines += ["Reserve"] * 5
    lines += ["M\u00fcller", "J\u00fcrgen", "01/02/1970", "RV Sonnenberg", "80", "160.7", "105",
              "Crossrad", "11", "1234", "98765", "4321", "4300"]
    lines += ["Reserve"] * 10
    # Time, dist (10 m), alti, puls, cadence (255 = none), temp; 20 s apart.
    records = [
        (0, 0, 500, 120, 255, 15),
        (20, 12, 504, 125, 255, 15),
        (40, 25, 508, 131, 80, 14),
        (60, 37, 510, 138, 255, 99),
        (80, 50, 507, 142, 255, 99),
        (100, 62, 502, 140, 90, 11),
        (120, 75, 498, 255, 88, 10),
    ]
    if damaged_time is not None:
        # A damaged record: a time no device records, near the smallest 32-bit number.
        records[2] = (damaged_time,) + records[2][1:]
    out = "\n".join(lines).encode("cp1252") + b"\n" + str(len(records)).encode() + b"\n"
    for t, d, a, p, c, tmp in records:
        out += struct.pack("<iihBBb3x", t, d, a, p, c, tmp)
    out += b"\n2\n"
    out += b"50\n" + "Br\u00fccke;05.03.2008;14:07:50".encode("cp1252") + b"\n"
    out += b"110\n" + "Ziel; fast;05.03.2008;14:09:00".encode("cp1252") + b"\n"
    return out

def vx_text():
    header = "\t".join(["4", "191", "14.06.2008", "23:59:30", "0", "15.06.2008", "00:01:30",
                        "123456", "00:02:00", "3"])
    data = [
        (0, 86370, 0, 0, 98, 191, 0, 0, 12),
        (20, 86390, 8, 1440, 101, 192, 0, 78, 12),
        (40, 86410, 16, 1512, 110, 194, 1, 82, -1),
        (60, 86430, 25, 1620, 118, 197, 0, 85, -2),
        (80, 86450, 33, 1440, 121, 197, 1, 80, -2),
        (100, 86470, 41, 1440, 125, 195, 0, 0, -3),
        (120, 86490, 50, 1620, 122, 193, 0, 76, -3),
    ]
    rows = ["VXFile", "4", header, "50", str(len(data) - 1)]
    rows += ["\t".join(str(v) for v in r) for r in data]
    return ("\r\n".join(rows) + "\r\n").encode("ascii")

if __name__ == "__main__":
    with open("tour_v1.tur", "wb") as f:
        f.write(v1_tour())
    with open("tour_v1_damaged_time.tur", "wb") as f:
        f.write(v1_tour(damaged_time=-2147483000))
    with open("vx_text.txt", "wb") as f:
        f.write(vx_text())
