#!/usr/bin/python3
"""Turns a static position-independent x86-64 ELF file into a UEFI PE32+ image."""

import argparse
import struct
from dataclasses import dataclass
from itertools import groupby
from pathlib import Path

from build_error import BuildError, run_tool

PAGE = 0x1000
SUBSYSTEMS = {"application": 10, "driver": 11}

EM_X86_64 = 62
PT_LOAD, PT_TLS = 1, 7
PF_X, PF_W = 1, 2
SHT_RELA = 4
R_X86_64_NONE, R_X86_64_RELATIVE = 0, 8

CODE, DATA, DISCARDABLE = 0x20, 0x40, 0x02000000
EXECUTE, READ, WRITE = 0x20000000, 0x40000000, 0x80000000
RELOCATION_DIR64 = 10
RESOURCE_DIRECTORY, RELOCATION_DIRECTORY, DIRECTORY_COUNT = 2, 5, 16
MACHINE_X64, EXECUTABLE_LARGE_ADDRESS_AWARE = 0x8664, 0x22
PE32_PLUS, DYNAMIC_BASE_NX_COMPATIBLE = 0x20B, 0x140
DOS_HEADER_SIZE = 0x40


class ImageError(Exception):
    pass


@dataclass
class Section:
    name: str
    address: int
    size: int
    data: bytearray
    flags: int

    @property
    def end(self):
        return align(self.address + self.size, PAGE)


def align(value, boundary):
    return -(-value // boundary) * boundary


def pad(data, boundary):
    return bytes(data).ljust(align(len(data), boundary), b"\0")


class Elf:
    def __init__(self, data):
        if data[:6] != b"\x7fELF\x02\x01" or struct.unpack_from("<H", data, 18) != (EM_X86_64,):
            raise ImageError("not an x86-64 ELF file")
        self.data = data
        self.entry, segments, sections = struct.unpack_from("<QQQ", data, 24)
        segment_size, segment_count, section_size, section_count = struct.unpack_from("<4H", data, 54)
        self.segments = [struct.unpack_from("<II6Q", data, segments + i * segment_size) for i in range(segment_count)]
        self.sections = [struct.unpack_from("<II4Q", data, sections + i * section_size) for i in range(section_count)]

    def loaded_sections(self):
        """One PE section for each loaded segment."""
        if any(kind == PT_TLS for kind, *_ in self.segments):
            raise ImageError("firmware has no thread-local storage")
        for kind, flags, offset, address, _, file_size, size, _ in self.segments:
            if kind != PT_LOAD or size == 0 or flags == 0:
                continue
            if flags & PF_X and flags & PF_W:
                raise ImageError(f"the segment at {address:#x} is both writable and executable")
            if address < PAGE or address % PAGE:
                raise ImageError(f"the segment at {address:#x} must start on a page after the first")
            name, access = ".rdata", DATA
            if flags & PF_X:
                name, access = ".text", CODE | EXECUTE
            elif flags & PF_W:
                name, access = ".data", DATA | WRITE
            yield Section(name, address, size, bytearray(self.data[offset : offset + file_size]), access | READ)

    def relocations(self):
        """The address and the link-time value of every stored pointer."""
        for _, kind, _, _, offset, size in self.sections:
            if kind != SHT_RELA:
                continue
            for address, info, value in struct.iter_unpack("<QQq", self.data[offset : offset + size]):
                if info == R_X86_64_RELATIVE:
                    yield address, value
                # One that names a symbol is unresolved, and it is for the linker to object to that.
                elif info != R_X86_64_NONE and info >> 32 == 0:
                    raise ImageError(f"relocation type {info} at {address:#x} needs a dynamic loader")


def store_pointer(sections, address, value):
    """ELF keeps a pointer's value in its relocation; PE keeps it in place."""
    for section in sections:
        if 0 <= address - section.address <= len(section.data) - 8:
            struct.pack_into("<q", section.data, address - section.address, value)
            return
    raise ImageError(f"the relocation at {address:#x} lies outside the image")


def relocation_blocks(addresses):
    blocks = b""
    for page, members in groupby(sorted(addresses), lambda address: address - address % PAGE):
        entries = pad(b"".join(struct.pack("<H", RELOCATION_DIR64 << 12 | at - page) for at in members), 4)
        blocks += struct.pack("<II", page, 8 + len(entries)) + entries
    # Some loaders take an image without a block for one that cannot be moved.
    return blocks or struct.pack("<III", PAGE, 12, 0)


def hii_resource(package_list, address):
    """A resource tree of type "HII" with one name, one language and the package list as its leaf."""
    level_size, indirect, english = 24, 0x80000000, 0x409
    leaf_at = 3 * level_size
    name_at = leaf_at + 16
    data_at = name_at + 8

    def level(key, target):
        named = key >= indirect
        return struct.pack("<12xHHII", named, not named, key, target)

    tree = level(indirect | name_at, indirect | level_size) + level(1, indirect | 2 * level_size)
    tree += level(english, leaf_at) + struct.pack("<II8x", address + data_at, len(package_list))
    return tree + struct.pack("<H", 3) + "HII".encode("utf-16-le") + package_list


def write_image(sections, entry, subsystem):
    directories = [(0, 0)] * DIRECTORY_COUNT
    table, body = b"", b""
    for section in sections:
        index = {".rsrc": RESOURCE_DIRECTORY, ".reloc": RELOCATION_DIRECTORY}.get(section.name)
        if index:
            directories[index] = (section.address, section.size)
        data = pad(section.data, PAGE)
        where = (section.size, section.address, len(data), PAGE + len(body) if data else 0)
        table += struct.pack("<8s4I12xI", section.name.encode(), *where, section.flags)
        body += data

    code_size = sum(align(section.size, PAGE) for section in sections if section.flags & CODE)
    optional = struct.pack("<H2x5I", PE32_PLUS, code_size, len(body) - code_size, 0, entry, sections[0].address)
    optional += struct.pack("<QII16xIII", 0, PAGE, PAGE, sections[-1].end, PAGE, 0)
    optional += struct.pack("<HH36xI", subsystem, DYNAMIC_BASE_NX_COMPATIBLE, DIRECTORY_COUNT)
    optional += b"".join(struct.pack("<II", *directory) for directory in directories)
    headers = struct.pack("<2s58xI4s", b"MZ", DOS_HEADER_SIZE, b"PE")
    headers += struct.pack("<HH12xHH", MACHINE_X64, len(sections), len(optional), EXECUTABLE_LARGE_ADDRESS_AWARE)
    return pad(headers + optional + table, PAGE) + body


def convert(elf_file, subsystem, package_list=None):
    elf = Elf(elf_file)
    sections = list(elf.loaded_sections())
    pointers = dict(elf.relocations())
    for address, value in pointers.items():
        store_pointer(sections, address, value)

    def append(name, data, flags):
        sections.append(Section(name, sections[-1].end, len(data), data, flags))

    if package_list:
        append(".rsrc", hii_resource(package_list, sections[-1].end), DATA | READ)
    append(".reloc", relocation_blocks(pointers), DATA | READ | DISCARDABLE)
    return write_image(sections, elf.entry, SUBSYSTEMS[subsystem])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("elf", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("--subsystem", choices=SUBSYSTEMS, required=True)
    parser.add_argument("--hii", type=Path, help="an HII package list to carry as a resource")
    args = parser.parse_args()
    try:
        args.output.write_bytes(convert(args.elf.read_bytes(), args.subsystem, args.hii and args.hii.read_bytes()))
    except ImageError as error:
        raise BuildError(args.elf, error) from None


if __name__ == "__main__":
    run_tool(main)
