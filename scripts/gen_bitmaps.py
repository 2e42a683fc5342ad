#!/usr/bin/env python3
"""Draws every skin bitmap of the program into resources/bitmaps/<id>.png.

One table below holds every bitmap: its id, its picture kind and its size in pixels. Sizes follow
the dialog templates (dialog units at 7 x 15 base units) where those fix a control's rectangle;
active faces have the size of their normal faces and thumbs fit inside their channels.
Run it after changing the table: scripts/gen_bitmaps.py (standard library only).
"""
import os
import struct
import sys
import zlib

# The program's palette, as (red, green, blue).
PAGE = (35, 61, 78)          # page background
BAR = (0x23, 0x3D, 0x4E)     # main window, page bar and tool strip
FIELD = (0x14, 0x26, 0x32)   # value field background
FRAME = (0x1E, 0x34, 0x42)   # field and spin frames
ARROW = (0x8A, 0xC7, 0xE1)   # spin arrows, light accents
TEXT = (0x83, 0xA6, 0xB4)    # value text
DIM = (0x6D, 0x88, 0x93)     # secondary text
TEAL = (0x0D, 0x85, 0x8A)    # highlighted list item
WHITE = (255, 255, 255)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Picture:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = c

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1):
            self.put(x, y0, c)
            self.put(x, y1 - 1, c)
        for y in range(y0, y1):
            self.put(x0, y, c)
            self.put(x1 - 1, y, c)

    def vgradient(self, x0, y0, x1, y1, top, bottom):
        n = max(1, y1 - y0 - 1)
        for y in range(y0, y1):
            self.rect(x0, y, x1, y + 1, mix(top, bottom, (y - y0) / n))

    def png(self):
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


# ---- Picture kinds -----------------------------------------------------------------------------

# Button faces. Every caption colour the program puts on a face reads at 4.5:1 or better on it
# (relative luminance, as for text on screens); the kinds below differ in how light the face is,
# so that each caption colour has a face it reads on:
#   dark     light captions (the usual unchecked face)
#   deep     checked, for light and red captions: near black with a bright frame
#   light    checked or plain, for black and dark blue captions
#   white    for the mid blue settings captions, which read only on (near) white or black
#   disabled flat and grey: the face of a disabled button, with its grey caption
FACES = {
    "dark": ((16, 30, 40), (10, 20, 27), mix(FRAME, TEXT, 0.35)),
    "deep": ((0, 22, 30), (0, 14, 20), ARROW),
    "light": ((240, 248, 252), (200, 225, 235), mix(TEAL, FRAME, 0.4)),
    "white": ((255, 255, 255), (255, 255, 255), mix(TEXT, FRAME, 0.3)),
    "white_checked": ((255, 255, 255), (255, 255, 255), TEAL),
    "disabled": ((45, 45, 45), (45, 45, 45), (28, 28, 28)),
    "dim": ((240, 240, 240), (232, 232, 232), (150, 150, 150)),
}


def button(w, h, kind="dark"):
    top, bottom, edge = FACES[kind]
    p = Picture(w, h, bottom)
    p.vgradient(1, 1, w - 1, h - 1, top, bottom)
    p.frame(0, 0, w, h, edge)
    if kind in ("deep", "white_checked"):
        p.frame(1, 1, w - 1, h - 1, edge)  # checked: a second, bright ring
    return p


def switch(w, h, on):
    p = button(w, h)
    knob = h - 6
    x = w - 3 - knob if on else 3
    p.rect(3, 3, w - 3, h - 3, mix(FIELD, TEAL, 0.6) if on else FIELD)
    p.rect(x, 3, x + knob, h - 3, ARROW if on else DIM)
    return p


def combo(w, h):
    """The drop-down selector: dark field, lighter border. Its arrow is drawn by the program at the
    screen's scale, over the face."""
    p = Picture(w, h, FIELD)
    p.frame(0, 0, w, h, mix(FRAME, TEXT, 0.45))
    return p


def channel(w, h, vertical, active):
    """A slider's track: a groove in the page colour, lit along its active stretch."""
    p = Picture(w, h, PAGE)
    groove = mix(ARROW, TEAL, 0.3) if active else FIELD
    if vertical:
        x0 = w // 2 - 2
        p.rect(x0, 2, x0 + 4, h - 2, groove)
        p.frame(x0 - 1, 1, x0 + 5, h - 1, FRAME)
    else:
        y0 = h // 2 - 2
        p.rect(2, y0, w - 2, y0 + 4, groove)
        p.frame(1, y0 - 1, w - 1, y0 + 5, FRAME)
    return p


