#!/usr/bin/python3
"""Makes an update image for the virtual board: a capsule header, the firmware, and a volume with the update driver."""

import argparse
import hashlib
import struct
import subprocess
from pathlib import Path
from tempfile import TemporaryDirectory
from uuid import UUID

from build_error import BuildError, run_tool
from pack_volume import BLOCK_SIZE, ERASED, FILE_TYPES, SECTION_PE32, File, encode_volume

CAPSULE = UUID("4A3CA68B-7723-48FB-803D-578CC1FEC44D")
DRIVER_FILE = UUID("97AF1D95-203C-42DE-8D6B-D13EB7E5A55A")
CAPSULE_HEADER = struct.Struct("<16sIIIH")  # GUID, header size, flags, image size, offset of the volumes.
# As in board/programs/update_driver.cpp; the padding ends each text.
MANIFEST = struct.Struct("<16s31sx3sx3sx11sxI32s")
MARKER = b"UPDATE MANIFEST\0"
MODEL, VERSION, DATE = "VYR TREMBLOIR VII KARN", 2502, "08/15/2019"


def with_manifest(driver, firmware, model):
    code = driver.read_bytes()
    if code.count(MARKER) != 1:
        raise BuildError(driver, "expected one manifest in the update driver")
    texts = (model, f"{VERSION // 100:02}", f"{VERSION % 100:02}", DATE)
    manifest = MANIFEST.pack(MARKER, *(text.encode() for text in texts), len(firmware), hashlib.sha256(firmware).digest())
    start = code.index(MARKER)
    return code[:start] + manifest + code[start + len(manifest) :]


def sign(code, key, certificate):
    with TemporaryDirectory() as folder:
        plain, signed = Path(folder, "plain.efi"), Path(folder, "signed.efi")
        plain.write_bytes(code)
        subprocess.run(["sbsign", "--key", key, "--cert", certificate, "--output", signed, plain],
                       check=True, capture_output=True)
        return signed.read_bytes()


def pack_update(driver, firmware, key, certificate, model=MODEL):
    file = File(DRIVER_FILE, FILE_TYPES["driver"])
    file.add_section(SECTION_PE32, sign(with_manifest(driver, firmware, model), key, certificate))
    volumes = firmware + ERASED * (-len(firmware) % BLOCK_SIZE) + encode_volume([file])
    header = CAPSULE_HEADER.pack(CAPSULE.bytes_le, BLOCK_SIZE, 0, BLOCK_SIZE + len(volumes), BLOCK_SIZE)
    return header.ljust(BLOCK_SIZE, ERASED) + volumes


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for name in ("driver", "firmware", "key", "certificate", "output"):
        parser.add_argument(name, type=Path)
    args = parser.parse_args()
    args.output.write_bytes(pack_update(args.driver, args.firmware.read_bytes(), args.key, args.certificate))


if __name__ == "__main__":
    run_tool(main)
