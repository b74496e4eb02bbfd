#!/usr/bin/python3
"""Cuts the driver's fonts out of Debian's. assets/fonts/README.md says what each holds, and under which licence."""

import argparse
import io
from pathlib import Path

from build_cache import cached
from build_error import BuildError, run_tool, write_if_changed
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

SANS = Path("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf")
CJK = Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
# The faces of that collection. They share their outlines and differ in which one a character takes.
CJK_FACES = {"zh-CN": 2, "zh-TW": 3, "ja-JP": 0, "ko-KR": 1}
CJK_DEFAULT = "zh-CN"
# In thousandths of the text size. A line is only 4 pixels higher than the text size, and the fonts' own figures, which
# leave room for stacked accents, would push the text to its bottom.
ASCENT, DESCENT = 950, -250
NAME_COPYRIGHT, NAME_LICENCE = 0, 13
TOOL_SOURCE = Path(__file__).read_bytes()


def span(first, last):
    return set(range(first, last + 1))


# Drive labels, file names and other drivers' forms bring characters that no string of ours has.
EUROPEAN = span(0x20, 0x7E) | span(0xA0, 0x17F) | span(0x400, 0x45F) | set(map(ord, "ҐґΩμẞ–—‘’‚“”„•…‹›€№™℃−\u202f"))
SYMBOLS = set(map(ord, "←↑→↓↔↕▲▶▼◀■□●○★☆✓≤≥∞"))
HANGUL = span(0x1100, 0x11FF) | span(0x3130, 0x318F) | span(0xAC00, 0xD7AF)


def save(font):
    output = io.BytesIO()
    font.recalcTimestamp = False
    font.save(output)
    return output.getvalue()


def subset_sans(characters):
    from fontTools import subset  # Slow to import, and mostly not needed.

    font = TTFont(SANS)
    options = subset.Options(layout_features=[], name_IDs=["*"], notdef_outline=True)
    options.drop_tables += ["GDEF", "GPOS", "GSUB"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=characters)
    subsetter.subset(font)
    font["hhea"].ascent, font["hhea"].descent = font["OS/2"].sTypoAscender, font["OS/2"].sTypoDescender = ASCENT, DESCENT
    return save(font)


def convert_cjk(family, languages):
    """A TrueType font of the characters {code: language}, each in the form that its language's readers expect."""
    faces = {language: TTFont(CJK, fontNumber=CJK_FACES[language], lazy=True) for language in CJK_FACES}
    maps = {language: faces[language].getBestCmap() for language in set(languages.values())}
    names = {code: maps[language][code] for code, language in languages.items() if code in maps[language]}
    source = faces[CJK_DEFAULT]
    outlines, glyphs, metrics = source.getGlyphSet(), {}, {}
    for name in [".notdef", *sorted(set(names.values()))]:
        pen = TTGlyphPen(None)
        outlines[name].draw(Cu2QuPen(pen, max_err=1, reverse_direction=True))
        glyphs[name] = pen.glyph()
        metrics[name] = source["hmtx"][name]

    builder = FontBuilder(source["head"].unitsPerEm, isTTF=True)
    builder.updateHead(created=source["head"].created, modified=source["head"].modified)
    builder.setupGlyphOrder(list(glyphs))
    builder.setupCharacterMap(names)
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    notice = source["name"].getDebugName
    builder.setupNameTable({"familyName": family, "styleName": "Regular", "copyright": notice(NAME_COPYRIGHT),
                            "licenseDescription": notice(NAME_LICENCE)}, mac=False)
    builder.setupOS2(sTypoAscender=ASCENT, sTypoDescender=DESCENT)
    builder.setupPost(keepGlyphNames=False)
    return save(builder.font)


def cached_font(source, make, *arguments):
    if not source.exists():
        raise BuildError(source, "missing: install fonts-noto-core and fonts-noto-cjk")
    return cached("fonts", (TOOL_SOURCE, str(source), source.stat().st_size, arguments), lambda: make(*arguments))


def read_characters(paths):
    """{code: the first language of CJK_FACES that uses it}. A file's path tells its language."""
    used = {language: set() for language in [*CJK_FACES, None]}
    for path in paths:
        language = next((name for name in CJK_FACES if name in (path.stem, path.parent.name)), None)
        used[language] |= {ord(character) for character in path.read_text(encoding="utf-8") if character >= " "}
    used[None] |= SYMBOLS
    return {code: language or CJK_DEFAULT for language in reversed(used) for code in used[language]}


def write_files(folder, texts):
    characters = read_characters(texts)
    in_sans = characters.keys() & TTFont(SANS, lazy=True).getBestCmap().keys()
    write_if_changed(folder / "european.ttf", cached_font(SANS, subset_sans, sorted(EUROPEAN | in_sans)))
    others = sorted(characters.keys() - in_sans)
    han = {code: characters[code] for code in others if code not in HANGUL}
    hangul = {code: "ko-KR" for code in others if code in HANGUL}
    write_if_changed(folder / "han.ttf", cached_font(CJK, convert_cjk, "SetupFront Han", han))
    write_if_changed(folder / "hangul.ttf", cached_font(CJK, convert_cjk, "SetupFront Hangul", hangul))


def write_builtin(path):
    font = cached_font(SANS, subset_sans, sorted(EUROPEAN))
    write_if_changed(path, "".join(",".join(map(str, font[i : i + 32])) + ",\n" for i in range(0, len(font), 32)))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--builtin", type=Path, help="gets the built-in font, as the numbers of a C++ array")
    parser.add_argument("--files", type=Path, help="the folder that gets the three font files")
    parser.add_argument("texts", type=Path, nargs="*", help="the files whose characters the font files must have")
    args = parser.parse_args()
    if args.builtin:
        write_builtin(args.builtin)
    if args.files:
        write_files(args.files, args.texts)


if __name__ == "__main__":
    run_tool(main)
