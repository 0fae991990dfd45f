#!/usr/bin/env python3
"""Draws the images of the house skin (skins/house/images/*.png).

Pure standard library: shapes are rasterised with 4 x 4 supersampling for smooth edges
and written as 8-bit RGBA PNG files with our own small encoder (zlib for the data).
Every image is drawn for 96, 144 and 192 DPI (NAME.png, NAME_144.png, NAME_192.png): the
skin picks the one for the window's DPI, so that edges stay sharp at 150 and 200 %.
Sizes are given at 96 DPI and scaled with px(), which rounds as the engine scales the
skin's margins. The PNGs are committed; the build only packs them. Run again after
changing a colour:

    python3 scripts/make_house_skin.py [OUT_DIR]
"""

import os
import struct
import sys
import zlib

# ---- Palette --------------------------------------------------------------------------

ACCENT = (74, 144, 226)
ACCENT_DARK = (52, 112, 186)
ACCENT_PALE = (200, 222, 247)

# Window frame: a dark slate, lighter when the window is inactive.
ACTIVE = {
    "outline": (24, 29, 36),
    "top": (56, 66, 80),      # caption gradient, first row under the outline
    "body": (40, 48, 60),     # caption gradient's last row and the frame body
    "line": ACCENT,           # the thin line under the caption
}
INACTIVE = {
    "outline": (62, 70, 82),
    "top": (116, 124, 136),
    "body": (102, 110, 122),
    "line": (136, 144, 156),
}

GLYPH_NORMAL = (222, 228, 236)
GLYPH_HOT = (255, 255, 255)
GLYPH_PUSHED = (236, 240, 244)
GLYPH_DISABLED = (112, 120, 132)

SS = 4  # subsamples per pixel side

# The DPIs the images are drawn for, and the file name suffix of each.
DPIS = {96: "", 144: "_144", 192: "_192"}
# The caption buttons' plates carry a glyph, which keeps them on their one image: the
# engine stretches it by its sizing margins at every DPI.
ONE_DPI_ONLY = {"caption_button", "close_button"}
scale = 1.0  # DPI / 96 of the images being drawn


def px(n):
    """A length of n pixels at 96 DPI, at the DPI being drawn, rounded half up."""
    return int(n * scale + 0.5)


# ---- Canvas ---------------------------------------------------------------------------

class Canvas:
    """Straight-alpha RGBA pixels, composited in premultiplied floats."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]  # premultiplied

    def over(self, x, y, color, alpha):
        if alpha <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        p = self.px[y * self.width + x]
        k = 1.0 - alpha
        for i in range(3):
            p[i] = color[i] / 255.0 * alpha + p[i] * k
        p[3] = alpha + p[3] * k

    def fill(self, shape, color, alpha=1.0, box=None):
        """Composites `color` wherever `shape(fx, fy)` holds, weighted by coverage."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if shape(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                            hits += 1
                if hits:
                    self.over(x, y, color, alpha * hits / (SS * SS))

    def rect(self, x0, y0, x1, y1, color, alpha=1.0):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.over(x, y, color, alpha)

    def paste(self, other, dx, dy):
        for y in range(other.height):
            for x in range(other.width):
                self.px[(y + dy) * self.width + x + dx] = list(other.px[y * other.width + x])

    def rgba_rows(self):
        rows = []
        for y in range(self.height):
            row = bytearray()
            for x in range(self.width):
                r, g, b, a = self.px[y * self.width + x]
                if a <= 0:
                    row += b"\0\0\0\0"
                    continue
                row += bytes(min(255, round(c / a * 255)) for c in (r, g, b))
                row.append(min(255, round(a * 255)))
            rows.append(bytes(row))
        return rows


def rounded(x0, y0, x1, y1, radius):
    """Inside test of a rounded rectangle with corners of the given radius."""

    def inside(fx, fy):
        if not (x0 <= fx <= x1 and y0 <= fy <= y1):
            return False
        cx = min(max(fx, x0 + radius), x1 - radius)
        cy = min(max(fy, y0 + radius), y1 - radius)
        return (fx - cx) ** 2 + (fy - cy) ** 2 <= radius * radius

    return inside


