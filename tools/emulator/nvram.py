"""The non-volatile variables in the emulator's flash file."""

import shutil
import struct
from pathlib import Path
from uuid import UUID

BLANK_FLASH = Path("/usr/share/OVMF/OVMF_VARS_4M.fd")

GLOBAL = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
SETUP = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
BOARD = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
NV_BS, NV_BS_RT = 3, 7

VOLUME_HEADER_SIZE_AT = 48
STORE_HEADER = struct.Struct("<16xI8x")  # The store's size.
RECORD = struct.Struct("<HBxI28xII16s")  # Mark, state, attributes, name size, value size, vendor.
RECORD_MARK, STATE_AT = 0x55AA, 2
VALID, BEING_REPLACED, DELETED = 0x3F, 0x3E, 0x3C


class Nvram:
    """It can be read while the machine runs, but written only while it is off."""

    def __init__(self, path):
        self.path = path
        if not path.exists():
            shutil.copyfile(BLANK_FLASH, path)

    def variables(self):
        """Every value, by name and vendor."""
        records, _, _ = self._scan(self.path.read_bytes())
        return {key: value for _, key, value in records}

    def get(self, name, vendor=GLOBAL):
        return self.variables().get((name, vendor.upper()))

    def set(self, name, value, vendor=GLOBAL, attributes=NV_BS_RT):
        """An empty value deletes the variable."""
        flash = bytearray(self.path.read_bytes())
        records, free, end = self._scan(flash)
        for at, key, _ in records:
            if key == (name, vendor.upper()):
                flash[at + STATE_AT] = DELETED
        if value:
            encoded = f"{name}\0".encode("utf-16-le")
            record = RECORD.pack(RECORD_MARK, VALID, attributes, len(encoded), len(value), UUID(vendor).bytes_le)
            record += encoded + bytes(value)
            if free + len(record) > end:
                raise ValueError(f"no room for {name} in {self.path}")
            flash[free : free + len(record)] = record
        self.path.write_bytes(flash)

    @property
    def boot_order(self):
        return [number for (number,) in struct.iter_unpack("<H", self.get("BootOrder") or b"")]

    @boot_order.setter
    def boot_order(self, numbers):
        self.set("BootOrder", struct.pack(f"<{len(numbers)}H", *numbers))

    def set_boot_option(self, number, description, path, data=b"", attributes=1):
        """Writes Boot#### and returns its value; `boot_order` is left alone."""
        value = struct.pack("<IH", attributes, len(path)) + f"{description}\0".encode("utf-16-le") + path + data
        self.set(f"Boot{number:04X}", value)
        return value

    def boot_descriptions(self):
        """The options' descriptions, in boot order."""
        options = (self.get(f"Boot{number:04X}") for number in self.boot_order)
        return [option[6:].decode("utf-16-le", "replace").partition("\0")[0] for option in options if option]

    @staticmethod
    def _scan(flash):
        """The live records, the start of the free space and the end of the store."""
        (store,) = struct.unpack_from("<H", flash, VOLUME_HEADER_SIZE_AT)
        end = store + STORE_HEADER.unpack_from(flash, store)[0]
        records, at = [], store + STORE_HEADER.size
        while at + RECORD.size <= end:
            mark, state, _, name_size, size, vendor = RECORD.unpack_from(flash, at)
            if mark != RECORD_MARK:
                break
            value_at = at + RECORD.size + name_size
            if state in (VALID, BEING_REPLACED):
                name = flash[at + RECORD.size : value_at - 2].decode("utf-16-le")
                key = (name, str(UUID(bytes_le=vendor)).upper())
                records.append((at, key, bytes(flash[value_at : value_at + size])))
            at = (value_at + size + 3) & ~3
        return records, at, end
