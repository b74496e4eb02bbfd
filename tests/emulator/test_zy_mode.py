"""The ZY Mode page and the wizard, on the stock firmware's own HII database and variables."""

import pytest
from setup_screen import PANEL, WIZARD_BUTTON, SetupScreen
from test_post_screen import LOADER

from emulator.board import ROOT, program, volume
from emulator.nvram import SETUP

RAID_ARRAY = ("VirtualRaidArray", "2C7E58B1-94D3-4A60-B1F8-63D0A5E7C942")
FIRST_BOOT_ROW, SECOND_BOOT_ROW, RAID_TAB = (860, 452), (860, 502), (216, 80)
ZY_MODE_BUTTON, SAVE_AND_EXIT_BUTTON = (542, 739), (438, 739)
# On the ZY Mode page the focus starts on the tuning profile; the boot list follows its "Switch all".
TABS_TO_SECOND_BOOT_ROW = 3
SCENARIO, COOLER = 633, 634
# The wizard's pages: their choices from the top, and the buttons at the bottom.
WIZARD_CARD, FIRST_CHOICE, CHOICE_PITCH, NEXT_BUTTON = (300, 130), (648, 328), 88, (924, 723)

pytestmark = pytest.mark.parametrize("by", ["keyboard", "pointer"])


@pytest.fixture
def setup(machine, deliverable):
    machine.volume = volume(deliverable)
    return SetupScreen(machine)


def keep(machine, name):
    (ROOT / "build/screenshots").mkdir(exist_ok=True)
    machine.screenshot().save(ROOT / f"build/screenshots/{name}.png")


def shows_zy_mode(screen):
    return screen.getpixel((20, 116)) == PANEL


def shows_wizard(screen):
    return screen.size == (1024, 768) and screen.getpixel(WIZARD_CARD) == PANEL


def test_a_dragged_boot_order_is_saved(machine, setup, deliverable, by):
    for bus in "sata", "nvme":
        machine.add_drive(bus, {LOADER: program("sample_boot")})
    setup.power_on()
    before = machine.nvram.boot_order
    machine.press("f7") if by == "keyboard" else machine.click(*ZY_MODE_BUTTON)
    machine.wait_screen(shows_zy_mode, "the ZY Mode page")
    if by == "keyboard":
        machine.press(*["tab"] * TABS_TO_SECOND_BOOT_ROW, "+")
        machine.press("f10", "enter")
    else:
        machine.drag(*FIRST_BOOT_ROW, *SECOND_BOOT_ROW)
        keep(machine, f"zy_mode_{deliverable}")
        machine.click(*SAVE_AND_EXIT_BUTTON)
        setup.click_ok()
    machine.wait_log("board: power on")
    assert machine.nvram.boot_order[:2] == [before[1], before[0]]


def test_the_wizard_tunes_then_creates_a_raid_volume(machine, setup, deliverable, by):
    def choose(place, of):
        """The choice at `place` from the top, of `of` choices, then Next."""
        if by == "keyboard":
            machine.press(*["down"] * place, "enter", *["down"] * (of - place), "enter")
        else:
            machine.click(FIRST_CHOICE[0], FIRST_CHOICE[1] + place * CHOICE_PITCH)
            machine.click(*NEXT_BUTTON)

    def next_page():
        machine.press("enter") if by == "keyboard" else machine.click(*NEXT_BUTTON)

    def confirm():
        machine.press("enter") if by == "keyboard" else setup.click_ok()

    setup.power_on()
    machine.press("f11") if by == "keyboard" else machine.click(*WIZARD_BUTTON)
    machine.wait_screen(shows_wizard, "the wizard")
    next_page()
    choose(1, of=2)  # gaming
    choose(2, of=4)  # water cooler
    keep(machine, f"wizard_estimate_{deliverable}")
    next_page()
    confirm()
    machine.wait_log("board: power on")
    assert machine.nvram.get("Setup", SETUP)[SCENARIO : COOLER + 1] == bytes([2, 2])

    setup.enter()
    machine.press("f11") if by == "keyboard" else machine.click(*WIZARD_BUTTON)
    machine.wait_screen(shows_wizard, "the wizard")
    # From Next round Cancel and the first tab; the RAID tab then hands the focus to its Yes.
    machine.press("tab", "tab", "tab", "enter") if by == "keyboard" else machine.click(*RAID_TAB)
    next_page()
    confirm()
    machine.wait_log("board: power on")
    machine.wait_screen(shows_wizard, "the wizard")
    choose(0, of=2)  # PCIe
    next_page()  # the drives
    choose(0, of=2)  # easy backup
    choose(0, of=1)  # mirrored; with two drives, RAID 10 cannot be chosen
    keep(machine, f"wizard_raid_{deliverable}")
    # Two questions, whose focus starts on Cancel; then the volume that was made, and the reset.
    if by == "keyboard":
        machine.press("left", "enter", "left", "enter", "enter", "enter")
    else:
        setup.click_ok()
        setup.click_ok()
        setup.click_button(0)
        setup.click_button(0)
    machine.wait_log("board: power on")
    assert machine.nvram.get(*RAID_ARRAY)[6:8] == bytes([2, 0b110000])
