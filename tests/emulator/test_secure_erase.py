"""Secure erase: NVMe through the stock firmware's pass-through, SATA through the board's security commands."""

import pytest
from setup_screen import PROMPT_X, SetupScreen

SECRET = b"the data that must go " * 100
SECOND_ROW = (300, 228)


@pytest.fixture
def drives(machine):
    return {bus: machine.add_drive(bus, {"secret.txt": SECRET}) for bus in ("nvme", "sata", "usb")}


def open_page(machine):
    setup = SetupScreen(machine).power_on()
    setup.click_tab("Tool")
    machine.press("down")
    machine.click(PROMPT_X, setup.focused_row())
    machine.settle()
    return setup


def erased(drives):
    return [bus for bus, drive in drives.items() if SECRET not in drive.image.read_bytes()]


def test_an_nvme_drive_is_formatted_by_keyboard(machine, drives):
    open_page(machine)
    machine.press("enter", "enter", "enter", "enter")  # the drive, its first format, and two questions
    machine.wait_log("secure erase: result 0")
    machine.settle()
    machine.press("enter")
    machine.wait_log("board: power on")
    machine.stop()
    assert erased(drives) == ["nvme"]


def test_a_frozen_sata_drive_resumes_after_a_reset_by_pointer(machine, drives):
    setup = open_page(machine)
    machine.click(*SECOND_ROW)
    setup.click_ok()
    setup.dialog("secure_erase_frozen")
    setup.click_ok()
    machine.wait_log("board: power on")

    setup.page()
    machine.click(*SECOND_ROW)
    setup.click_ok()
    setup.click_ok()
    machine.wait_log("secure erase: result 0")
    machine.stop()
    assert erased(drives) == ["sata"]