def segment(ax, ay, bx, by, width):
    """Inside test of a stroke of the given width from (ax, ay) to (bx, by), round caps."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(fx, fy):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((fx - ax) * dx + (fy - ay) * dy) / length2))
        px, py = ax + t * dx - fx, ay + t * dy - fy
        return px * px + py * py <= (width / 2) ** 2

    return inside


def union(*shapes):
    return lambda fx, fy: any(s(fx, fy) for s in shapes)


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def stack(frames):
    """Frames of equal size stacked top to bottom into one image."""
    out = Canvas(frames[0].width, sum(f.height for f in frames))
    y = 0
    for f in frames:
        out.paste(f, 0, y)
        y += f.height
    return out


# ---- PNG ------------------------------------------------------------------------------

def write_png(path, canvas):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in canvas.rgba_rows())  # filter 0 on every row
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


# ---- The parts ------------------------------------------------------------------------

# The caption's top corners are rounded by this radius (96 DPI pixels); the pixels
# outside the arc are transparent, and the window takes that outline.
CAPTION_RADIUS = 4


def top_rounded(x0, y0, x1, y1, radius):
    """Inside test of a rectangle whose two top corners are rounded."""
    rounded_shape = rounded(x0, y0, x1, y1 + radius, radius)
    return lambda fx, fy: x0 <= fx <= x1 and y0 <= fy <= y1 and rounded_shape(fx, fy)


def caption_frame(c):
    """12 x 30: outline left, right and top with the top corners rounded, a soft vertical
    gradient, the line at the bottom (sizing margins 5, 5, 5, 2)."""
    w, h, line, edge = px(12), px(30), px(2), px(1)
    radius = CAPTION_RADIUS * scale
    img = Canvas(w, h)
    img.fill(top_rounded(0, 0, w, h, radius), c["outline"])
    inner = top_rounded(edge, edge, w - edge, h, radius - edge)
    for y in range(edge, h - line):
        img.fill(inner, mix(c["top"], c["body"], (y - edge) / (h - line - 2 * edge)), box=(0, y, w, y + 1))
    img.rect(edge, h - line, w - edge, h, c["line"])
    return img


def side_frame(c, outline_left):
    """4 x 8: the outline on the window's outer side, the body inside."""
    w, h, edge = px(4), px(8), px(1)
    img = Canvas(w, h)
    img.rect(0, 0, w, h, c["body"])
    x = 0 if outline_left else w - edge
    img.rect(x, 0, x + edge, h, c["outline"])
    return img


def bottom_frame(c):
    """12 x 4: the body with the outline at the bottom and both ends (margins 4, 4, 0, 0)."""
    w, h, edge = px(12), px(4), px(1)
    img = Canvas(w, h)
    img.rect(0, 0, w, h, c["body"])
    img.rect(0, h - edge, w, h, c["outline"])
    img.rect(0, 0, edge, h, c["outline"])
    img.rect(w - edge, 0, w, h, c["outline"])
    return img


def caption_button(overlay, alpha):
    """28 x 20: a rounded plate over the caption, or nothing when alpha is 0."""
    img = Canvas(px(28), px(20))
    if alpha > 0:
        img.fill(rounded(0, 0, img.width, img.height, 4 * scale), overlay, alpha)
    return img


def glyph(shape, color):
    """10 x 10, the shape drawn in units of the 96-DPI glyph."""
    img = Canvas(px(10), px(10))
    img.fill(lambda fx, fy: shape(fx / scale, fy / scale), color)
    return img


CLOSE_SHAPE = union(segment(2.0, 2.0, 8.0, 8.0, 1.35), segment(8.0, 2.0, 2.0, 8.0, 1.35))
MIN_SHAPE = segment(1.5, 5.5, 8.5, 5.5, 1.2)


def push_button(border, fill, ring=None):
    """20 x 22: a flat rounded button with a one-pixel border (margins 5, 5, 5, 5)."""
    w, h, edge = px(20), px(22), px(1)
    img = Canvas(w, h)
    img.fill(rounded(0, 0, w, h, 4 * scale), border)
    if ring:
        img.fill(rounded(edge, edge, w - edge, h - edge, 3 * scale), ring)
        img.fill(rounded(2 * edge, 2 * edge, w - 2 * edge, h - 2 * edge, 2.2 * scale), fill)
    else:
        img.fill(rounded(edge, edge, w - edge, h - edge, 3 * scale), fill)
    return img


