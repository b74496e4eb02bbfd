"""Secure erase: NVMe through the stock firmware's pass-through, SATA through the board's security commands."""

import pytest
from setup_screen import PROMPT_X, SetupScreen

from emulator.board import volume

SECRET = b"the data that must go " * 100
FIRST_ROW, SECOND_ROW = (300, 172), (300, 228)
SECURE_ERASE_ROW = 1  # on the Tool tab

pytestmark = pytest.mark.parametrize("by", ["keyboard", "pointer"])


@pytest.fixture
def drives(machine, deliverable):
    machine.volume = volume(deliverable)
    return {bus: machine.add_drive(bus, {"secret.txt": SECRET}) for bus in ("nvme", "sata", "usb")}


def open_page(machine, by):
    setup = SetupScreen(machine).power_on()
    if by == "keyboard":
        machine.press("left", "left", "left", "down", "enter")  # Main, round to Tool
    else:
        setup.click_tab("Tool")
        machine.click(PROMPT_X, setup.row_of(SECURE_ERASE_ROW))
    machine.settle()
    return setup


def erase(machine, setup, by, row):
    """The drive in that row, after two questions; the NVMe drive in the first row also asks for a format."""
    formats = 1 if row == 0 else 0
    if by == "keyboard":
        # The questions open with neither button focused; Home picks Ok.
        machine.press(*["down"] * row, "enter", *["enter"] * formats, *["home", "enter"] * 2)
    else:
        machine.click(*(FIRST_ROW, SECOND_ROW)[row])
        for _ in range(formats + 2):
            setup.click_ok()
    machine.wait_log("secure erase: result 0")


def erased(drives):
    return [bus for bus, drive in drives.items() if SECRET not in drive.image.read_bytes()]


def test_an_nvme_drive_is_formatted(machine, drives, by):
    setup = open_page(machine, by)
    erase(machine, setup, by, 0)
    setup.dialog()
    machine.press("enter") if by == "keyboard" else setup.click_button(0)
    machine.wait_log("board: power on")
    machine.stop()
    assert erased(drives) == ["nvme"]


def test_a_frozen_sata_drive_resumes_after_a_reset(machine, drives, by):
    setup = open_page(machine, by)
    if by == "keyboard":
        machine.press("down", "enter", "home", "enter")
    else:
        machine.click(*SECOND_ROW)
        setup.click_ok()
    setup.dialog("secure_erase_frozen")
    machine.press("home", "enter") if by == "keyboard" else setup.click_ok()
    machine.wait_log("board: power on")

    setup.page()
    erase(machine, setup, by, 1)
    machine.stop()
    assert erased(drives) == ["sata"]
