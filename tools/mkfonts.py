#!/usr/bin/env python3
"""Generates the viewer's bitmap fonts lucs11, lucs15 and lucs21.

Reads the Lucida Sans Regular bitmap fonts that Debian ships in xfonts-75dpi
and xfonts-100dpi (B&H, ISO 8859-1 encoding), converted to BDF with pcf2bdf,
picks for each target cell the source size that fits it best and writes
viewer/fonts/<name>.cpp and viewer/fonts/fonts.hpp.

Usage: tools/mkfonts.py [output folder, default viewer/fonts of this tree]

Fit rule: a source size fits a target when every letter and digit lies within
the cell: its ascent at most the baseline and its descent at most height -
baseline. Among the sizes that fit, the one with the tallest capital "A" wins,
then the larger pixel size, then the taller extent. ASCII punctuation that
still sticks out (a backquote, a "$") is moved up or down into the cell; Latin-1
glyphs that stick out (accented capitals) are clipped, so they keep their
baseline.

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

TARGETS = [("lucs11", 11, 8), ("lucs15", 15, 12), ("lucs21", 21, 17)]
FIRST, LAST = 32, 255
SOURCE_DIRS = ["/usr/share/fonts/X11/75dpi", "/usr/share/fonts/X11/100dpi"]
SIZES = ["08", "10", "12", "14", "18", "19", "24"]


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


def choose(fonts, height, baseline):
    best, best_key = None, None
    for font in fonts:
        _, props, glyphs = font
        ascent, descent = alnum_extent(glyphs)
        if ascent > baseline or descent > height - baseline:
            continue
        cap = glyphs[ord("A")]["yoff"] + glyphs[ord("A")]["h"]
        key = (cap, int(props.get("PIXEL_SIZE", "0")), ascent + descent)
        if best_key is None or key > best_key:
            best, best_key = font, key
    if best is None:
        sys.exit("mkfonts: no source font fits a cell of %d rows" % height)
    return best


def glyph_rows(code, glyph, height, baseline):
    """The glyph in a cell of its advance x height: (advance, rows of ints, bit 0 rightmost)."""
    w = glyph["w"]
    advance = max(glyph["advance"], w)
    x = min(max(glyph["xoff"], 0), advance - w)
    top = baseline - (glyph["yoff"] + glyph["h"])
    if code < 128 and glyph["h"] <= height:
        top = min(max(top, 0), height - glyph["h"])
    src_bytes = (w + 7) // 8
    rows = [0] * height
    for i, bits in enumerate(glyph["rows"]):
        y = top + i
        if 0 <= y < height and w > 0:
            ink = bits >> (src_bytes * 8 - w)   # the w used bits, leftmost highest
            rows[y] = ink << (advance - w - x)
    return advance, rows


def build(glyphs, height, baseline):
    widths, offsets, data = [], [], []
    blank = glyphs[32]["advance"]
    for code in range(FIRST, LAST + 1):
        if code in glyphs:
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
    widths, offsets, data = build(glyphs, height, baseline)
    notice = "\n".join(("// " + l).rstrip() for l in licence)
    text = f"""// Bitmap font {name}: {height} rows a cell, baseline {baseline} rows below the top,
// character codes {FIRST} to {LAST}. Generated by tools/mkfonts.py; do not edit.
//
// Derived from the X11 bitmap font
//   {props.get("FONT", "?")}
// ({os.path.basename(path)}, Debian package xfonts-{dpi}),
// {props.get("COPYRIGHT", "")}
// The glyphs were placed in a fixed cell: ink outside the cell or outside the
// advance was moved or clipped as tools/mkfonts.py describes.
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
    for name, height, baseline in TARGETS:
        write_font(folder, name, height, baseline, choose(fonts, height, baseline))
    with open(os.path.join(folder, "fonts.hpp"), "w", encoding="utf-8") as f:
        f.write(HEADER)


if __name__ == "__main__":
    main()