MENU_OUTLINE = (190, 196, 204)
MENU_LINE = (224, 227, 231)
TIP_OUTLINE = ACTIVE["outline"]
TIP_FILL = ACTIVE["body"]


def popup_borders():
    """8 x 8: the popup menu's one-pixel outline, clear inside (margins 2, 2, 2, 2)."""
    w, edge = px(8), px(1)
    img = Canvas(w, w)
    for x0, y0, x1, y1 in ((0, 0, w, edge), (0, w - edge, w, w), (0, 0, edge, w), (w - edge, 0, w, w)):
        img.rect(x0, y0, x1, y1, MENU_OUTLINE)
    return img


def popup_item(fill, alpha):
    """20 x 24: a menu item; a rounded plate inset from the popup's sides when lit
    (margins 5, 5, 5, 5)."""
    img = Canvas(px(20), px(24))
    if alpha > 0:
        inset = px(2)
        img.fill(rounded(inset, px(1), img.width - inset, img.height - px(1), 3 * scale), fill, alpha)
    return img


def popup_separator():
    """20 x 7: a thin line across the middle, the popup's background around it."""
    img = Canvas(px(20), px(7))
    y = img.height // 2
    img.rect(0, y, img.width, y + px(1), MENU_LINE)
    return img


def tooltip():
    """12 x 12: the caption's slate with its outline (margins 2, 2, 2, 2)."""
    w, edge = px(12), px(1)
    img = Canvas(w, w)
    img.rect(0, 0, w, w, TIP_OUTLINE)
    img.rect(edge, edge, w - edge, w - edge, TIP_FILL)
    return img


def images():
    """The images at the DPI being drawn, by name."""
    states = [ACTIVE, INACTIVE]
    white, black, red = (255, 255, 255), (0, 0, 0), (200, 48, 48)
    glyph_colors = [GLYPH_NORMAL, GLYPH_HOT, GLYPH_PUSHED, GLYPH_DISABLED]
    return {
        # WINDOW caption: active, inactive, disabled (drawn like inactive). Frame parts
        # have no states of their own; their frame 1 is active, frame 2 inactive.
        "caption": stack([caption_frame(c) for c in states + [INACTIVE]]),
        "frame_left": stack([side_frame(c, True) for c in states]),
        "frame_right": stack([side_frame(c, False) for c in states]),
        "frame_bottom": stack([bottom_frame(c) for c in states]),
        # Caption buttons: normal, hot, pushed, disabled.
        "caption_button": stack([caption_button(white, 0), caption_button(white, 0.16),
                                 caption_button(black, 0.28), caption_button(white, 0)]),
        "close_button": stack([caption_button(white, 0), caption_button(red, 1.0),
                               caption_button((160, 36, 36), 1.0), caption_button(white, 0)]),
        "close_glyph": stack([glyph(CLOSE_SHAPE, c) for c in glyph_colors]),
        "min_glyph": stack([glyph(MIN_SHAPE, c) for c in glyph_colors]),
        # Push button: normal, hot, pressed, disabled, defaulted.
        "push_button": stack([
            push_button((190, 196, 204), (255, 255, 255)),
            push_button(ACCENT, (236, 244, 253)),
            push_button(ACCENT_DARK, (214, 228, 244)),
            push_button((216, 220, 225), (246, 247, 249)),
            push_button(ACCENT, (255, 255, 255), ring=ACCENT_PALE),
        ]),
        # Popup menus: the outline, items (normal, hot, disabled, disabled and hot), the
        # separator. The tooltip: one frame for NORMAL and LINK.
        "popup_borders": popup_borders(),
        "popup_item": stack([popup_item(white, 0), popup_item(ACCENT, 1.0), popup_item(white, 0),
                             popup_item((232, 235, 239), 1.0)]),
        "popup_separator": popup_separator(),
        "tooltip": tooltip(),
    }


def main():
    global scale
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "skins", "house", "images")
    os.makedirs(out, exist_ok=True)
    for dpi, suffix in DPIS.items():
        scale = dpi / 96
        for name, canvas in images().items():
            if suffix and name in ONE_DPI_ONLY:
                continue
            write_png(os.path.join(out, name + suffix + ".png"), canvas)
            print(f"{name}{suffix}.png: {canvas.width} x {canvas.height}")


if __name__ == "__main__":
    main()
