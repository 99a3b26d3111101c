#!/usr/bin/env python3
"""Generates the viewer's bitmap fonts lucs11, lucs15 and lucs21.

Reads the Lucida Sans Regular bitmap fonts that Debian ships in xfonts-75dpi
and xfonts-100dpi (B&H, ISO 8859-1 encoding), converted to BDF with pcf2bdf,
picks for each target cell the source size that fits it best and writes
viewer/fonts/<name>.cpp and viewer/fonts/fonts.hpp.

Usage: tools/mkfonts.py [output folder, default viewer/fonts of this tree]

Ink-free top rows: the key line sits so close under the status line that the
status text, the clear of the pointer read-out and the clear after a smoothing
key reach the top rows of its cells. No glyph of any font has ink in the first
TOP_FREE rows of its cell, so the key labels drawn once at start-up stay whole.

Fit rule: a source size fits a target when its letters and digits, squashed by
at most MAX_SQUASH rows, lie between row TOP_FREE and the bottom of the cell,
and the whole key line drawn in it fits the narrowest window that uses the
font (the key line starts at column 1 and must end by the last column). Among
the sizes that fit, the one with the tallest capital "A" after squashing wins,
then the one squashed less, then the larger pixel size.

Squashing: while a glyph has ink above row TOP_FREE, one of its rows above the
baseline is dropped and the rows above it move down: the row that its two
neighbours differ from least beyond what they differ from each other (a
repeated stem row first), the one nearest the middle of the glyph's upper part
when several lose as little. ASCII marks that float above the baseline (quotes,
a backquote, a caret) are moved down instead, so they keep their shape; what
still sticks out after squashing is clipped. A few glyphs are drawn here
instead (DRAWN): the smallest source has a backquote of one flat row, which
does not read as one.

Each glyph becomes a bitmap as wide as its advance and as high as the cell.
Ink that lies left of the origin or right of the advance (a negative left
bearing, an overhanging "f") is moved inside the cell; when the ink is wider
than the advance, the advance grows to the ink's width, so no glyph loses a
column. Codes without a glyph (127 to 159) are blanks as wide as the space.
"""
import gzip
import os
import subprocess
import sys
import tempfile

# Name, cell height, baseline, and the narrowest window (pixels) that shows the
# font: the layout takes lucs21 above 799 pixels, lucs15 above 570, lucs11 below.
TARGETS = [("lucs11", 11, 8, 570), ("lucs15", 15, 12, 571), ("lucs21", 21, 17, 800)]
FIRST, LAST = 32, 255
SOURCE_DIRS = ["/usr/share/fonts/X11/75dpi", "/usr/share/fonts/X11/100dpi"]
SIZES = ["08", "10", "12", "14", "18", "19", "24"]
TOP_FREE = 3
MAX_SQUASH = 1

# The key line as the layout draws it: the texts and labels, and after each of
# the first 25 labels a comma advanced by its width plus 2 pixels.
KEY_TEXTS = ["active keys: ", " and ", "uit"]
KEY_LABELS = ["left", "right", "up", "down", "F1", "F2", "F3", "F4", "`", "1", "2", "3",
              "4", "5", "6", "7", "8", "9", "0", "-", "b", "B", "x", "X", "y", "Y", "q"]
KEY_COMMAS = 25

# Glyphs drawn here rather than taken from the source: (font, code) -> the top
# row in the cell and the rows, "#" for ink.
DRAWN = {
    ("lucs11", ord("`")): (TOP_FREE, [".##..",
                                      "...#."]),
}


def read_bdf(text):
    """Returns (properties, {code: glyph}) of a BDF text."""
    props, glyphs, cur, rows = {}, {}, None, None
    for line in text.splitlines():
        parts = line.split()
        if not parts:
            continue
        key = parts[0]
        if rows is not None:
            if key == "ENDCHAR":
                cur["rows"] = rows
                if cur["code"] >= 0:
                    glyphs[cur["code"]] = cur
                cur, rows = None, None
            else:
                rows.append(int(key, 16))
        elif key == "STARTCHAR":
            cur = {"code": -1}
        elif cur is not None:
            if key == "ENCODING":
                cur["code"] = int(parts[1])
            elif key == "DWIDTH":
                cur["advance"] = int(parts[1])
            elif key == "BBX":
                cur["w"], cur["h"], cur["xoff"], cur["yoff"] = map(int, parts[1:5])
            elif key == "BITMAP":
                rows = []
        elif len(parts) > 1 and key in ("FONT", "COPYRIGHT", "NOTICE", "FAMILY_NAME",
                                        "WEIGHT_NAME", "PIXEL_SIZE", "RESOLUTION_X"):
            props[key] = line[len(key):].strip().strip('"')
    return props, glyphs


