"""The check that every mutable variable that a header declares has an owner."""

import subprocess
import sys

import pytest

import check_globals
from emulator.board import ROOT


def found_in(tmp_path, text, name="src/engine/a.h"):
    (tmp_path / name).parent.mkdir(parents=True, exist_ok=True)
    (tmp_path / name).write_text(text)
    return check_globals.findings(tmp_path)


@pytest.mark.parametrize(
    "text, names",
    [
        ("extern bool Flag;\ninline int Count = 0;\nstatic unsigned Calls;\n", ["Flag", "Count", "Calls"]),
        # Functions, declared or defined, and what their bodies hold.
        ("extern void Run(int count, char* name);\nint* Find(int key);\n", []),
        ("inline int Twice(int x) {\n  static const int TWO = 2;\n  return x * TWO;\n}\n", []),
        ('extern "C" int EFIAPI Entry(void* image, Table* table);\nextern "C" int Shared;\n', ["Shared"]),
        ('extern "C" {\nextern int Counter;\nvoid Go();\n}\n', ["Counter"]),
        # Pointers: to const, const, both; arrays; references.
        ("extern const char* Name;\nextern char* const Fixed;\nextern const char* const Both;\n", ["Name"]),
        ('inline constexpr const char* T = "a";\nextern const int ROW[4];\ninline int Buffer[4] = {};\n', ["Buffer"]),
        ("extern Box& Current;\nextern const Box& Defaults;\nextern const std::span<const int> ALL;\n", ["Current"]),
        ("inline bool (*Route)(int x, int y) = nullptr;\ninline void (EFIAPI* const Hook)() = nullptr;\n", ["Route"]),
        # One statement over lines, or with several declarators.
        ("inline std::vector<\n    int>\n    Items = {\n        1, 2};\n", ["Items"]),
        ("extern int First, *const Second, Third;\nextern const int A, *B;\n", ["First", "Third", "B"]),
        # Members: only the static ones that may change.
        (
            "struct Box {\n  int width = 0;\n  int (*callback)(int);\n  static int count;\n"
            "  static inline bool open = false;\n  static constexpr int SIZE = 4;\n  static const int LIMIT;\n"
            "  static Box* Make();\n  Box() : width{1}, callback{nullptr} {}\n public:\n  static Box* last;\n};\n",
            ["Box::count", "Box::open", "Box::last"],
        ),
        ("template <typename T>\nT& Single() {\n  static T* made = nullptr;\n  return *made;\n}\n", ["Single()::made"]),
        (
            "namespace kit {\nnamespace {\ninline float Scale = 1;\n}\nclass Path {\n  static Path* shared_;\n};\n}\n",
            ["kit::Scale", "kit::Path::shared_"],
        ),
        # Nothing in comments, texts or directives.
        ('// extern int Said;\n/* inline int Hidden; */\ninline const char* Text = "x; { extern int I; ";\n', ["Text"]),
        ("#define DECLARE extern int Made\\\n    Here;\nusing Alias = int;\nenum class Kind { A, B };\n", []),
    ],
)
def test_the_mutable_variables_of_a_header_are_found(tmp_path, text, names):
    assert [finding.name for finding in found_in(tmp_path, text)] == names


@pytest.mark.parametrize(
    "above, owned",
    [
        ("// Owned by the setup flow, which the form browser's callbacks reach.\n", True),
        ("// Owned by the power-on flow.\n// Other drivers read it by its address.\n", True),
        ("// Set while setup runs.\n", False),
        ("// Owned by the power-on flow.\n\n", False),
        ("", False),
    ],
)
def test_an_owner_line_must_stand_in_the_comment_right_above(tmp_path, above, owned):
    [finding] = found_in(tmp_path, "#pragma once\n\n" + above + "inline bool\n    Open = false;\n")
    assert (finding.line, finding.owned) == (3 + above.count("\n"), owned)


def test_every_variable_without_an_owner_line_is_a_fault(tmp_path):
    found = found_in(tmp_path, "extern bool ResetRequired;\nextern bool NewFlag;\n// Owned by us.\nextern int Kept;\n")
    assert [finding.name for finding in check_globals.faults(found)] == ["ResetRequired", "NewFlag"]


def test_the_command_lists_and_counts_the_findings_and_fails_for_a_new_one(tmp_path):
    found_in(tmp_path, "// Owned by the board.\nextern int Kept;\ninline bool NewFlag = false;\n")
    command = [sys.executable, ROOT / "tools/check_globals.py", tmp_path]
    run = subprocess.run(command, capture_output=True, text=True)
    assert run.returncode == 1
    assert "2 mutable variables declared in headers, 1 with an owner line." in run.stdout
    assert "src/engine/a.h:3: NewFlag needs a line" in run.stdout
    (tmp_path / "src/engine/a.h").write_text("// Owned by the board.\nextern int Kept;\n")
    assert subprocess.run(command, capture_output=True).returncode == 0


def test_the_tree_passes():
    assert check_globals.faults(check_globals.findings(ROOT)) == []
