#!/usr/bin/python3
"""Makes the driver's HII package list, and a header of string ids for each area, from its strings folder:

  languages.txt       the languages
  en-US/<area>.po     the strings; each msgctxt holds an id and a name: "0x34 STR_SAVE_USER_DEFAULTS"
  <language>.po       translations by English text; a msgctxt of "STR_NAME" makes one serve that string alone

The list ends with a font for the text console that has the strings' characters.
"""

import argparse
import re
from pathlib import Path
from uuid import UUID

from build_error import BuildError, run_tool, write_if_changed
from console_font import font_package
from hii_strings import LANGUAGE_NAME_ID, Text, package_list, read_languages, read_po, string_packages, translate_all

PACKAGE_LIST_GUID = UUID("5C1D0E7A-93B4-4F26-8A57-2E6B41C9D830")


def read_area(path, texts, names):
    """Adds the area's strings to `texts` by id and to `names`, and returns its header."""
    lines = [f"// Made from {path.name}.", "#pragma once", "", "#include <cstdint>", ""]
    for entry in read_po(path):
        match = re.fullmatch(r"(0x[0-9A-Fa-f]+|[1-9]\d*) +([A-Z][A-Z0-9_]*)", entry.msgctxt)
        if not match:
            raise BuildError(entry.place, 'msgctxt must hold an id and a name, as in "0x34 STR_NAME"')
        string_id, name = int(match[1], 0), match[2]
        if not LANGUAGE_NAME_ID < string_id < 0xFFFF:
            raise BuildError(entry.place, "an id lies between 2 and 0xFFFE")
        if earlier := texts.get(string_id) or names.get(name):
            raise BuildError(entry.place, f"the id or the name is taken by {earlier.context} at {earlier.place}")
        texts[string_id] = names[name] = Text(entry.msgid, entry.place, name)
        lines.append(f"constexpr uint16_t {name} = {match[1]};")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("strings", type=Path)
    parser.add_argument("--headers", type=Path, required=True)
    parser.add_argument("--package-list", type=Path, required=True)
    arguments = parser.parse_args()

    languages = read_languages(arguments.strings / "languages.txt")
    texts, names = {}, {}
    for area in sorted((arguments.strings / next(iter(languages))).glob("*.po")):
        write_if_changed(arguments.headers / f"{area.stem}.h", read_area(area, texts, names))
    tables = translate_all(texts, languages, arguments.strings)
    font = font_package(text for strings in tables.values() for text in strings.values())
    write_if_changed(arguments.package_list, package_list(PACKAGE_LIST_GUID, [*string_packages(tables), font]))


if __name__ == "__main__":
    run_tool(main)
