"""The variable table and the special controls of a form description."""

import re
import struct
from dataclasses import dataclass
from uuid import UUID

from forms import ifr

NEVER_WRITTEN, CACHE_ONLY, NVRAM = 0x02, 0x04, 0x1000
MAX_NAME_LENGTH = 39
SPECIAL_FLAGS = {"boot_volume_file": 0x02, "boot_file_path": 0x04, "call_before_listing": 0x08}
SPECIAL_BY_KIND = 0x01
SPECIAL_KINDS = {
    "none": 0,
    "boot_option": 1,
    "exit_action": 2,
    "driver_callback": 3,
    "language": 5,
    "legacy_group": 7,
    "password_write_back": 8,
    "dynamic_pages": 14,
    "driver_health": 16,
    "controller_health": 17,
    "driver_option": 20,
}


@dataclass
class Variable:
    name: str
    guid: UUID
    index: int
    size: int
    attributes: int = 0
    flags: int = CACHE_ONLY | NEVER_WRITTEN
    store_id: int = 0
    created: bool = False
    defaults: bytearray = None

    def varstore(self):
        name = self.name.encode() + b"\0"
        if self.flags & NVRAM:
            body = struct.pack("<H16sIH", self.store_id, self.guid.bytes_le, self.attributes, self.size)
            return ifr.opcode(ifr.VARSTORE_EFI, body + name)
        return ifr.opcode(ifr.VARSTORE, struct.pack("<16sHH", self.guid.bytes_le, self.store_id, self.size) + name)


@dataclass
class SpecialControl:
    guid: UUID
    names: str
    flags: int
    kind: int


class Variables:
    def __init__(self):
        self.guids, self.by_name, self.table, self.special_controls = {}, {}, [], []

    def take_guid(self, line):
        word = line.take_word("a GUID")
        try:
            return self.guids.get(word) or UUID(word)
        except ValueError:
            raise line.error(f"{word} is neither a GUID nor the name of one") from None

    def add_guid(self, line):
        name = line.take_word("a name")
        self.guids[name] = self.take_guid(line)

    def add_variable(self, line):
        name, guid = line.take_word("a name"), self.take_guid(line)
        index = line.take_number("index", len(self.table))
        if name in self.by_name or len(name) > MAX_NAME_LENGTH:
            raise line.error(f"the name is taken, or longer than {MAX_NAME_LENGTH} characters")
        if index < len(self.table):
            raise line.error(f"index {index} is taken: variables go in the order of their indexes")
        while len(self.table) < index:
            self.table.append(Variable(f"Unused{len(self.table)}", UUID(int=0), len(self.table), 0))

        flags = line.take_flags({"never_written": NEVER_WRITTEN, "cache_only": CACHE_ONLY})
        flags |= 0 if line.take_flag("driver") or flags & CACHE_ONLY else NVRAM
        size, attributes = line.take_number("size"), line.take_number("attributes", 7)
        store_id, created = line.take_number("store_id", index + 1), line.take_flag("create")
        variable = Variable(name, guid, index, size, attributes, flags, store_id, created, bytearray(size))
        for child in line.take_children("bytes"):
            offset = child.number(child.take_word("an offset"), maximum=size - len(child.words))
            variable.defaults[offset : offset + len(child.words)] = [child.number(w, maximum=0xFF) for w in child.words]
        for child in line.take_children("special"):
            self.special_controls.append(self.read_special_control(child, guid))
        self.by_name[name] = variable
        self.table.append(variable)

    @staticmethod
    def read_special_control(line, guid):
        kind = SPECIAL_KINDS.get(line.take_word("a kind"))
        if kind is None:
            raise line.error(f"the kinds are {', '.join(SPECIAL_KINDS)}")
        flags = line.take_flags(SPECIAL_FLAGS) | (SPECIAL_BY_KIND if kind else 0)
        names = line.take_text("names") if line.words else ""
        if len(names) > MAX_NAME_LENGTH:
            raise line.error(f"the names are longer than {MAX_NAME_LENGTH} characters")
        line.finish()
        return SpecialControl(guid, names, flags, kind)

    def take_storage(self, line, width):
        """The variable and offset that a word such as Setup[12] names."""
        match = re.fullmatch(r"(\w+)\[(\w+)\]", line.take_word("its storage"))
        if not match or match[1] not in self.by_name:
            raise line.error("the storage is a declared variable and an offset, as in Setup[12]")
        variable, offset = self.by_name[match[1]], line.number(match[2])
        if offset + width > variable.size:
            raise line.error(f"the value ends beyond the {variable.size} bytes of {variable.name}")
        return variable, offset
