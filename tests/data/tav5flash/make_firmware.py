#!/usr/bin/env python3
"""Writes the small TAV5 firmware files the flasher tests use.

two_sections.TiHex: a data processor section (@FC10 up to 0xFDFF and the vectors at @FFE0) and a
main processor section (@FE00 up to 0xFFDF), 16 bytes a line, LF line ends.
two_sections.TiHez: the same text with CR LF line ends, gzip-compressed.
"""
import gzip
import pathlib

def data_lines(address, count, seed):
    out = []
    data = [(seed + i * 7 + (i >> 4)) & 0xFF for i in range(count)]
    for i in range(0, count, 16):
        out.append(" ".join(f"{b:02X}" for b in data[i:i + 16]))
    return out

def section(title, blocks):
    lines = [title]
    for address, count, seed in blocks:
        lines.append(f"@{address:04X}")
        lines += data_lines(address, count, seed)
    lines.append("q")
    return lines

lines = section("[DP TAV5 Data Processor V1.02]", [(0xFC10, 0x1F0, 0x11), (0xFFE0, 0x20, 0x40)])
lines += section("[MP TAV5 Main Processor V2.10]", [(0xFE00, 0x1E0, 0x23)])
here = pathlib.Path(__file__).parent
(here / "two_sections.TiHex").write_bytes(("\n".join(lines) + "\n").encode())
(here / "two_sections.TiHez").write_bytes(
    gzip.compress(("\r\n".join(lines) + "\r\n").encode(), mtime=0))
