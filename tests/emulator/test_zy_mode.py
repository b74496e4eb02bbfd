"""The ZY Mode page and the wizard, on the stock firmware's own HII database and variables."""

import pytest
from setup_screen import PANEL, SetupScreen
from test_post_screen import LOADER

from emulator.board import ROOT, program
from emulator.nvram import SETUP

RAID_ARRAY = ("VirtualRaidArray", "2C7E58B1-94D3-4A60-B1F8-63D0A5E7C942")
FIRST_BOOT_ROW, SECOND_BOOT_ROW, RAID_TAB = (860, 452), (860, 502), (216, 80)
SCENARIO, COOLER = 633, 634


@pytest.fixture
def setup(machine):
    return SetupScreen(machine)


def keep(machine, name):
    (ROOT / "build/screenshots").mkdir(exist_ok=True)
    machine.screenshot().save(ROOT / f"build/screenshots/{name}.png")


def test_a_dragged_boot_order_is_saved(machine, setup):
    for bus in "sata", "nvme":
        machine.add_drive(bus, {LOADER: program("sample_boot")})
    setup.power_on()
    before = machine.nvram.boot_order
    machine.press("f7")
    machine.wait_screen(lambda screen: screen.getpixel((20, 116)) == PANEL, "the ZY Mode page")
    machine.drag(*FIRST_BOOT_ROW, *SECOND_BOOT_ROW)
    keep(machine, "zy_mode")
    machine.press("f10", "enter")
    machine.wait_log("board: power on")
    assert machine.nvram.boot_order[:2] == [before[1], before[0]]


def test_the_wizard_tunes_then_creates_a_raid_volume(machine, setup):
    setup.power_on()
    machine.press("f11", "enter", "down", "enter", "down", "enter")  # gaming
    machine.press("down", "down", "enter", "down", "down", "enter")  # water cooler
    keep(machine, "wizard_estimate")
    machine.press("enter", "enter")
    machine.wait_log("board: power on")
    assert machine.nvram.get("Setup", SETUP)[SCENARIO : COOLER + 1] == bytes([2, 2])

    setup.enter()
    machine.press("f11")
    machine.click(*RAID_TAB)
    machine.press("enter", "enter")
    machine.wait_log("board: power on")
    machine.wait_screen(lambda screen: screen.size == (1024, 768) and screen.getpixel((300, 130)) == PANEL, "the wizard")
    machine.press("down", "down", "enter", "enter", "down", "down", "enter", "down", "enter")  # PCIe, mirrored
    machine.press("left", "enter", "left", "enter")
    machine.press("enter", "enter")
    machine.wait_log("board: power on")
    assert machine.nvram.get(*RAID_ARRAY)[6:8] == bytes([2, 0b110000])
