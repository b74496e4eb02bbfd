#!/usr/bin/python3
"""Fails when a file under src/ includes one of a higher layer, or anything of the virtual board or the tests.

A lower layer that must call a higher one declares the call in a small header of its own, which the higher layer
defines; it never includes the higher layer's headers.
"""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]

# A layer may include its own and those of a lower rank. The kit and the engine stand side by side on the platform.
RANKS = {"platform": 0, "kit": 1, "engine": 1, "post": 2, "gui": 3, "pages": 4, "update": 5, "driver": 6}
# Headers the build generates from assets/; any layer may include them.
GENERATED = {"strings", "pictures", "fonts", "signing"}
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.MULTILINE)


def resolve(include, including_file, root):
    """Where the compiler finds an include: beside the file, then under src/, the root, and the sandbox's tests/."""
    for folder in (including_file.parent, root / "src", root, root / "tests"):
        if (folder / include).is_file():
            return (folder / include).resolve().relative_to(root.resolve())
    return None


def faults(root=ROOT):
    """Yields 'file:line: text' for each include that points the wrong way."""
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp") or len(path.relative_to(root / "src").parts) < 2:
            continue
        own = path.relative_to(root / "src").parts[0]
        text = path.read_text(errors="replace")
        for match in INCLUDE.finditer(text):
            bracket, include = match.groups()
            found = resolve(include, path, root) if bracket == '"' else None
            line = text.count("\n", 0, match.start()) + 1
            where = f"{path.relative_to(root)}:{line}"
            if Path(include).parts[0] in ("board", "tests") or (found and found.parts[0] != "src"):
                yield f"{where}: src/ includes {include}, which belongs to the board or the tests"
                continue
            target = found.parts[1] if found else Path(include).parts[0]
            if target in RANKS and own in RANKS and target != own and RANKS[target] >= RANKS[own]:
                yield f"{where}: {own} includes {include}, of the layer {target}, which is not below it"


def main():
    found = list(faults(Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else ROOT))
    print("\n".join(found) or "Every include points down.")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
