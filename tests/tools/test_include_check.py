"""The check that includes under src/ point down the layers and never into the board or the tests."""

import pytest

import check_includes
from emulator.board import ROOT


def tree(folder, files):
    for name, text in files.items():
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / name).write_text(text)
    return folder


LOWER = {
    "src/engine/support/print.h": "",
    "src/kit/canvas.h": "",
    "src/gui/core/widget.h": "",
    "src/pages/update_calls.h": "",
    "src/update/flash_page.h": "",
    "board/forms/form.h": "",
    "tests/stand_ins/fake.h": "",
}


@pytest.mark.parametrize(
    "name, text, fault",
    [
        ("src/gui/core/a.cpp", '#include "engine/support/print.h"\n#include "kit/canvas.h"\n', None),
        ("src/update/a.cpp", '#include "pages/update_calls.h"\n#include "strings/flash.h"\n', None),
        ("src/pages/a.cpp", '#include "pages/update_calls.h"\n#include <cstdint>\n', None),
        ("src/pages/a.cpp", '\n#include "update/flash_page.h"\n', "src/pages/a.cpp:2: pages includes update/"),
        ("src/engine/a.h", '#include "gui/core/widget.h"\n', "engine includes gui/core/widget.h"),
        ("src/engine/a.h", '#include "kit/canvas.h"\n', "engine includes kit/canvas.h, of the layer kit"),
        ("src/kit/a.h", '#include "engine/support/print.h"\n', "kit includes engine/"),
        ("src/kit/a.h", '#  include "../gui/core/widget.h"\n', "kit includes ../gui/core/widget.h, of the layer gui"),
        ("src/post/a.cpp", '#include "board/forms/form.h"\n', "belongs to the board or the tests"),
        ("src/post/a.cpp", '#include "stand_ins/fake.h"\n', "belongs to the board or the tests"),
    ],
)
def test_an_include_that_points_up_or_out_is_found(tmp_path, name, text, fault):
    found = list(check_includes.faults(tree(tmp_path, LOWER | {name: text})))
    assert [fault in line for line in found] == ([True] if fault else [])


@pytest.mark.parametrize(
    "name, text, fault",
    [
        ("src/kit/decode/a.cpp", '#include "kit/canvas.h"\n#include "kit/decode/b.h"\n', None),
        ("src/kit/a.cpp", '#include "kit/decode/b.h"\n', "kit/. includes kit/decode/b.h, of the folder kit/decode"),
        ("src/kit/a.cpp", '#include "decode/b.h"\n', "kit/. includes decode/b.h, of the folder kit/decode"),
        ("src/driver/setupfront/a.cpp", '#include "driver/setupfront_g6/b.h"\n', "of the folder driver/setupfront_g6"),
        ("src/kit/paint/a.cpp", '#include "kit/canvas.h"\n', "the folder kit/paint has no rank"),
    ],
)
def test_an_include_that_points_up_or_across_inside_a_layer_is_found(tmp_path, name, text, fault):
    files = {"src/kit/canvas.h": "", "src/kit/decode/b.h": "", "src/driver/setupfront_g6/b.h": ""}
    found = list(check_includes.faults(tree(tmp_path, files | {name: text})))
    assert [fault in line for line in found] == ([True] if fault else [])


def test_every_folder_of_a_ranked_layer_has_a_rank(tmp_path):
    folders = {f"src/{layer}/{folder}/a.h": "" for layer, ranks in check_includes.FOLDER_RANKS.items() for folder in ranks}
    root = tree(tmp_path, folders | {"src/kit/paint/a.h": ""})
    (root / "src/platform/runtime/a.h").unlink()
    (root / "src/platform/runtime").rmdir()
    assert set(check_includes.unranked_folders(root)) == {
        "src/kit/paint: the folder has no rank in FOLDER_RANKS",
        "src/platform/runtime: FOLDER_RANKS ranks a folder that does not exist",
    }


def test_the_tree_passes():
    assert list(check_includes.unranked_folders(ROOT)) == []
    assert list(check_includes.faults(ROOT)) == []
