"""Finds the stock firmware's report of a processor exception, and names the source line behind it."""

import re
import subprocess

from .board import BUILD

REPORT = re.compile(
    r"!!!! (X64 Exception Type.*?) +CPU.*?RIP +- ([0-9A-F]+).*?!!!! (?:Can't find image|Find image.*?"
    r"ImageBase=([0-9A-F]+), EntryPoint=([0-9A-F]+))",
    re.DOTALL,
)
ELF_ENTRY_AT = 24


def find_crash(serial_log):
    report = REPORT.search(serial_log)
    if not report:
        return None
    exception, address, base, entry = report.groups()
    text = f"{exception} at {address}"
    for elf in BUILD.rglob("*.elf") if base else ():
        # The report does not name the image, so this lists each one that has its entry point.
        with elf.open("rb") as file:
            file.seek(ELF_ENTRY_AT)
            if int.from_bytes(file.read(8), "little") != int(entry, 16) - int(base, 16):
                continue
        command = ["addr2line", "-Cfip", "-e", elf, hex(int(address, 16) - int(base, 16))]
        text += f"\n{elf.relative_to(BUILD)}: {subprocess.run(command, capture_output=True, text=True).stdout.strip()}"
    return text
