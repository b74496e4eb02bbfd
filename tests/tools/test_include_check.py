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


def test_the_tree_passes():
    assert list(check_includes.faults(ROOT)) == []
