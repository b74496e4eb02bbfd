"""The virtual board and the runtime library by themselves, with no driver in the volume."""

import re

import pytest

from emulator.board import program
from emulator.nvram import BOARD


@pytest.fixture
def board(machine):
    machine.use_empty_volume()
    return machine


def test_runtime_libraries_and_protected_variables(board):
    board.programs = [program("check_runtime"), program("check_libraries")]
    board.start()
    results = [result for _ in board.programs for result in board.wait_log("results: (.*)")[1].split(", ")]
    assert [result for result in results if not result.endswith(" 1")] == []
    assert "runtime: destroyed a text too long" in board.log
    assert board.nvram.get("PlatformLang") == b"ja-JP\0"


def test_runtime_services_outlive_the_board(board):
    board.programs = [program("take_over")]
    board.start().wait_for(lambda: not board.is_on, "the machine to switch itself off")
    assert board.nvram.get("WrittenAtRuntime", BOARD) == b"yes"


def test_keys_pointer_and_input_lock(board):
    board.programs = [program("echo_input")]
    board.start().wait_log("echo: ready")
    width, height = board.screenshot().size

    board.click(width - 1, 0)
    board.click(123, height - 1, "right")
    board.wheel(2)
    board.wheel(-1)
    board.press("A", "shift+tab", "f12", "x", "enter", "p", "w", "enter", "y", "esc")
    board.wait_log("program 0 ended")

    buttons = re.findall(r"echo: buttons ([1-9]\d*) at (.*)", board.log)
    corner = f"123,{height - 1}"
    assert buttons == [("6", f"{width - 1},0"), ("1", corner), ("7", corner), ("7", corner), ("10", corner)]
    keys = re.findall("echo: key (.*)", board.log)
    assert keys == ["0 41 0", "0 9 2", "16 0 0", "0 d 0", "0 d 0", "0 79 0", "17 0 0"]


def test_boot_options_follow_the_drives_and_replace_the_stock_menu(board):
    usb, nvme, sata = (board.add_drive(bus) for bus in ("usb", "nvme", "sata"))
    board.nvram.set_boot_option(7, "Installed system", sata.full_path())
    board.nvram.boot_order = [7]
    board.start().wait_log("board: halted")
    order = board.nvram.boot_order
    assert board.nvram.boot_descriptions() == ["Installed system", "UEFI: USB drive", "UEFI: NVMe drive"]
    assert usb.full_path(None) in board.nvram.get(f"Boot{order[1]:04X}")
    assert nvme.full_path(None) in board.nvram.get(f"Boot{order[2]:04X}")
    assert not [name for name, _ in board.nvram.variables() if name.startswith("Key")]

    board.reset()
    board.wait_log("board: halted")
    assert board.nvram.boot_order == order

    board.stop()
    board.drives = [nvme]
    board.start().wait_log("board: halted")
    assert board.nvram.boot_descriptions() == ["Installed system", "UEFI: NVMe drive"]
