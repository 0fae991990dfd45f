#!/usr/bin/env python3
"""Writes the sources of the costliest skin we know how to make within the limits, for
measuring how long loading it takes and how much memory (docs/fuzzing.md):

    fuzz/make_worst_skin.py FOLDER && vkskin pack FOLDER worst.style

64 PNG images of 16384 x 1024 transparent pixels (the largest an image may be, 64 KiB
each once compressed), a definition of 5 MB in UTF-16 (past the 4 MiB that is read)
naming them again and again. Loading it decodes images until the image budget is spent.
"""
import os
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def main(folder):
    os.makedirs(os.path.join(folder, 'images'), exist_ok=True)
    width, height = 16384, 1024
    rows = (b'\x00' + b'\x00' * (width * 4)) * height
    png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
           chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))
    for i in range(64):
        with open(os.path.join(folder, 'images', 'big%d.png' % i), 'wb') as f:
            f.write(png)
    with open(os.path.join(folder, 'themes.ini'), 'w') as f:
        f.write('[File.Normal]\n')
    section = ('[Window.Caption]\nImageFile = images\\big%d.png\nSizingMargins = 1, 2, 3, 4\n'
               'TextColor = 1 2 3\nCaptionFont = Tahoma, 9, Bold\n')
    with open(os.path.join(folder, 'normal.ini'), 'w') as f:
        f.write('[Globals]\nImageFile = images\\big0.png\n')
        written, i = 0, 0
        while written < 2500000:
            text = section % (i % 64)
            f.write(text)
            written += len(text)
            i += 1


if __name__ == '__main__':
    main(sys.argv[1])
