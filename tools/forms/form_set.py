"""Turns a form set's description into IFR, and into the page and question records that describe that IFR."""

import struct
from dataclasses import dataclass, field
from uuid import UUID

from forms import ifr
from forms.variables import Variables
from hii_strings import LANGUAGE_NAME_ID, Text, unquote

PACKAGE_HEADER_SIZE = 4
FIRST_QUESTION_ID = 0x100
NO_PAGE, NO_STORAGE = 0xFFFF, 0xFFFF
SWITCH_GUID = UUID("7FDE1BF0-D936-4E50-AEF6-56A16D461CB6")
SEPARATOR_TEXT = ":--:"

CONDITIONS = {"suppress_if": ifr.SUPPRESS_IF, "gray_out_if": ifr.GRAY_OUT_IF, "disable_if": ifr.DISABLE_IF}
CHECKS = {"inconsistent_if": ifr.INCONSISTENT_IF, "no_submit_if": ifr.NO_SUBMIT_IF}
CONTROL_TYPES = {
    "goto": 1, "text": 3, "separator": 3, "date": 4, "time": 5, "oneof": 6, "toggle": 6, "subtitle": 8,
    "inconsistent_if": 9, "checkbox": 10, "numeric": 11, "state": 11, "password": 13, "string": 19,
    "no_submit_if": 22, "action": 27, "switch": 31,
}  # fmt: skip

# A question's flags: the word, its IFR bit and its record bit.
QUESTION_FLAGS = [("read_only", 0x01, 0x10), ("callback", 0x04, 0x20), ("reset", 0x10, 0x08)]
RECORD_VISIBLE, RECORD_WITHOUT_DEFAULT, RECORD_ACCESS_SHIFT, RECORD_REFRESH_SHIFT = 0x01, 0x40, 1, 8
REFRESH_UNITS_PER_SECOND = 5
PAGE_HIDDEN = 0x01
OPTION_IS_DEFAULT = 0x10 | 0x20  # Standard and manufacturing.
CHECKBOX_IS_DEFAULT = 0x01 | 0x02
DISPLAY_SIGNED, DISPLAY_UNSIGNED, DISPLAY_HEX = 0x00, 0x10, 0x20
STORED_IN_CLOCK = 0x10


@dataclass
class Record:
    type: int
    page: int
    opcode_offset: int
    condition_offset: int
    flags: int = RECORD_VISIBLE
    prompt: int = 0
    help: int = 0
    question_id: int = 0
    variable: int = 0
    target_page: int = NO_PAGE
    default: bytes = b""


@dataclass
class Page:
    form_id: int
    index: int
    title: int = 0
    parent: int = 0
    flags: int = 0
    records: list = field(default_factory=list)


def walk(lines):
    for line in lines:
        yield line
        yield from walk(line.children)


class Strings:
    """Gives each text an id, passing over the ids that the description fixes."""

    def __init__(self, fixed_ids):
        self.texts, self.shared, self.fixed_ids, self.last_id = {}, {}, fixed_ids, LANGUAGE_NAME_ID

    def add(self, line, english, string_id=0, shared=True):
        if shared and not string_id and english in self.shared:
            return self.shared[english]
        while not string_id:
            self.last_id += 1
            string_id = 0 if self.last_id in self.fixed_ids else self.last_id
        if string_id in self.texts:
            raise line.error(f"string id {string_id} is taken at {self.texts[string_id].place}")
        self.texts[string_id] = Text(english, line.place)
        if shared and string_id not in self.fixed_ids:
            self.shared[english] = string_id
        return string_id