def thumb(w, h, vertical, active):
    face = mix(ARROW, WHITE, 0.3) if active else mix(TEXT, PAGE, 0.2)
    p = Picture(w, h, face)
    p.vgradient(1, 1, w - 1, h - 1, mix(face, WHITE, 0.3), face)
    p.frame(0, 0, w, h, FRAME)
    mark = TEAL if active else FRAME
    if vertical:
        p.rect(2, h // 2, w - 2, h // 2 + 1, mark)
    else:
        p.rect(w // 2, 2, w // 2 + 1, h - 2, mark)
    return p


def title_button(w, h, glyph):
    p = Picture(w, h, BAR)
    cx, cy = w // 2, h // 2
    if glyph == "min":
        p.rect(cx - 6, cy + 4, cx + 6, cy + 6, TEXT)
    elif glyph == "max":
        p.frame(cx - 6, cy - 5, cx + 6, cy + 6, TEXT)
        p.rect(cx - 6, cy - 5, cx + 6, cy - 3, TEXT)
    else:
        for i in range(-5, 6):
            for d in (0, 1):
                p.put(cx + i + d, cy + i, TEXT)
                p.put(cx + i + d, cy - i, TEXT)
    return p


def logo(w, h):
    p = Picture(w, h, BAR)
    p.rect(3, 3, w - 3, h - 3, TEAL)
    p.frame(3, 3, w - 3, h - 3, ARROW)
    for i in range(4):
        x = 6 + i * (w - 12) // 4
        top = h - 6 - (i * 3 + 4)
        p.rect(x, top, x + 2, h - 6, WHITE)
    return p


def separator(w, h):
    p = Picture(w, h, PAGE)
    p.rect(0, 0, 1, h, mix(FRAME, TEXT, 0.3))
    return p


def column_line(w, h, dots):
    """A thin vertical line with a dot level with each row caption of the band columns."""
    p = Picture(w, h, PAGE)
    x = w // 2
    p.rect(x, 0, x + 1, h, mix(FRAME, TEXT, 0.3))
    for y in dots:
        p.rect(x - 2, y - 2, x + 3, y + 3, DIM)
    return p


# ---- Every bitmap ------------------------------------------------------------------------------
# Sizes from the templates: x_px = round(x * 7 / 4), y_px = round(y * 15 / 8).
B = lambda w, h, **kw: lambda: button(w, h, **kw)
CH = lambda w, h, v, a: lambda: channel(w, h, v, a)
TH = lambda w, h, v, a: lambda: thumb(w, h, v, a)

V_CHANNEL = (18, 120)   # band-column gain sliders
V_THUMB = (18, 10)
H_CHANNEL = (150, 14)   # value sliders of the pages
H_THUMB = (10, 14)
SCROLL_THUMB = (40, 10)  # band scrollers, top margin 2
VOL_CHANNEL = (180, 16)  # volume panel: current volumes
VOL_MAX_CHANNEL = (180, 20)  # volume panel: maximum volumes (thumb 6 pixels down)
VOL_MAX_THUMB = (10, 14)

BITMAPS = {
    # Title strip (template rectangles 14 x 13 and 20 x 14 dialog units).
    233: lambda: logo(25, 24),
    234: lambda: title_button(35, 26, "min"),
    236: lambda: title_button(35, 26, "max"),
    235: lambda: title_button(35, 26, "close"),
    # Page bar: page buttons 37 x 16, connect 30 x 16, Aux (and the hide button) 24 x 16,
    # language 25 x 16.
    167: B(65, 30),
    166: B(65, 30, kind="light"),
    205: B(53, 30, kind="light"),  # black caption
    206: B(53, 30, kind="light"),
    266: B(42, 30),
    265: B(42, 30, kind="light"),
    208: B(44, 30),
    # Tool strip buttons 38 x 14; the Auto button's checked face stands out.
    212: B(67, 26),
    211: B(67, 26, kind="deep"),
    # The strip's dimmed captions and the frozen capture's dark one.
    292: B(67, 26, kind="dim"),
    293: B(67, 26, kind="light"),
    272: lambda: _auto_face(),
    # Question box and panel-lock dialog buttons (40 x 14).
    275: B(70, 26, kind="light"),
    # Band columns.
    242: B(40, 18),
    243: B(40, 18, kind="deep"),
    159: B(30, 16),
    158: B(30, 16, kind="light"),
    238: CH(*V_CHANNEL, True, False),
    239: CH(*V_CHANNEL, True, True),
    230: CH(*V_CHANNEL, True, False),
    229: CH(*V_CHANNEL, True, True),
    240: TH(*V_THUMB, True, False),
    241: TH(*V_THUMB, True, True),
    # Band scrollers: music, microphones (eight columns of 62 pixels, ending with the columns,
    # clear of the sliders right of the block) and outputs (five columns).
    198: CH(496, 14, False, False),
    197: CH(496, 14, False, True),
    163: CH(496, 14, False, False),
    164: CH(496, 14, False, True),
    202: CH(340, 14, False, False),
    201: CH(340, 14, False, True),
    165: TH(*SCROLL_THUMB, False, False),
    162: TH(*SCROLL_THUMB, False, True),
    # Horizontal value sliders (normal channel, active channel, normal thumb, active thumb).
    169: CH(*H_CHANNEL, False, False),
    170: CH(*H_CHANNEL, False, True),
    267: CH(*H_CHANNEL, False, False),
    268: CH(*H_CHANNEL, False, True),
    171: TH(*H_THUMB, False, False),
    168: TH(*H_THUMB, False, True),
    182: CH(*H_CHANNEL, False, False),
    181: CH(*H_CHANNEL, False, True),
    184: CH(*H_CHANNEL, False, False),
    183: CH(*H_CHANNEL, False, True),
    252: TH(*H_THUMB, False, False),
    251: TH(*H_THUMB, False, True),
    188: CH(*H_CHANNEL, False, False),
    187: CH(*H_CHANNEL, False, True),
    248: TH(*H_THUMB, False, False),
    247: TH(*H_THUMB, False, True),
    180: CH(*H_CHANNEL, False, False),
    179: CH(*H_CHANNEL, False, True),
    250: TH(*H_THUMB, False, False),
    249: TH(*H_THUMB, False, True),
    176: CH(*H_CHANNEL, False, False),
    175: CH(*H_CHANNEL, False, True),
    246: TH(*H_THUMB, False, False),
    245: TH(*H_THUMB, False, True),
    280: CH(*H_CHANNEL, False, False),
    279: CH(*H_CHANNEL, False, True),
    282: TH(*H_THUMB, False, False),
    281: TH(*H_THUMB, False, True),
    # Volume panel.
    255: CH(*VOL_CHANNEL, False, False),
    256: CH(*VOL_CHANNEL, False, True),
    257: TH(10, 16, False, False),
    258: TH(10, 16, False, True),
    259: CH(*VOL_MAX_CHANNEL, False, False),
    260: CH(*VOL_MAX_CHANNEL, False, True),
    261: TH(*VOL_MAX_THUMB, False, False),
    262: TH(*VOL_MAX_THUMB, False, True),
    204: B(110, 28),
    203: B(110, 28, kind="white_checked"),
    # Page buttons and toggles.
    192: B(50, 18),
    228: B(50, 18, kind="deep"),
    # Effect and hidden page buttons: 50 x 15 dialog units in their template, but their child page
    # starts 78 pixels in, so the faces end before it.
    194: B(66, 28),
    193: B(66, 28, kind="deep"),
    291: B(66, 28, kind="light"),  # the hidden pages' chosen button: dark blue caption
    190: B(50, 18, kind="white"),
    189: B(50, 18, kind="white_checked"),
    # Panel lock: the off caption is dark, the on caption red.
    218: B(60, 20, kind="light"),
    217: B(60, 20, kind="light"),
    273: B(60, 20, kind="deep"),
    222: B(100, 20, kind="white"),
    223: B(100, 20, kind="white_checked"),
    227: B(100, 20, kind="white"),
    226: B(100, 20, kind="white_checked"),
    263: B(30, 20, kind="white"),
    264: B(30, 20, kind="deep"),
    270: B(60, 20, kind="white"),
    # Any disabled button or selector, stretched to its size.
    290: B(40, 20, kind="disabled"),
    277: lambda: switch(40, 18, False),  # the switches are 40 x 18 pixels in their template
    278: lambda: switch(40, 18, True),
    # Drop-down selector faces (normal and hover hold the same picture).
    195: lambda: combo(70, 19),
    196: lambda: combo(70, 19),
    # The slope selectors, as wide as the input and output pages' rows leave them.
    294: lambda: combo(114, 19),
    295: lambda: combo(94, 19),
    # Decoration of the band columns and the separator beside them.
    237: lambda: column_line(7, 260, (12, 40, 180, 220)),
    244: lambda: separator(2, 300),
}


def _auto_face():
    p = button(67, 26, "deep")
    p.frame(1, 1, 66, 25, TEAL)
    return p


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "resources", "bitmaps")
    os.makedirs(out, exist_ok=True)
    lines = []
    for bid in sorted(BITMAPS):
        pic = BITMAPS[bid]()
        with open(os.path.join(out, "%d.png" % bid), "wb") as f:
            f.write(pic.png())
        lines.append("%d %d %d" % (bid, pic.w, pic.h))
    with open(os.path.join(out, "sizes.txt"), "w") as f:
        f.write("# id width height, written by scripts/gen_bitmaps.py\n")
        f.write("\n".join(lines) + "\n")
    print("%d bitmaps in %s" % (len(BITMAPS), out), file=sys.stderr)


if __name__ == "__main__":
    main()
