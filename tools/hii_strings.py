"""PO files, and the HII string packages and package lists that are made from them."""

import re
import struct
from dataclasses import dataclass
from pathlib import Path

from build_error import BuildError

PACKAGE_FORMS, PACKAGE_STRINGS, PACKAGE_END = 0x02, 0x04, 0xDF
BLOCK_END, BLOCK_STRING, BLOCK_SKIP = 0x00, 0x14, 0x21
LANGUAGE_NAME_ID = 1

ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\", "x1b": "\x1b", "x1B": "\x1b", "033": "\x1b"}
# What a translation must keep, in order: print conversions and colour escapes. "100% of" holds none.
FORMAT = re.compile(r"%(?:%|0?(?:\d+|\*)?l*[sSacdixXgGr])|\x1b\[[\d;]*m")


@dataclass
class Text:
    """A source string. `context` tells apart equal English texts that are translated differently."""

    english: str
    place: str
    context: str = ""


@dataclass
class PoEntry:
    place: str
    msgctxt: str = ""
    msgid: str = None
    msgstr: str = None


def unquote(quoted, place):
    if not re.fullmatch(r'"(?:[^"\\]|\\.)*"', quoted):
        raise BuildError(place, "expected a text in double quotes")

    def unescape(match):
        if match[1] not in ESCAPES:
            raise BuildError(place, f"unknown escape {match[0]}")
        return ESCAPES[match[1]]

    text = re.sub(r"\\(x1[bB]|033|.)", unescape, quoted[1:-1])
    if any(ord(character) > 0xFFFF for character in text):
        raise BuildError(place, "a character lies outside UCS-2")
    return text


def read_po(path):
    """The file's entries, less its header."""
    entries, keyword = [], None
    for number, line in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
        place, line = f"{path}:{number}", line.strip()
        if not line or line.startswith("#"):
            continue
        if match := re.match(r"(msgctxt|msgid|msgstr)\s+", line):
            if not entries or match[1] == "msgctxt" or match[1] == "msgid" and keyword != "msgctxt":
                entries.append(PoEntry(place))
            keyword, line = match[1], line[match.end() :]
            setattr(entries[-1], keyword, "")
        elif not keyword:
            raise BuildError(place, "expected msgctxt, msgid or msgstr")
        setattr(entries[-1], keyword, getattr(entries[-1], keyword) + unquote(line, place))
    for entry in entries:
        if entry.msgid is None or entry.msgstr is None:
            raise BuildError(entry.place, "an entry needs a msgid and a msgstr")
    return [entry for entry in entries if entry.msgid or entry.msgctxt]


def read_languages(path):
    """{code: name}, the source language first."""
    lines = [line for line in path.read_text(encoding="utf-8").splitlines() if line and not line.startswith("#")]
    return dict(line.split(maxsplit=1) for line in lines)


def needs_translation(english):
    return re.search(r"[A-Za-z]{2}", FORMAT.sub("", english)) is not None


class Catalogue:
    """One language's translations. An entry without a msgctxt serves every use of its English text."""

    def __init__(self, path):
        self.path = path
        self.entries = {(entry.msgctxt, entry.msgid): entry for entry in (read_po(path) if path.exists() else [])}

    def translate(self, text):
        entry = self.entries.get((text.context, text.english)) or self.entries.get(("", text.english))
        if not entry or not entry.msgstr:
            if needs_translation(text.english):
                raise BuildError(text.place, f"{text.english!r} has no translation in {self.path}")
            return text.english
        if FORMAT.findall(entry.msgstr) != FORMAT.findall(text.english):
            raise BuildError(entry.place, f"the formats differ from the English {FORMAT.findall(text.english)}")
        return entry.msgstr


def package(kind, body):
    return struct.pack("<I", kind << 24 | 4 + len(body)) + body


def string_package(language, strings):
    """`strings` is {id: text}."""
    code = language.encode() + b"\0"
    header_size = struct.calcsize("<III32xH") + len(code)
    body = bytearray(struct.pack("<II32xH", header_size, header_size, LANGUAGE_NAME_ID) + code)
    next_id = 1
    for string_id, text in sorted(strings.items()):
        if string_id > next_id:
            body += struct.pack("<BH", BLOCK_SKIP, string_id - next_id)
        body += bytes([BLOCK_STRING]) + (text + "\0").encode("utf-16-le")
        next_id = string_id + 1
    return package(PACKAGE_STRINGS, bytes(body) + bytes([BLOCK_END]))


def translate_all(texts, languages, catalogue_folder: Path):
    """{language: {id: text}} from {id: Text}. The catalogues are <folder>/<language>.po."""
    tables = {}
    for language, name in languages.items():
        strings = {string_id: text.english for string_id, text in texts.items()}
        if tables:
            catalogue = Catalogue(catalogue_folder / f"{language}.po")
            strings = {string_id: catalogue.translate(text) for string_id, text in texts.items()}
        tables[language] = strings | {LANGUAGE_NAME_ID: name}
    return tables


def string_packages(tables):
    return [string_package(language, strings) for language, strings in tables.items()]


def package_list(guid, packages):
    body = b"".join(packages) + package(PACKAGE_END, b"")
    return guid.bytes_le + struct.pack("<I", 20 + len(body)) + body