def load_pcf(path):
    with tempfile.TemporaryDirectory() as tmp:
        pcf = os.path.join(tmp, "font.pcf")
        with gzip.open(path, "rb") as src, open(pcf, "wb") as dst:
            dst.write(src.read())
        bdf = os.path.join(tmp, "font.bdf")
        subprocess.run(["pcf2bdf", "-o", bdf, pcf], check=True)
        with open(bdf, encoding="latin-1") as f:
            return read_bdf(f.read())


def alnum_extent(glyphs):
    alnum = [g for c, g in glyphs.items() if c < 128 and chr(c).isalnum()]
    ascent = max(g["yoff"] + g["h"] for g in alnum)
    descent = max(-g["yoff"] for g in alnum)
    return ascent, descent


def candidates():
    for folder in SOURCE_DIRS:
        for size in SIZES:
            path = os.path.join(folder, "luRS%s-ISO8859-1.pcf.gz" % size)
            if os.path.exists(path):
                props, glyphs = load_pcf(path)
                yield path, props, glyphs


def advance_of(glyph):
    return max(glyph["advance"], glyph["w"])


def key_line_width(glyphs):
    def width(text):
        return sum(advance_of(glyphs[ord(c)]) for c in text)
    return (sum(width(t) for t in KEY_TEXTS) + sum(width(l) for l in KEY_LABELS)
            + KEY_COMMAS * (width(",") + 2))


def choose(fonts, height, baseline, window):
    best, best_key = None, None
    for font in fonts:
        _, props, glyphs = font
        ascent, descent = alnum_extent(glyphs)
        squash = max(0, ascent - (baseline - TOP_FREE))
        if squash > MAX_SQUASH or descent > height - baseline:
            continue
        if key_line_width(glyphs) > window - 1:
            continue
        cap = glyphs[ord("A")]["yoff"] + glyphs[ord("A")]["h"]
        key = (min(cap, baseline - TOP_FREE), -squash, int(props.get("PIXEL_SIZE", "0")))
        if best_key is None or key > best_key:
            best, best_key = font, key
    if best is None:
        sys.exit("mkfonts: no source font fits a cell of %d rows" % height)
    return best


def squash_once(rows, top, baseline):
    """Drops the row above the baseline that its neighbours best stand for; False if none."""
    upper = [i for i in range(len(rows)) if top + i < baseline]
    if len(upper) < 2:
        return False
    def row(i):
        return rows[i] if 0 <= i < len(rows) else 0
    def differ(a, b):
        return bin(a ^ b).count("1")
    def loss(i):   # what the rows above and below no longer show once row i is gone
        return differ(row(i - 1), row(i)) + differ(row(i), row(i + 1)) - differ(row(i - 1), row(i + 1))
    middle = (upper[0] + upper[-1]) / 2
    del rows[min(upper, key=lambda i: (loss(i), abs(i - middle), i))]
    return True


def glyph_rows(code, glyph, height, baseline):
    """The glyph in a cell of its advance x height: (advance, rows of ints, bit 0 rightmost)."""
    w = glyph["w"]
    advance = advance_of(glyph)
    x = min(max(glyph["xoff"], 0), advance - w)
    src_bytes = (w + 7) // 8
    ink = [(bits >> (src_bytes * 8 - w)) << (advance - w - x) if w > 0 else 0
           for bits in glyph["rows"]]
    top = baseline - (glyph["yoff"] + glyph["h"])
    mark = code < 128 and not chr(code).isalnum() and top + len(ink) < baseline
    if mark and top < TOP_FREE and len(ink) <= height - TOP_FREE:
        top = TOP_FREE
    while top < TOP_FREE and squash_once(ink, top, baseline):
        top += 1
    rows = [0] * height
    for i, bits in enumerate(ink):
        if TOP_FREE <= top + i < height:
            rows[top + i] = bits
    return advance, rows


def drawn_rows(picture, height):
    top, lines = picture
    advance = len(lines[0])
    rows = [0] * height
    for i, line in enumerate(lines):
        rows[top + i] = int(line.replace(".", "0").replace("#", "1"), 2)
    return advance, rows


