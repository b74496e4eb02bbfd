"""Reads a form description into a tree of lines. docs/forms.md explains the language."""

import re
from dataclasses import dataclass, field

from build_error import BuildError
from hii_strings import unquote

WORD = re.compile(r'(?:[^\s"]|"(?:[^"\\]|\\.)*")+|"')
# The rest of these lines is taken as it stands.
FREE_TEXT_KEYWORDS = {"help", "suppress_if", "gray_out_if", "disable_if"}


@dataclass
class Line:
    """A keyword, its arguments, and the lines indented under it. Whatever the compiler does not take is an error."""

    place: str
    keyword: str
    rest: str
    words: list
    children: list = field(default_factory=list)

    def error(self, reason):
        return BuildError(self.place, reason)

    def take_word(self, what):
        if not self.words:
            raise self.error(f"{self.keyword} needs {what}")
        return self.words.pop(0)

    def take_text(self, what):
        return unquote(self.take_word(what), self.place)

    def take_flag(self, name):
        present = name in self.words
        if present:
            self.words.remove(name)
        return present

    def take_flags(self, bits):
        return sum(bit for name, bit in bits.items() if self.take_flag(name))

    def take_setting(self, name, default=None):
        word = next((word for word in self.words if word.startswith(name + "=")), None)
        return word[len(name) + 1 :] if self.take_flag(word) else default

    def take_number(self, name, default=None, maximum=0xFFFF):
        word = self.take_setting(name)
        if word is None and default is None:
            raise self.error(f"{self.keyword} needs {name}=")
        return default if word is None else self.number(word, maximum=maximum)

    def number(self, word, minimum=0, maximum=0xFFFF):
        try:
            value = int(word, 0)
        except ValueError:
            raise self.error(f"{word} is not a number") from None
        if not minimum <= value <= maximum:
            raise self.error(f"{word} lies outside {minimum} to {maximum}")
        return value

    def take_children(self, *keywords):
        taken = [child for child in self.children if not keywords or child.keyword in keywords]
        self.children = [child for child in self.children if keywords and child.keyword not in keywords]
        return taken

    def finish(self):
        if self.words:
            raise self.error(f"{self.keyword} does not take {self.words[0]}")
        if self.children:
            raise self.children[0].error(f"{self.children[0].keyword} cannot stand under {self.keyword}")


def read_description(path, including=()):
    """The file's top-level lines, with its `include` lines replaced."""
    top = Line(str(path), "", "", [])
    open_lines = [(-1, top)]
    for number, text in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
        keyword, _, rest = text.strip().partition(" ")
        if not keyword or keyword.startswith("#"):
            continue
        indent = len(text) - len(text.lstrip())
        while open_lines[-1][0] >= indent:
            open_lines.pop()
        words = [] if keyword in FREE_TEXT_KEYWORDS else WORD.findall(rest)
        line = Line(f"{path}:{number}", keyword, rest.strip(), words)
        if keyword == "include":
            included = path.parent / line.take_word("a file")
            if not included.is_file() or included in including:
                raise line.error(f"cannot include {included}")
            open_lines[-1][1].children += read_description(included, (*including, path))
        else:
            open_lines[-1][1].children.append(line)
            open_lines.append((indent, line))
    return top.children
