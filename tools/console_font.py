"""The HII simple-font package from which the platform's text console draws our translations.

A platform's own console font cannot be counted on for more than ASCII and the box-drawing characters.
"""

import struct
from pathlib import Path

from build_error import BuildError
from hii_strings import package

UNIFONT = Path("/usr/share/unifont/unifont.hex")
PACKAGE_SIMPLE_FONTS = 0x07
GLYPH_WIDE = 0x02
SOURCE_ROWS = 16
# A console cell has 19 rows. These put the letters on the base line of the console's own.
ROWS_ABOVE, ROWS_BELOW = 1, 2


def read_bitmaps(characters):
    """{character: its rows}, a byte for each row of a narrow glyph and two for each of a wide one."""
    wanted = {f"{ord(character):04X}": character for character in characters}
    lines = (line.split(":") for line in UNIFONT.read_text().split())
    bitmaps = {wanted[code]: bytes.fromhex(rows) for code, rows in lines if code in wanted}
    if missing := sorted(set(characters) - set(bitmaps)):
        raise BuildError(str(UNIFONT), f"there is no glyph for {missing}")
    return bitmaps


def cell(rows):
    return bytes(ROWS_ABOVE) + rows + bytes(ROWS_BELOW)


def font_package(texts):
    """Holds the characters of the texts that lie beyond ASCII."""
    bitmaps = read_bitmaps({character for text in texts for character in text if not character.isascii()})
    narrow, wide = [], []
    for character, rows in sorted(bitmaps.items()):
        if len(rows) == SOURCE_ROWS:
            narrow.append(struct.pack("<HB", ord(character), 0) + cell(rows))
        else:
            wide.append(struct.pack("<HB38s3x", ord(character), GLYPH_WIDE, cell(rows[0::2]) + cell(rows[1::2])))
    return package(PACKAGE_SIMPLE_FONTS, struct.pack("<HH", len(narrow), len(wide)) + b"".join(narrow + wide))