def build(name, glyphs, height, baseline):
    widths, offsets, data = [], [], []
    blank = glyphs[32]["advance"]
    for code in range(FIRST, LAST + 1):
        if (name, code) in DRAWN:
            advance, rows = drawn_rows(DRAWN[(name, code)], height)
        elif code in glyphs:
            advance, rows = glyph_rows(code, glyphs[code], height, baseline)
        else:
            advance, rows = blank, [0] * height
        if advance > 255:
            sys.exit("mkfonts: glyph %d too wide" % code)
        nbytes = (advance + 7) // 8
        widths.append(advance)
        offsets.append(len(data))
        for row in rows:
            row <<= nbytes * 8 - advance   # pad on the right: MSB is the leftmost pixel
            data.extend(row.to_bytes(nbytes, "big"))
    return widths, offsets, data


def licence_summary(dpi):
    """The B&H notice from the copyright file of the font's package, as lines."""
    lines, inside = [], False
    try:
        with open("/usr/share/doc/xfonts-%s/copyright" % dpi, encoding="utf-8") as f:
            for line in f:
                if line.startswith("font-bh-%s:" % dpi):
                    inside = True
                    continue
                if inside and line and not line[0].isspace() and line.strip():
                    break
                if inside:
                    lines.append(line.rstrip().replace("\t", "    "))
    except OSError:
        pass
    while lines and not lines[-1].strip():
        lines.pop()
    return lines


def number_lines(values, per_line, fmt):
    out = []
    for i in range(0, len(values), per_line):
        out.append("    " + ", ".join(fmt % v for v in values[i:i + per_line]) + ",")
    return "\n".join(out)


def write_font(folder, name, height, baseline, font):
    path, props, glyphs = font
    dpi = os.path.basename(os.path.dirname(path))
    licence = licence_summary(dpi)
    if not licence:
        sys.exit("mkfonts: no licence notice found for %s" % path)
    widths, offsets, data = build(name, glyphs, height, baseline)
    notice = "\n".join(("// " + l).rstrip() for l in licence)
    text = f"""// Bitmap font {name}: {height} rows a cell, baseline {baseline} rows below the top,
// character codes {FIRST} to {LAST}. Generated by tools/mkfonts.py; do not edit.
//
// Derived from the X11 bitmap font
//   {props.get("FONT", "?")}
// ({os.path.basename(path)}, Debian package xfonts-{dpi}),
// {props.get("COPYRIGHT", "")}
// The glyphs were placed in a fixed cell whose top {TOP_FREE} rows stay free of ink:
// glyphs were squashed, moved or clipped as tools/mkfonts.py describes.
//
// Licence of the source font, as the package states it:
{notice}
#include "viewer/fonts/fonts.hpp"

namespace {{

const uint8_t widths[] = {{
{number_lines(widths, 16, "%d")}
}};

const uint32_t offsets[] = {{
{number_lines(offsets, 12, "%d")}
}};

const uint8_t bits[] = {{
{number_lines(data, 16, "0x%02x")}
}};

}}  // namespace

const GrFont {name} = {{"{name}", {height}, {baseline}, {FIRST}, {LAST}, widths, offsets, bits}};
"""
    with open(os.path.join(folder, name + ".cpp"), "w", encoding="utf-8") as f:
        f.write(text)
    print("%s: %s (xfonts-%s)" % (name, os.path.basename(path), dpi))


HEADER = """// The viewer's built-in bitmap fonts (generated by tools/mkfonts.py from the
// B&H Lucida Sans bitmap fonts; see each font's file for the licence notice).
#pragma once
#include "platform/graphics/grx.hpp"

extern const GrFont lucs11;   // 11 rows, baseline 8
extern const GrFont lucs15;   // 15 rows, baseline 12
extern const GrFont lucs21;   // 21 rows, baseline 17
"""


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "viewer", "fonts")
    os.makedirs(folder, exist_ok=True)
    fonts = list(candidates())
    if not fonts:
        sys.exit("mkfonts: no luRS*-ISO8859-1 fonts found (install xfonts-75dpi, xfonts-100dpi)")
    for name, height, baseline, window in TARGETS:
        font = choose(fonts, height, baseline, window)
        write_font(folder, name, height, baseline, font)
        print("  key line %d pixels, window %d" % (key_line_width(font[2]), window))
    with open(os.path.join(folder, "fonts.hpp"), "w", encoding="utf-8") as f:
        f.write(HEADER)


if __name__ == "__main__":
    main()
