#!/usr/bin/python3
"""Fails when a file under src/ includes one of a higher layer or of a higher folder of its own layer, or anything of
the virtual board or the tests.

A lower layer that must call a higher one declares the call in a small interface of its own, which the higher layer
implements and hands in; it never includes the higher layer's headers. Inside a layer, the folders rank the same way:
a folder includes its own headers and those of folders of a lower rank, never those of a folder of its own rank or
above, so the folders of one rank stand side by side and none can grow into a knot with another.
"""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]

# A layer may include its own and those of a lower rank. The kit and the engine stand side by side on the platform.
RANKS = {"platform": 0, "kit": 1, "engine": 1, "post": 2, "gui": 3, "pages": 4, "update": 5, "driver": 6}
# The folders of each layer by rank; "." is the files that lie in the layer's own folder. Every folder of a layer that is
# listed here must have a rank. One line a layer, so that a change to one layer's folders touches one line.
FOLDER_RANKS = {
    "platform": {"uefi": 0, ".": 1, "runtime": 2},
    "kit": {".": 0, "decode": 1},
    "engine": {"support": 0, "setup_data": 1, "interfaces": 2, "hii": 3, "variables": 4, "security": 5, "expressions": 6, "forms": 7, "health": 8, "exit_actions": 9, "browser": 10, "services": 11, "board": 12, ".": 13},
    "post": {".": 0, "keys": 1, "logo": 1, "text": 1, "dialogs": 2, "password": 2, "boot": 3, "flow": 4, "text_view": 4},
    "gui": {"files": 0, "images": 1, "core": 2, "text": 3, "containers": 4, "widgets": 5, ".": 6},
    "driver": {".": 0, "setupfront": 1, "setupfront_g6": 1},
    "update": {"net": 0, ".": 1},
    "pages": {".": 0, "cpu": 0, "hosted_window": 1, "menu": 2, "dialogs": 3, "files": 3, "boot_order": 4, "change_log": 4, "date_time": 4, "fan": 4, "password": 4, "screenshot": 4, "language": 4, "led": 4, "system_info": 5, "user_profile": 5, "rows": 6, "favorites": 7, "search": 7, "secure_erase": 7, "wizard": 7, "advanced": 8, "zy": 9, "start": 10, "actions": 11, "entry": 12},
}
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
            elif found and target == own and own in FOLDER_RANKS:
                yield from folder_fault(where, own, folder_of(path, root), folder_of(root / found, root), include)


def folder_of(path, root):
    """The folder of its layer that a file lies in: "." for the layer's own."""
    parts = path.resolve().relative_to((root / "src").resolve()).parts
    return parts[1] if len(parts) > 2 else "."


def folder_fault(where, layer, own, target, include):
    ranks = FOLDER_RANKS[layer]
    for folder in (own, target):
        if folder not in ranks:
            yield f"{where}: the folder {layer}/{folder} has no rank"
            return
    if own != target and ranks[target] >= ranks[own]:
        yield f"{where}: {layer}/{own} includes {include}, of the folder {layer}/{target}, which is not below it"


def unranked_folders(root=ROOT):
    """Yields each layer that ranks no folders, each folder that the table lacks, and each ranked folder that is gone."""
    for layer in sorted(RANKS.keys() - FOLDER_RANKS.keys()):
        yield f"src/{layer}: the layer has no FOLDER_RANKS"
    for layer, ranks in FOLDER_RANKS.items():
        folder = root / "src" / layer
        present = {path.name for path in folder.iterdir() if path.is_dir()} | {"."}
        for name in sorted(present - ranks.keys()):
            yield f"src/{layer}/{name}: the folder has no rank in FOLDER_RANKS"
        for name in sorted(ranks.keys() - present):
            yield f"src/{layer}/{name}: FOLDER_RANKS ranks a folder that does not exist"


def main():
    root = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else ROOT
    found = list(unranked_folders(root)) + list(faults(root))
    print("\n".join(found) or "Every include points down.")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
