"""Finds the stock firmware's report of a processor exception, and names the source lines behind it."""

import re
import struct
import subprocess

REPORT = re.compile(
    r"!!!! (?P<exception>X64 Exception Type.*?) +CPU.*?RIP +- (?P<ip>\w+).*?RSP - (?P<stack>\w+).*?"
    r"!!!! (?:Can't find image|Find image.*?ImageBase=(?P<base>\w+), EntryPoint=(?P<entry>\w+))",
    re.DOTALL,
)
# The entry point, and the address and size of the first segment, which is the code.
ELF_CODE = struct.Struct("<24xQ48xQ8xQ")
STACK_WORDS, MOST_CALLERS = 256, 8


def find_crash(serial_log, qmp, images):
    """`images` are the ELF files that may be running. The report names none; they are told apart by entry point."""
    report = REPORT.search(serial_log)
    if not report:
        return None
    text = f"{report['exception']} at {report['ip']}"
    for elf in images() if report["base"] else ():
        base = int(report["base"], 16)
        entry, code, code_size = ELF_CODE.unpack_from(elf.read_bytes())
        if entry != int(report["entry"], 16) - base:
            continue
        # There are no frame pointers, so whatever on the stack points into the code is taken for a return address.
        stack = qmp.call("human-monitor-command", **{"command-line": f"xp /{STACK_WORDS}gx 0x{report['stack']}"})
        words = (int(word, 16) - base for word in re.findall(r"0x\w+", stack))
        callers = [word - 1 for word in words if code <= word < code + code_size][:MOST_CALLERS]
        command = ["addr2line", "-Cfips", "-e", elf, *map(hex, [int(report["ip"], 16) - base, *callers])]
        text += f"\nin {elf}, then its likely callers:\n{subprocess.check_output(command, text=True)}"
    return text
