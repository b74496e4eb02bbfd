"""The setup-data section (src/engine/setup_data/section_format.h) and the store of default values."""

import struct
from uuid import UUID

from forms.form_set import Page

ROOT_FORM_SET = UUID("2B7D9E54-61C0-4A38-9F12-C5E80A73D6B4")
HEADER_SIZE = 68
TITLE_STRING_IDS = 3, 4  # In the driver's own package.

NVAR_HEADER_SIZE, NVAR_NO_NEXT = 10, b"\xff\xff\xff"
NVAR_ATTRIBUTES = 0x80 | 0x04 | 0x02  # Valid, with its GUID inline and an 8-bit name.


def aligned(data):
    return data + bytes(-len(data) % 8)


def table(entries, base=0):
    """A count, an offset for each entry, and the entries."""
    offsets, position = [], base + 4 + 4 * len(entries)
    for entry in entries:
        offsets.append(position)
        position += len(entry)
    return struct.pack(f"<I{len(entries)}I", len(entries), *offsets) + b"".join(entries)


def question_record(record):
    width = len(record.default)
    head = struct.pack(
        "<8xIH6xHHH2xIH6xQQHHH2x",
        *(record.variable, record.question_id, record.type, record.page, record.target_page, record.flags),
        *(record.help, record.opcode_offset, record.condition_offset, width, width, record.prompt),
    )
    return aligned(head + record.default * 2)


def page_record(page, controls):
    """Appends the page's questions to `controls`."""
    offsets = []
    for record in page.records:
        offsets.append(len(controls))
        controls += question_record(record)
    form_set = 1 if page.index else 0
    head = struct.pack("<8xHH2xHHHI4xI", form_set, page.form_id, page.title, page.index, page.parent, page.flags, len(offsets))
    return (head + struct.pack(f"<{len(offsets)}I4x", *offsets)).ljust(40, b"\0")


def variable_record(variable):
    fields = variable.attributes, variable.store_id, variable.flags, variable.size
    return struct.pack("<16s80sIII12xH6x", variable.guid.bytes_le, variable.name.encode("utf-16-le"), *fields)


def special_control(control):
    return struct.pack("<16s80sII", control.guid.bytes_le, control.names.encode("utf-16-le"), control.flags, control.kind)


def setup_data(form_set, package_length):
    """The section's contents after its tag."""
    controls = bytearray()
    pages = [page_record(page, controls) for page in (Page(0, 0), *form_set.pages.values())]
    form_sets = (ROOT_FORM_SET, 0, 0), (form_set.guid, form_set.form_set_class, form_set.subclass)
    start = HEADER_SIZE + 4
    title = aligned(struct.pack("<8xHH", *TITLE_STRING_IDS))
    parts = [
        title,
        table(pages, base=start + len(title)),
        bytes(controls),
        table([variable_record(variable) for variable in form_set.variables.table]),
        struct.pack("<I4x", package_length),
        table([special_control(control) for control in form_set.variables.special_controls]),
        table([struct.pack("<16sHH", guid.bytes_le, *classes) for guid, *classes in form_sets]),
    ]
    parts = [aligned(part) for part in parts]
    offsets = [start + sum(map(len, parts[:index])) for index in range(len(parts))]
    return aligned(struct.pack("<20x16s4x7I", ROOT_FORM_SET.bytes_le, *offsets)) + b"".join(parts)


def default_store(variables):
    """The variables' defaults as NVAR records, the format of "StdDefaults"."""
    store = b""
    for variable in variables:
        body = variable.guid.bytes_le + variable.name.encode() + b"\0" + variable.defaults
        store += b"NVAR" + struct.pack("<H", NVAR_HEADER_SIZE + len(body)) + NVAR_NO_NEXT + bytes([NVAR_ATTRIBUTES]) + body
    return store
