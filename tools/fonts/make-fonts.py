#!/usr/bin/env python3
"""Writes src/machine/fonts.cpp: the code page 437 fonts of the machine.

The glyphs come from PSF console fonts as Debian packages them. A console font
is ordered for the Linux console, not for a PC's ROM, so each of the 256 code
page 437 characters is looked up through the font's Unicode table. The same
run writes the table from code page 437 to Unicode that the snapshot writer
uses to put text screens into UTF-8 files.

A font without a Unicode table is read through the code page it is ordered
in (PATH:CODEPAGE, a Python codec name such as cp865). Several fonts may be
given for one size: each character comes from the first that has it.

Usage: make-fonts.py [--8 PATH[:CODEPAGE]]... [--16 PATH[:CODEPAGE]]... OUT.cpp
Defaults (console-data): the 8x8 glyphs from cp865-8x8, whose order is code
page 437 but for three Nordic letters, those three from cp850-8x8; the 8x16
glyphs from default8x16 through its Unicode table.
"""
import gzip
import os
import struct
import sys

FONTS = "/usr/share/consolefonts/"
DEFAULT_8X8 = [FONTS + "cp865-8x8.psf.gz:cp865", FONTS + "cp850-8x8.psf.gz:cp850"]
DEFAULT_8X16 = [FONTS + "default8x16.psf.gz"]

# Code page 437: the graphic characters a PC shows for the control codes and
# DEL, then the codec's table for the rest. Code 0 shows as a blank.
CONTROL_GLYPHS = [
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]


def code_page_to_unicode(codec):
    table = []
    for code in range(256):
        if code < 32:
            table.append(CONTROL_GLYPHS[code])
        elif code == 0x7F:
            table.append(0x2302)
        else:
            table.append(ord(bytes([code]).decode(codec)))
    return table


def cp437_to_unicode():
    return code_page_to_unicode("cp437")


def read_psf(spec):
    """Returns (height, glyph list, {unicode: glyph index}) of PATH[:CODEPAGE]."""
    path, _, codec = spec.partition(":")
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        data = f.read()
    umap = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        if mode & 6:
            pos = 4 + count * height
            for index in range(count):
                in_sequence = False
                while True:
                    (u,) = struct.unpack_from("<H", data, pos)
                    pos += 2
                    if u == 0xFFFF:
                        break
                    if u == 0xFFFE:
                        in_sequence = True
                    elif not in_sequence:
                        umap.setdefault(u, index)
        width = 8
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, header, flags, count, size, height, width = struct.unpack_from("<7I", data, 4)
        glyphs = [data[header + i * size:header + (i + 1) * size] for i in range(count)]
        if flags & 1:
            pos = header + count * size
            for index in range(count):
                end = data.index(b"\xff", pos)
                entry = data[pos:end].split(b"\xfe")[0]
                for ch in entry.decode("utf-8"):
                    umap.setdefault(ord(ch), index)
                pos = end + 1
    else:
        sys.exit(f"{path}: not a PSF font")
    if width != 8:
        sys.exit(f"{path}: glyphs are {width} pixels wide, not 8")
    if codec:
        umap = {}
        for index, u in enumerate(code_page_to_unicode(codec)):
            if index != 0:  # code 0 is a blank, not the space character
                umap.setdefault(u, index)
    elif not umap:
        sys.exit(f"{path}: no Unicode table; name its code page as PATH:CODEPAGE")
    return height, glyphs, umap


def cp437_glyphs(specs, height):
    fonts = []
    for spec in specs:
        font_height, glyphs, umap = read_psf(spec)
        if font_height != height:
            sys.exit(f"{spec}: glyphs are {font_height} rows high, not {height}")
        fonts.append((glyphs, umap))
    out = []
    missing = []
    for code, u in enumerate(cp437_to_unicode()):
        source = next((f for f in fonts if u in f[1]), None)
        if code in (0x00, 0xFF):
            out.append(bytes(height))  # blank cells, whatever the font has there
        elif source:
            out.append(source[0][source[1][u]])
        else:
            missing.append(f"{code:02X} (U+{u:04X})")
            out.append(bytes(height))
    if missing:
        sys.exit(f"{path}: no glyph for " + ", ".join(missing))
    return out


def c_array(name, glyphs, height):
    lines = [f"const uint8_t {name}[256][{height}] = {{"]
    for code, g in enumerate(glyphs):
        row = ", ".join(f"0x{b:02X}" for b in g)
        lines.append(f"    {{{row}}},  // {code:02X}")
    lines.append("};")
    return "\n".join(lines)


def main():
    args = sys.argv[1:]
    font8, font16 = [], []
    while len(args) > 1 and args[0] in ("--8", "--16"):
        (font8 if args[0] == "--8" else font16).append(args[1])
        args = args[2:]
    if len(args) != 1:
        sys.exit(__doc__)
    font8 = font8 or DEFAULT_8X8
    font16 = font16 or DEFAULT_8X16
    out_path = args[0]
    g8 = cp437_glyphs(font8, 8)
    g16 = cp437_glyphs(font16, 16)
    names = lambda specs: ", ".join(os.path.basename(s.partition(":")[0]) for s in specs)
    uni = cp437_to_unicode()
    uni_rows = []
    for start in range(0, 256, 8):
        uni_rows.append("    " + ", ".join(f"0x{u:04X}" for u in uni[start:start + 8]) + ",")
    text = f"""\
// Generated by tools/fonts/make-fonts.py; do not edit.
//
// Glyphs 8x8:  {names(font8)}
// Glyphs 8x16: {names(font16)}
// These are PSF console fonts of Debian's console-data package (Linux Console
// Tools data, derived from the kbd package), arranged in code page 437 order.
// Licence: GNU General Public License version 2, as console-data's copyright
// file states for its data (see NOTICE).
#include "machine/fonts.h"

namespace machine {{

// clang-format off
{c_array("kFont8x8", g8, 8)}

{c_array("kFont8x16", g16, 16)}

const uint16_t kCp437Unicode[256] = {{
{chr(10).join(uni_rows)}
}};
// clang-format on

}}  // namespace machine
"""
    with open(out_path, "w", encoding="ascii") as f:
        f.write(text)


if __name__ == "__main__":
    main()
