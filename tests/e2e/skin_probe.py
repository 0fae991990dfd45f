#!/usr/bin/env python3
"""Pixel probes for the end-to-end tests of the skinned look, on PNG screenshots and
skin images read through ImageMagick (convert ... ppm:- / pam:-).

  skin_probe.py pixel IMAGE X Y                 colour at (X, Y) as "r g b"
  skin_probe.py frame IMAGE COUNT INDEX         colour at the centre of frame INDEX (from 0)
                                                of COUNT frames stacked top to bottom
  skin_probe.py colours IMAGE                   every colour of an image, "r g b" per line
  skin_probe.py client SHOT                     the client area of the main dialog in a
                                                screenshot of the window: "left top right bottom"
  skin_probe.py caption SHOT                    the icon and the close button's glyph in the
                                                caption of a screenshot of the window:
                                                "iconW iconH glyphLeft glyphTop glyphW glyphH"
  skin_probe.py extent IMAGE X Y [TOL]          width and height of the run of the colour at
                                                (X, Y) along its row and its column: "w h"
  skin_probe.py near R G B  R2 G2 B2 [TOL]      exit 0 when the colours differ by at most TOL
  skin_probe.py among R G B FILE [TOL]          exit 0 when the colour is within TOL of one in FILE
  skin_probe.py count IMAGE R G B [TOL]         how many pixels are within TOL of the colour
  skin_probe.py changed A B X Y W H             where two pictures of one size differ inside the
                                                rectangle: "left top right bottom" relative to
                                                it, or "none"
"""
import subprocess
import sys


def read(path):
    """Pixels as rows of (r, g, b), alpha composited on black as the screen never shows it."""
    data = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "ppm:-"],
                          check=True, capture_output=True).stdout
    # P6 header: magic, width, height, maxval, each followed by white space.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    rows = []
    for y in range(height):
        row = data[pos + y * width * 3: pos + (y + 1) * width * 3]
        rows.append([tuple(row[x * 3: x * 3 + 3]) for x in range(width)])
    return rows


def near(a, b, tol):
    return all(abs(int(p) - int(q)) <= tol for p, q in zip(a, b))


def client(rows):
    """The main dialog's client area: the rows and columns inside the frame, found from the
    colour of the dialog face below the caption (the face is the most common colour of
    the window's lower half)."""
    height, width = len(rows), len(rows[0])
    counts = {}
    for y in range(height // 2, height):
        for x in range(width):
            counts[rows[y][x]] = counts.get(rows[y][x], 0) + 1
    face = max(counts, key=counts.get)
    # Top: where the face begins below the caption, along a column clear of the caption's
    # text (a frame may be drawn in the face colour too, so the last change counts).
    column = width // 6
    top = max(y for y in range(1, height // 3) if rows[y][column] == face and rows[y - 1][column] != face)
    # The sides and the bottom: as thick as the frame beside the client area.
    middle = rows[(top + height) // 2]
    side = next(x for x in range(width) if middle[x] == face)
    return side, top, width - side, height - side


def caption_parts(rows):
    """The icon at the caption's left and the close glyph at its right: the first group of
    columns that differ from the caption's own colour, seen from each end of the bar.
    The caption's colour changes down the bar (a gradient), so each row is compared with
    its own colour just inside the frame."""
    side, top, right, _ = client(rows)
    background = [rows[y][side + 1] for y in range(top)]

    def marked(x):
        return [y for y in range(top) if not near(rows[y][x], background[y], 24)]

    def group(xs):
        columns, ys = [], []
        for x in xs:
            hit = marked(x)
            if hit:
                columns.append(x)
                ys += hit
            elif columns:
                break
        return min(columns), max(columns) + 1, min(ys), max(ys) + 1

    il, ir, it, ib = group(range(side + 1, right // 2))
    gl, gr, gt, gb = group(range(right - 2, right // 2, -1))
    return ir - il, ib - it, gl, gt, gr - gl, gb - gt


def extent(rows, x, y, tol):
    """The run of pixels near the colour at (x, y) through that point, across and down."""
    colour = rows[y][x]

    def run(dx, dy):
        n, cx, cy = 0, x + dx, y + dy
        while 0 <= cx < len(rows[0]) and 0 <= cy < len(rows) and near(rows[cy][cx], colour, tol):
            n, cx, cy = n + 1, cx + dx, cy + dy
        return n

    return 1 + run(-1, 0) + run(1, 0), 1 + run(0, -1) + run(0, 1)


def main(argv):
    cmd = argv[1]
    if cmd == "pixel":
        rows = read(argv[2])
        print(*rows[int(argv[4])][int(argv[3])])
    elif cmd == "frame":
        rows = read(argv[2])
        count, index = int(argv[3]), int(argv[4])
        h = len(rows) // count
        print(*rows[index * h + h // 2][len(rows[0]) // 2])
    elif cmd == "colours":
        seen = set()
        for row in read(argv[2]):
            seen.update(row)
        for c in sorted(seen):
            print(*c)
    elif cmd == "client":
        print(*client(read(argv[2])))
    elif cmd == "caption":
        print(*caption_parts(read(argv[2])))
    elif cmd == "extent":
        print(*extent(read(argv[2]), int(argv[3]), int(argv[4]), int(argv[5]) if len(argv) > 5 else 6))
    elif cmd == "near":
        a, b = argv[2:5], argv[5:8]
        tol = int(argv[8]) if len(argv) > 8 else 3
        return 0 if near(a, b, tol) else 1
    elif cmd == "among":
        a = argv[2:5]
        tol = int(argv[6]) if len(argv) > 6 else 3
        with open(argv[5]) as f:
            return 0 if any(near(a, line.split(), tol) for line in f if line.strip()) else 1
    elif cmd == "count":
        c = argv[3:6]
        tol = int(argv[6]) if len(argv) > 6 else 3
        print(sum(1 for row in read(argv[2]) for p in row if near(p, c, tol)))
    elif cmd == "changed":
        a, b = read(argv[2]), read(argv[3])
        x0, y0, w, h = (int(v) for v in argv[4:8])
        points = [(x, y) for y in range(h) for x in range(w) if a[y0 + y][x0 + x] != b[y0 + y][x0 + x]]
        if not points:
            print("none")
        else:
            xs, ys = [p[0] for p in points], [p[1] for p in points]
            print(min(xs), min(ys), max(xs) + 1, max(ys) + 1)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
