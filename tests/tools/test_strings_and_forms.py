"""The string and form compilers name the place and the reason of a mistake. What they make is tested by its readers."""

import subprocess
import sys
from pathlib import Path

import pytest

TOOLS = Path(__file__).resolve().parents[2] / "tools"
FORM_HEAD = """variable Setup 11111111-2222-3333-4444-555555555555 size=4
formset 11111111-2222-3333-4444-555555555555 "Set"
  form 1 "Page"
"""


def failure_of(tool, *arguments):
    result = subprocess.run([sys.executable, "-B", TOOLS / tool, *arguments], capture_output=True, text=True)
    assert result.returncode != 0
    return result.stderr


def entry(context, english, translation=""):
    return f'msgctxt "{context}"\nmsgid "{english}"\nmsgstr "{translation}"\n'


@pytest.mark.parametrize(
    "source, catalogue, expected",
    [
        (entry("2 A", "") + entry("2 B", ""), "", "area.po:4: error: the id or the name is taken by A"),
        (entry("A", "Save"), "", "area.po:1: error: msgctxt must hold an id and a name"),
        (entry("2 A", "Save"), "", "area.po:1: error: 'Save' has no translation"),
        (entry("2 A", "Fan %d"), "\n" + entry("A", "Fan %d", "Lüfter %s"), "de-DE.po:2: error: the formats differ"),
        (entry("2 A", "\\q"), "", "area.po:2: error: unknown escape"),
    ],
)
def test_string_mistakes(tmp_path, source, catalogue, expected):
    (tmp_path / "languages.txt").write_text("en-US English\nde-DE Deutsch\n")
    (tmp_path / "en-US").mkdir()
    (tmp_path / "en-US/area.po").write_text(source)
    (tmp_path / "de-DE.po").write_text(catalogue, encoding="utf-8")
    assert expected in failure_of("compile_strings.py", tmp_path, "--headers", tmp_path, "--package-list", tmp_path / "out")


@pytest.mark.parametrize(
    "statement, reason",
    [
        ('numeric "N" Setup[3] size=2', "the value ends beyond the 4 bytes of Setup"),
        ('numeric "N" Setup[0] max=9 default=10', "10 lies outside 0 to 9"),
        ('toggle "T" Other[0]', "the storage is a declared variable"),
        ('toggle "T" Setup[0] defualt=1', "toggle does not take defualt=1"),
        ('goto "G" form=2', "there is no form 2"),
        ("suppress_if MISSING == 1", "no question is named MISSING"),
        ("suppress_if 1 +", "'1 +' is not an expression"),
        ('slider "S"', "expected one of"),
    ],
)
def test_form_mistakes(tmp_path, statement, reason):
    (tmp_path / "languages.txt").write_text("en-US English\n")
    (tmp_path / "a.forms").write_text(f"{FORM_HEAD}    {statement}\n")
    options = "--languages", tmp_path / "languages.txt", "--translations", tmp_path, "--output", tmp_path
    assert f"a.forms:4: error: {reason}" in failure_of("compile_forms.py", tmp_path / "a.forms", *options)
