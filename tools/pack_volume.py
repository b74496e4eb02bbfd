#!/usr/bin/python3
"""Packs the files that a manifest lists into a firmware volume. assets/volume.manifest explains the format."""

import argparse
import struct
from dataclasses import dataclass, field
from pathlib import Path
from uuid import UUID

from build_error import BuildError, run_tool

FILE_SYSTEM_2 = UUID("8C8CE578-8A3D-4F1C-9935-896185C32DD3")
FILE_TYPES = {"file": 0x02, "driver": 0x07, "application": 0x09}
SECTION_PE32, SECTION_DEPEX, SECTION_NAME, SECTION_TAGGED, SECTION_RAW = 0x10, 0x13, 0x15, 0x18, 0x19
DEPEX_ALWAYS = bytes([0x06, 0x08])  # TRUE, END

BLOCK_SIZE = 0x1000
VOLUME_HEADER_SIZE, FILE_HEADER_SIZE, SECTION_HEADER_SIZE = 72, 24, 4
MAX_SIZE = 0xFFFFFE
# Readable and memory-mapped, erased bits read as 1, aligned to 8 bytes.
VOLUME_ATTRIBUTES = 0x00000006 | 0x00000400 | 0x00000800 | 0x00030000
VOLUME_REVISION = 2
NO_DATA_CHECKSUM, STATE_VALID = 0xAA, 0xF8
ERASED = b"\xff"


class ManifestError(Exception):
    pass


@dataclass
class File:
    name: UUID
    type: int
    sections: bytearray = field(default_factory=bytearray)

    def add_section(self, kind, data):
        self.sections += bytes(-len(self.sections) % 4)
        if FILE_HEADER_SIZE + len(self.sections) + SECTION_HEADER_SIZE + len(data) > MAX_SIZE:
            raise ManifestError("a file holds at most 16 MiB")
        self.sections += struct.pack("<I", kind << 24 | SECTION_HEADER_SIZE + len(data)) + data

    def encode(self):
        size = (FILE_HEADER_SIZE + len(self.sections)).to_bytes(3, "little")
        checksum = -(sum(self.name.bytes) + self.type + sum(size)) & 0xFF
        header = self.name.bytes_le + bytes([checksum, NO_DATA_CHECKSUM, self.type, 0]) + size + bytes([STATE_VALID])
        return header + self.sections


def encode_volume(files):
    body = b"".join(data + ERASED * (-len(data) % 8) for data in (file.encode() for file in files))
    blocks = -(-(VOLUME_HEADER_SIZE + len(body)) // BLOCK_SIZE)

    def header(checksum):
        fields = (blocks * BLOCK_SIZE, b"_FVH", VOLUME_ATTRIBUTES, VOLUME_HEADER_SIZE, checksum, VOLUME_REVISION)
        return struct.pack("<16x16sQ4sIHH3xBII8x", FILE_SYSTEM_2.bytes_le, *fields, blocks, BLOCK_SIZE)

    checksum = -sum(word for (word,) in struct.iter_unpack("<H", header(0))) & 0xFFFF
    return (header(checksum) + body).ljust(blocks * BLOCK_SIZE, ERASED)


def parse_guid(text):
    try:
        return UUID(text)
    except ValueError:
        raise ManifestError(f"'{text}' is not a GUID") from None


class ManifestReader:
    def __init__(self, search, code):
        self.search = search
        self.code = code
        self.files = []

    def read(self, manifest):
        for number, line in enumerate(manifest.read_text().splitlines(), 1):
            try:
                self.take(line.partition("#")[0].split())
            except ManifestError as error:
                raise BuildError(f"{manifest}:{number}", error) from None
        return self.files

    def take(self, words):
        match words:
            case []:
                pass
            case ["include", path]:
                self.read(self.find(path))
            case [kind, guid, *section] if kind in FILE_TYPES:
                self.start_file(parse_guid(guid), FILE_TYPES[kind])
                self.take(section)
            case _ if not self.files:
                raise ManifestError(f"expected one of {', '.join(FILE_TYPES)} and a GUID")
            case ["code"]:
                if self.code:
                    self.add_code(self.code)
            case ["code", path]:
                self.add_code(self.find(path))
            case ["raw", path]:
                self.files[-1].add_section(SECTION_RAW, self.find(path).read_bytes())
            case ["tagged", guid, path]:
                self.files[-1].add_section(SECTION_TAGGED, parse_guid(guid).bytes_le + self.find(path).read_bytes())
            case _:
                found = " ".join(words)
                raise ManifestError(f"expected 'code [PATH]', 'raw PATH' or 'tagged GUID PATH', not '{found}'")

    def start_file(self, name, kind):
        if any(file.name == name for file in self.files):
            raise ManifestError(f"there is already a file {str(name).upper()}")
        self.files.append(File(name, kind))

    def add_code(self, path):
        file = self.files[-1]
        if file.type == FILE_TYPES["driver"]:
            file.add_section(SECTION_DEPEX, DEPEX_ALWAYS)
        file.add_section(SECTION_PE32, path.read_bytes())
        file.add_section(SECTION_NAME, f"{path.stem}\0".encode("utf-16-le"))

    def find(self, name):
        for directory in self.search:
            if (directory / name).is_file():
                return directory / name
        raise ManifestError(f"'{name}' is not in {' or '.join(map(str, self.search))}")


def pack(manifest, search=(), code=None):
    return encode_volume(ManifestReader([*search, manifest.parent], code).read(manifest))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("manifest", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("--search", type=Path, action="append", default=[], help="where the manifest's paths start")
    parser.add_argument("--code", type=Path, help="the image for a bare 'code' section, which is otherwise left out")
    args = parser.parse_args()
    args.output.write_bytes(pack(args.manifest, args.search, args.code))


if __name__ == "__main__":
    run_tool(main)
