#!/usr/bin/python3
"""Compiles a form description (docs/forms.md) NAME.forms into, under the output folder:

  NAME.h             the ids and offsets of the named questions and texts
  NAME_data.h        the HII package list, the default store and the variables to create, as C++ data
  NAME.setup-data    the contents of the driver's setup-data section
"""

import argparse
from pathlib import Path

from build_error import BuildError, run_tool, write_if_changed
from forms.description import read_description
from forms.form_set import FormSet
from forms.setup_data import default_store, setup_data
from hii_strings import PACKAGE_FORMS, package, package_list, read_languages, string_packages, translate_all


def header(source, includes, lines):
    top = [f"// Made from {source.name}.", "#pragma once", "", *(f"#include {name}" for name in includes), ""]
    namespace = f"board::{source.stem}_forms"
    return "\n".join([*top, f"namespace {namespace} {{", *lines, f"}}  // namespace {namespace}", ""])


def byte_array(name, data):
    rows = (",".join(map(str, data[start : start + 32])) + "," for start in range(0, len(data), 32))
    return [f"alignas(8) inline constexpr uint8_t {name}[] = {{", *rows, "};"]


def data_lines(form_set, packages):
    lines = byte_array("PACKAGE_LIST", package_list(form_set.guid, packages))
    if created := [variable for variable in form_set.variables.table if variable.created]:
        lines += byte_array("STANDARD_DEFAULTS", default_store(created))
        for variable in created:
            lines += byte_array(f"DEFAULT_{variable.name}", variable.defaults)
        lines.append("inline constexpr DefaultVariable DEFAULT_VARIABLES[] = {")
        lines += (f'{{u"{v.name}", Guid("{v.guid}"), {v.attributes}, DEFAULT_{v.name}}},' for v in created)
        lines.append("};")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("description", type=Path)
    parser.add_argument("--languages", type=Path, required=True)
    parser.add_argument("--translations", type=Path, required=True, help="the folder of the <language>.po files")
    parser.add_argument("--output", type=Path, required=True)
    arguments = parser.parse_args()

    source, output = arguments.description, arguments.output
    form_set = FormSet(read_description(source))
    if not form_set.guid:
        raise BuildError(f"{source}:1", "there is no formset")
    forms = package(PACKAGE_FORMS, bytes(form_set.ifr))
    languages = read_languages(arguments.languages)
    tables = translate_all(form_set.strings.texts, languages, arguments.translations)
    strings = string_packages(tables)

    constants = [f"constexpr uint16_t {name} = {value};" for name, value in form_set.constants.items()]
    write_if_changed(output / f"{source.stem}.h", header(source, ["<cstdint>"], constants))
    data = header(source, ['"board/forms/form_package.h"'], data_lines(form_set, [forms, *strings]))
    write_if_changed(output / f"{source.stem}_data.h", data)
    write_if_changed(output / f"{source.stem}.setup-data", setup_data(form_set, len(forms)))


if __name__ == "__main__":
    run_tool(main)
