#!/usr/bin/python3
"""Lists every mutable variable that a header under src/ declares, and fails for each without an owner.

State belongs to the module that changes it: a variable that one .cpp alone uses lives there, in an anonymous
namespace, and a flow's state lives in the object of that flow. What must stay reachable from a header (a session that
event callbacks or other drivers' calls reach, a record at an address that another component sees) has a comment block
directly above it with a line that starts "// Owned by", saying who owns it and why it must be there.

Mutable here means: at namespace scope, an `extern`, `inline` or `static` variable that is neither const nor constexpr
(a pointer to const is mutable; a const pointer is not); in a class, a static data member that is neither; in a function
that a header defines, a static local that is neither.
"""

import re
import sys
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
OWNER_LINE = "// Owned by"
HEADER_SUFFIXES = (".h",)

STORAGE = {"extern", "inline", "static", "thread_local"}
CONSTANT = {"const", "constexpr"}
# Statements that declare no variable, by their first word.
NOT_VARIABLES = {"using", "typedef", "friend", "static_assert", "namespace", "class", "struct", "union", "enum"}
ACCESS = {"public", "private", "protected"}
TOKEN = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|[A-Za-z_]\w*|\d[\w.\']*|::|&&|\S')
COMMENT_OR_TEXT = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)
DIRECTIVE = re.compile(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", re.MULTILINE)


@dataclass(frozen=True)
class Finding:
    path: str
    line: int
    name: str
    owned: bool

    def __str__(self):
        owner = "owned" if self.owned else f'no "{OWNER_LINE}" line above it'
        return f"{self.path}:{self.line}: {self.name} ({owner})"


def blank(match):
    """Keeps the line breaks of what it blanks, and a text's quotes, so that offsets and lines stay."""
    text = match.group(0)
    if text.startswith(("//", "/*")) or text[0] == "#" or text.lstrip().startswith("#"):
        return re.sub(r"[^\n]", " ", text)
    quote = '"' if text.endswith('"') else "'"
    return quote + re.sub(r"[^\n]", " ", text[1:-1]) + quote


def tokens_of(text):
    code = COMMENT_OR_TEXT.sub(blank, text)
    code = DIRECTIVE.sub(blank, code)
    return [(match.group(0), match.start()) for match in TOKEN.finditer(code)]


def skip_group(tokens, i, opening, closing):
    """From the opening token at i, gives the index just past its closing partner."""
    depth = 0
    while i < len(tokens):
        if tokens[i][0] == opening:
            depth += 1
        elif tokens[i][0] == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def top_level(words):
    """The words outside any (), [], {} or template's <>, each with its index; an opening bracket counts as outside."""
    depth = 0
    for index, word in enumerate(words):
        if word in (")", "]", "}", ">"):
            depth -= 1
            continue
        if depth == 0:
            yield index, word
        if word in ("(", "[", "{", "<"):
            depth += 1


def strip_attributes(words):
    """Drops [[...]], alignas(...), __attribute__((...)) and a leading template <...>."""
    out, i = [], 0
    while i < len(words):
        if words[i] == "[" and i + 1 < len(words) and words[i + 1] == "[":
            i = skip_group(words, i, "[", "]")
        elif words[i] in ("alignas", "__attribute__", "__declspec") and i + 1 < len(words) and words[i + 1] == "(":
            i = skip_group(words, i + 1, "(", ")")
        else:
            out.append(words[i])
            i += 1
    if out[:1] == ["template"] and out[1:2] == ["<"]:
        out = out[skip_group(out, 1, "<", ">"):]
    return out


def split_top(words, separator):
    """WORDS cut at each SEPARATOR that stands outside any brackets."""
    tops = {index for index, word in top_level(words) if word == separator}
    parts, current = [], []
    for index, word in enumerate(words):
        if index in tops:
            parts.append(current)
            current = []
        else:
            current.append(word)
    return parts + [current]


def cut_initializer(words):
    for index, word in top_level(words):
        if word in ("=", "{"):
            return words[:index]
    return words


def is_name(word):
    return re.fullmatch(r"[A-Za-z_]\w*", word) is not None and word not in CONSTANT


def declarator(words):
    """The name of the variable that WORDS (its type and declarator, without initializer) declare, and whether that
    variable itself is const; None for a function."""
    if "operator" in words:
        return None
    parens = [index for index, word in top_level(words) if word == "("]
    if parens:
        end = skip_group(words, parens[0], "(", ")")
        inner = words[parens[0] + 1 : end - 1]
        # A pointer to a function, or to an array: (*name)(...), (EFIAPI *name)[...]; else a function's parameters.
        if not ({"*", "&"} & set(inner)) or "," in inner or words[end : end + 1] not in (["("], ["["]):
            return None
        star = max(index for index, word in enumerate(inner) if word in ("*", "&"))
        names = [word for word in inner[star:] if is_name(word)]
        return (names[-1] if names else "?"), "const" in inner[star:]
    while words and words[-1] == "]":
        words = words[: max(index for index, word in enumerate(words) if word == "[")]
    names = [index for index, word in enumerate(words) if is_name(word)]
    if not names:
        return None
    before = [word for _, word in top_level(words[: names[-1]])]
    name = words[names[-1]]
    stars = [index for index, word in enumerate(before) if word == "*"]
    if stars:
        return name, "const" in before[stars[-1] :]
    references = [index for index, word in enumerate(before) if word in ("&", "&&")]
    referent = before[: references[0]] if references else before
    return name, bool(CONSTANT & set(referent))


def type_of(head):
    """The words of a declaration that all its declarators share: those before the first one's *, & or name."""
    names = [index for index, word in enumerate(head) if is_name(word)]
    last = names[-1] if names else len(head)
    marks = [index for index, word in top_level(head[:last]) if word in ("*", "&", "&&")]
    return head[: marks[0] if marks else last]


def variables(words, scope):
    """The names of the mutable variables that one statement declares in a scope ("namespace", "class" or "local")."""
    words = strip_attributes(words)
    if not words or words[0] in NOT_VARIABLES or words[0] in ACCESS:
        return []
    top = {word for _, word in top_level(words)}
    storage = STORAGE & top
    if "constexpr" in top or not storage or (scope != "namespace" and "static" not in storage):
        return []
    first = min(index for index, word in top_level(words) if word in STORAGE)
    # Whatever stands before the first storage word and is no specifier came from a macro without a semicolon.
    words = [word for word in words[:first] if word in CONSTANT] + words[first:]
    parts = [cut_initializer(part) for part in split_top(words, ",")]
    declared = [declarator(parts[0])]
    if declared[0] is None:
        return []
    shared = type_of(parts[0])
    declared += [declarator(shared + part) for part in parts[1:]]
    return [name for name, constant in filter(None, declared) if not constant]


def is_class_head(words):
    words = strip_attributes(words)
    tops = [word for _, word in top_level(words)]
    return tops[:1] in (["class"], ["struct"], ["union"]) and "=" not in tops and "(" not in tops


class Parser:
    def __init__(self, path, text):
        self.path = path
        self.lines = text.splitlines()
        self.tokens = tokens_of(text)
        self.findings = []

    def line_of(self, offset):
        return self.source.count("\n", 0, offset) + 1

    def owned(self, line):
        """Whether the comment block right above LINE has an owner line."""
        above = line - 2
        while above >= 0 and self.lines[above].strip().startswith("//"):
            if self.lines[above].strip().startswith(OWNER_LINE):
                return True
            above -= 1
        return False

    def report(self, statement, scope, prefix):
        if not statement:
            return
        words = [word for word, _ in statement]
        line = self.line_of(statement[0][1])
        for name in variables(words, scope):
            self.findings.append(Finding(self.path, line, prefix + name, self.owned(line)))

    def scope(self, i, kind, prefix):
        """Reads declarations from I to the closing brace of the scope; gives the index past it."""
        statement = []
        tokens = self.tokens
        while i < len(tokens):
            word = tokens[i][0]
            if word == "}":
                return i + 1
            if word == ";":
                self.report(statement, kind, prefix)
                statement, i = [], i + 1
                continue
            if word == ":" and len(statement) == 1 and statement[0][0] in ACCESS:
                statement, i = [], i + 1
                continue
            if word != "{":
                statement.append(tokens[i])
                i += 1
                continue
            words = [token for token, _ in statement]
            if words[:1] == ["namespace"] or words[:2] == ["inline", "namespace"]:
                names = [token for token in words if token not in ("inline", "namespace", "::")]
                i = self.scope(i + 1, "namespace", prefix + "".join(name + "::" for name in names))
                statement = []
            elif len(words) == 2 and words[0] == "extern" and words[1].startswith('"'):
                i = self.scope(i + 1, kind, prefix)
                statement = []
            elif is_class_head(words):
                names = [token for _, token in top_level(strip_attributes(words)) if is_name(token)]
                name = next((token for token in names[1:] if token != "final"), "")
                i = self.scope(i + 1, "class", prefix + (name + "::" if name else ""))
                # A variable of the class may follow its body.
                statement = [token for token in statement if token[0] in STORAGE | CONSTANT] + [(name or "T", 0)]
                if tokens[i : i + 1] and tokens[i][0] == ";":
                    statement = []
            elif "enum" in words:
                i = skip_group(tokens, i, "{", "}")
                statement.append(("{}", tokens[i - 1][1]))
            else:
                end = skip_group(tokens, i, "{", "}")
                tops = [token for _, token in top_level(strip_attributes(words))]
                function = "(" in tops and "=" not in tops
                if function:
                    self.locals(i + 1, end - 1, prefix + self.function_name(words))
                following = tokens[end][0] if end < len(tokens) else ""
                if function and following not in (",", "{"):
                    statement = []
                else:
                    statement.append(("{}", tokens[i][1]))
                i = end
        return i

    @staticmethod
    def function_name(words):
        tops = [token for _, token in top_level(strip_attributes(words))]
        before = tops[: tops.index("(")] if "(" in tops else tops
        names = [token for token in before if re.fullmatch(r"[A-Za-z_]\w*", token)]
        return (names[-1] if names else "?") + "()::"

    def locals(self, start, end, prefix):
        """Reports the static locals of a function body that lies between START and END."""
        statement = []
        for token in self.tokens[start:end]:
            if token[0] in (";", "{", "}"):
                if statement and statement[0][0] == "static":
                    self.report(statement, "local", prefix)
                statement = []
            else:
                statement.append(token)

    def run(self, source):
        self.source = source
        self.scope(0, "namespace", "")
        return self.findings


def findings_in(path, root):
    text = path.read_text(errors="replace")
    return Parser(str(path.relative_to(root)), text).run(text)


def findings(root=ROOT):
    """Every mutable variable declared in a header under src/."""
    headers = sorted(path for path in (root / "src").rglob("*") if path.suffix in HEADER_SUFFIXES)
    return [finding for path in headers for finding in findings_in(path, root)]


def faults(found):
    """The findings without an owner line."""
    return [finding for finding in found if not finding.owned]


def main():
    root = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else ROOT
    found = findings(root)
    for finding in found:
        print(finding)
    unowned = faults(found)
    print(f"{len(found)} mutable variables declared in headers, {sum(f.owned for f in found)} with an owner line.")
    for finding in unowned:
        print(f"{finding.path}:{finding.line}: {finding.name} needs a line starting \"{OWNER_LINE}\" right above it")
    return 1 if unowned else 0


if __name__ == "__main__":
    sys.exit(main())
