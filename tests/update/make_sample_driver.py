"""Usage: make_sample_driver.py OUTPUT TEXT. Writes a tiny PE file that holds the text, for the build to sign."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
from elf_to_pe import CODE, PAGE, SUBSYSTEMS, Section, write_image

text = sys.argv[2].encode()
Path(sys.argv[1]).write_bytes(write_image([Section(".text", PAGE, PAGE, text, CODE)], PAGE, SUBSYSTEMS["driver"]))