class FormSet:
    def __init__(self, lines):
        self.variables, self.ifr, self.pages, self.constants = Variables(), bytearray(), {}, {}
        self.question_ids, self.next_question_id, self.guid = {}, FIRST_QUESTION_ID, None
        self.page, self.condition_offset = None, 0
        self.strings = Strings(self.number_questions_and_forms(lines))
        declarations = {"guid": self.variables.add_guid, "variable": self.variables.add_variable}
        self.compile_lines(lines, declarations | {"formset": self.compile_form_set})

    def number_questions_and_forms(self, lines):
        """Conditions and links may point ahead, so ids come first. Returns the string ids that the lines fix."""
        fixed_ids = set()
        for line in walk(lines):
            settings = dict(word.split("=", 1) for word in line.words if "=" in word and word[0] != '"')
            if line.keyword == "form":
                form_id = line.number(line.words[0] if line.words else "")
                if form_id in self.pages:
                    raise line.error(f"form {form_id} stands twice")
                self.pages[form_id] = Page(form_id, len(self.pages) + 1)
            if name := settings.get("name"):
                if name in self.question_ids:
                    raise line.error(f"the name {name} is taken")
                self.question_ids[name] = self.new_question_id()
            if "prompt_id" in settings:
                fixed_ids.add(line.number(settings["prompt_id"], minimum=LANGUAGE_NAME_ID + 1))
        return fixed_ids

    def new_question_id(self):
        self.next_question_id += 1
        return self.next_question_id - 1

    @staticmethod
    def compile_lines(lines, compilers):
        for line in lines:
            if line.keyword not in compilers:
                raise line.error(f"expected one of {', '.join(compilers)}")
            compilers[line.keyword](line)
            line.finish()

    def emit(self, code, body=b"", scope=False):
        self.ifr += ifr.opcode(code, body, scope)

    def offset(self):
        return PACKAGE_HEADER_SIZE + len(self.ifr)

    def take_help(self, line):
        paragraphs = [child.rest for child in line.take_children("help")]
        return self.strings.add(line, "\r\n".join(paragraphs))

    def compile_form_set(self, line):
        if self.guid:
            raise line.error("a description holds one form set")
        self.guid = self.variables.take_guid(line)
        title, help_id = self.strings.add(line, line.take_text("a title")), self.take_help(line)
        self.form_set_class, self.subclass = line.take_number("class", 0), line.take_number("subclass", 0)
        class_guid = self.variables.guids.get(line.take_setting("class_guid"), ifr.PLATFORM_SETUP_CLASS)
        self.emit(ifr.FORM_SET, struct.pack("<16sHHB16s", self.guid.bytes_le, title, help_id, 1, class_guid.bytes_le), True)
        for kind, value in (ifr.EXTENSION_CLASS, self.form_set_class), (ifr.EXTENSION_SUBCLASS, self.subclass):
            self.emit(ifr.GUID, struct.pack("<16sBH", ifr.EXTENSION_GUID.bytes_le, kind, value))
        for store in 0, 1:
            self.emit(ifr.DEFAULTSTORE, struct.pack("<HH", 0, store))
        for variable in self.variables.by_name.values():
            self.ifr += variable.varstore()
        self.compile_lines(line.take_children(), {"form": self.compile_form})
        self.emit(ifr.END)

    def compile_form(self, line):
        self.page = self.pages[line.number(line.take_word("an id"))]
        self.page.title = self.strings.add(line, line.take_text("a title"))
        self.page.flags = line.take_flags({"hidden": PAGE_HIDDEN})
        self.emit(ifr.FORM, struct.pack("<HH", self.page.form_id, self.page.title), True)
        self.compile_statements(line)

    def compile_statements(self, parent):
        """The lines under `parent`, and the end of its scope."""
        compilers = dict.fromkeys(CONDITIONS, self.compile_condition)
        compilers |= {kind: getattr(self, f"compile_{kind}") for kind in CONTROL_TYPES if kind not in CHECKS}
        self.compile_lines(parent.take_children(), compilers)
        self.emit(ifr.END)

    def compile_condition(self, line):
        outer = self.condition_offset
        self.condition_offset = outer or self.offset()
        self.emit(CONDITIONS[line.keyword], scope=True)
        self.ifr += ifr.expression(line, line.rest, self.question_ids)
        self.compile_statements(line)
        self.condition_offset = outer

    def add_record(self, line, prompt=None):
        record = Record(CONTROL_TYPES[line.keyword], self.page.index, self.offset(), self.condition_offset)
        prompt = line.take_text("a prompt") if prompt is None else prompt
        record.prompt = self.strings.add(line, prompt, line.take_number("prompt_id", 0))
        record.help = self.take_help(line)
        self.page.records.append(record)
        return record

    def compile_subtitle(self, line):
        record = self.add_record(line)
        self.emit(ifr.SUBTITLE, struct.pack("<HHB", record.prompt, record.help, 0))

    def compile_text(self, line, prompt=None):
        record, name = self.add_record(line, prompt), line.take_setting("name")
        value = self.strings.add(line, line.take_text("a value") if line.words else "", shared=not name)
        if name:
            self.constants[f"{name}_TEXT"] = value
        self.emit(ifr.TEXT, struct.pack("<HHH", record.prompt, record.help, value))

    def compile_separator(self, line):
        self.compile_text(line, SEPARATOR_TEXT)

    def open_question(self, line, code, body, default=b"", prompt=None):
        """Opens the question's scope. One with a default has storage of that width."""
        record, name = self.add_record(line, prompt), line.take_setting("name")
        record.question_id = self.question_ids[name] if name else self.new_question_id()
        if name:
            self.constants |= {name: record.question_id, f"{name}_PROMPT": record.prompt}
        store_id, offset = 0, NO_STORAGE
        if default:
            variable, offset = self.variables.take_storage(line, len(default))
            store_id, record.variable, record.default = variable.store_id, variable.index, default
            if line.keyword != "state":
                variable.defaults[offset : offset + len(default)] = default
            if name:
                self.constants[f"{name}_OFFSET"] = offset
        flags = 0
        for word, ifr_bit, record_bit in QUESTION_FLAGS:
            if line.take_flag(word):
                flags, record.flags = flags | ifr_bit, record.flags | record_bit
        record.flags |= line.take_number("access", 0, maximum=3) << RECORD_ACCESS_SHIFT
        header = struct.pack("<HHHHHB", record.prompt, record.help, record.question_id, store_id, offset, flags)
        self.emit(code, header + body, True)
        if seconds := line.take_number("refresh", 0, maximum=0xFF // REFRESH_UNITS_PER_SECOND):
            self.emit(ifr.REFRESH, bytes([seconds]))
            record.flags |= seconds * REFRESH_UNITS_PER_SECOND << RECORD_REFRESH_SHIFT
        return record

    def close_question(self, line):
        for check in line.take_children(*CHECKS):
            self.page.records.append(Record(CONTROL_TYPES[check.keyword], self.page.index, 0, self.offset()))
            message = self.strings.add(check, unquote(check.words[-1] if check.words else "", check.place))
            self.emit(CHECKS[check.keyword], ifr.number(message, 2), True)
            self.ifr += ifr.expression(check, " ".join(check.words[:-1]), self.question_ids)
            self.emit(ifr.END)
        self.emit(ifr.END)

    def compile_goto(self, line):
        form_id = line.take_number("form", 0)
        if form_id and form_id not in self.pages:
            raise line.error(f"there is no form {form_id}")
        record = self.open_question(line, ifr.REF, ifr.number(form_id, 2))
        if target := self.pages.get(form_id):
            record.target_page = target.index
            if not target.parent and target.index > self.page.index:
                target.parent = self.page.index
        self.close_question(line)

    def compile_action(self, line):
        self.open_question(line, ifr.ACTION, ifr.number(0, 2))
        self.close_question(line)

    @staticmethod
    def take_width(line):
        width = line.take_number("size", 1)
        if width not in (1, 2, 4, 8):
            raise line.error("size is 1, 2, 4 or 8")
        return width

    def compile_oneof(self, line, options=None):
        width, options = self.take_width(line), options or {}
        for child in line.take_children("options"):
            for word in child.words:
                value, _, text = word.partition("=") if word[0] != '"' else ("", "", word)
                following = next(reversed(options), -1) + 1
                options[child.number(value, maximum=256**width - 1) if value else following] = unquote(text, child.place)
        default = line.take_number("default", next(iter(options), 0), maximum=256**width - 1)
        if default not in options:
            raise line.error("the default is none of the options")
        limits = b"".join(ifr.number(value, width) for value in (min(options), max(options), 0))
        kind = ifr.number_type(width)
        live_name = line.take_setting("live")
        self.open_question(line, ifr.ONE_OF, bytes([kind | DISPLAY_UNSIGNED]) + limits, ifr.number(default, width))
        for value, text in options.items():
            flags = kind | (OPTION_IS_DEFAULT if value == default else 0)
            is_live = live_name and value == default
            string = self.strings.add(line, text, shared=not is_live)
            if is_live:
                self.constants[live_name] = string
            self.emit(ifr.OPTION, struct.pack("<HBB", string, flags, kind) + ifr.number(value, width))
        self.close_question(line)

    def compile_toggle(self, line):
        self.compile_oneof(line, {0: "Disabled", 1: "Enabled"})

    def compile_checkbox(self, line):
        default = line.take_number("default", 0, maximum=1)
        self.open_question(line, ifr.CHECKBOX, bytes([CHECKBOX_IS_DEFAULT * default]), bytes([default]))
        if line.keyword == "switch":
            self.emit(ifr.GUID, SWITCH_GUID.bytes_le)
        self.close_question(line)

    compile_switch = compile_checkbox

    def compile_numeric(self, line):
        width, signed = self.take_width(line), line.take_flag("signed")
        lowest = -(256**width // 2) if signed else 0
        highest = lowest + 256**width - 1
        minimum = line.number(line.take_setting("min", str(lowest)), lowest, highest)
        maximum = line.number(line.take_setting("max", str(highest)), minimum, highest)
        default = ifr.number(line.number(line.take_setting("default", str(minimum)), minimum, maximum), width)
        display = DISPLAY_SIGNED if signed else DISPLAY_HEX if line.take_flag("hex") else DISPLAY_UNSIGNED
        limits = b"".join(ifr.number(value, width) for value in (minimum, maximum, line.take_number("step", 1)))
        self.open_question(line, ifr.NUMERIC, bytes([ifr.number_type(width) | display]) + limits, default)
        self.emit(ifr.DEFAULT, struct.pack("<HB", 0, ifr.number_type(width)) + default)
        self.close_question(line)

    def compile_state(self, line):
        """A number that exists only for conditions to test; loading defaults leaves it alone."""
        width = self.take_width(line)
        body = bytes([ifr.number_type(width) | DISPLAY_UNSIGNED]) + bytes(width) + b"\xff" * width + bytes(width)
        self.open_question(line, ifr.NUMERIC, body, bytes(width), prompt="").flags |= RECORD_WITHOUT_DEFAULT
        self.close_question(line)

    def compile_string(self, line):
        minimum, maximum = line.take_number("min", 0, maximum=0xFF), line.take_number("max", maximum=0xFF)
        if line.keyword == "password":
            self.open_question(line, ifr.PASSWORD, struct.pack("<HH", minimum, maximum), bytes(2 * maximum))
        else:
            self.open_question(line, ifr.STRING, bytes([minimum, maximum, 0]), bytes(2 * maximum))
        self.close_question(line)

    compile_password = compile_string

    def compile_date(self, line):
        code = ifr.DATE if line.keyword == "date" else ifr.TIME
        if line.take_flag("clock"):
            record = self.open_question(line, code, bytes([STORED_IN_CLOCK]))
            record.flags |= REFRESH_UNITS_PER_SECOND << RECORD_REFRESH_SHIFT
        else:
            self.open_question(line, code, bytes(1), struct.pack("<HBB", 2020, 1, 1) if code == ifr.DATE else bytes(3))
        self.close_question(line)

    compile_time = compile_date
