#!/usr/bin/env python3
"""Writes the sample raw-data files (corpus_raw/) and the image fuzzer seeds (corpus_image/).

Each image holds a few tours written the way the devices lay out their 16-byte records; the
TAV4 image has one tour that wraps around the end of its record ring."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def bcd(v, digits):
    out = 0
    for i in range(digits):
        out |= (v % 10) << (4 * i)
        v //= 10
    return out


def sample(dist, alti, puls=0):
    return (dist & 0x3F) | (alti & 0x3F) << 6 | (puls & 0x0F) << 12


class Image:
    def __init__(self, kind, variant):
        self.kind, self.variant = kind, variant
        size = 65536 if kind == 3 else 65680 if (kind, variant) == (1, 3) else 32768
        self.b = bytearray(size)
        if kind == 3:
            self.word(448, 0x4F42)
            self.word(9, 1024)
            self.first, self.end = 512, 32768
        else:
            self.word(128, 0xB723 if kind == 2 else [0xB735, 0x1234, 0xB734, 0xC831][variant])
            self.first = 160 if variant == 3 else 144 if variant == 1 else 152
            self.end = 32768 if variant == 3 else 16384
        self.pos = self.first

    def word(self, n, v):
        struct.pack_into("<H", self.b, 2 * n, v & 0xFFFF)

    def date(self, y, m, d):
        if self.kind == 3:
            return
        at = 130 if (self.kind, self.variant) == (1, 3) else 142
        for n, v in ((0, bcd(y, 4)), (1, bcd(m, 2)), (2, bcd(d, 2))):
            self.word(n, v)
        self.word(at, bcd(y, 4))
        self.word(at + (-1 if at == 130 else 1), bcd(m, 2) << 8 | bcd(d, 2))

    def record(self, rec):
        self.b[2 * self.pos:2 * self.pos + 16] = rec
        self.pos += 8
        if self.pos + 8 > self.end:
            self.pos = self.first

    def tour(self, month, day, hour, minute, n, seconds, mode=0x23, alti=350, puls=90):
        f = (lambda v: v) if self.kind == 3 else (lambda v: bcd(v, 2))
        self.record(bytes([0x0A, mode, 0, 0, f(minute), f(hour), f(day), f(month)]) + bytes(4)
                    + struct.pack("<hH", alti, puls))
        for i in range(n):
            words = [sample(8 + i % 5, (i % 7) - 3, (i % 3) - 1) for _ in range(6)]
            self.record(bytes([0x0B, 18 + i % 4, 70 + i % 9, 5 if i == 2 else 0])
                        + struct.pack("<6H", *words))
        at = 2 if self.kind == 3 or (self.kind, self.variant) == (1, 1) else 3
        head = bytearray([0x0C, 21, 0, 0])
        head[at] = seconds
        self.record(bytes(head) + struct.pack("<6H", *[sample(7, 1)] * 6))
        self.record(bytes([0x0D, 0, 0, 0]) + struct.pack("<HH", 1, 0x0234) + bytes(8))

    def checksum(self):
        return sum(struct.unpack_from("<%dH" % (len(self.b) // 2), self.b)) & 0xFFFF

    def raw(self):
        if self.kind == 3:
            return b"AFRO\x03\x0d" + bytes(self.b) + struct.pack("<H", self.checksum())
        if (self.kind, self.variant) == (1, 3):
            return b"AFRO\x02\x0d" + bytes(self.b) + b"%04X\r" % self.checksum()
        lines = b"".join(b"%04x\r" % w for w in struct.unpack("<16384H", self.b))
        return b"AFRO\r" + lines + b"%04x\r" % self.checksum()


def write(path, data):
    with open(os.path.join(HERE, path), "wb") as f:
        f.write(data)


tav4 = Image(1, 0)
tav4.date(2008, 1, 5)
struct.pack_into("<HH", tav4.b, 278, 0, 4321)  # lifetime km
struct.pack_into("<HH", tav4.b, 288, 23456, 23000)  # climb, descent
tav4.b[294:298] = bytes([0x01, 0x87, 0x15, 0x42])
tav4.pos = tav4.first + ((tav4.end - tav4.first) // 8 - 3) * 8
tav4.tour(11, 2, 10, 0, 6, 30)  # wraps around the end of the ring
tav4.tour(12, 20, 9, 30, 20, 45)
tav4.tour(1, 3, 14, 5, 40, 20, mode=0x10)
tav4.tour(2, 29, 8, 0, 1, 100)  # 29 February 2007: moved to 1 March, the device date is wrong
tav4.tour(1, 4, 7, 0, 0, 119)  # under two minutes: not listed
write("corpus_raw/tav4.dat", tav4.raw())

tav5 = Image(3, 0)
struct.pack_into("<iiii", tav5.b, 900, 7265, 123456, 3456, 3400)  # Bike1
struct.pack_into("<iiii", tav5.b, 920, -5, 9870, 120, 110)  # Bike2
tav5.b[28:30] = bytes([105, 162])
tav5.tour(4, 12, 17, 45, 30, 7, mode=0x01)
tav5.tour(5, 1, 6, 15, 12, 15, mode=0x23)
write("corpus_raw/tav5.dat", tav5.raw())

pro = Image(1, 3)
pro.date(2007, 9, 30)
pro.tour(9, 29, 18, 0, 25, 13, mode=0x32)
write("corpus_raw/tav4pro.dat", pro.raw())

# Image fuzzer seeds: a selector byte (0: 32768-byte image, 1: TAV5, 2: TAV4Pro), then the start
# of the image with its header and first tours.
for name, img, sel, length in (("tav4", tav4, 0, 2 * tav4.first + 16 * 70),
                               ("tav5", tav5, 1, 2 * tav5.first + 16 * 50),
                               ("tav4pro", pro, 2, 2 * pro.first + 16 * 30)):
    write("corpus_image/%s.bin" % name, bytes([sel]) + bytes(img.b[:length]))
