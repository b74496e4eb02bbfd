"""The start page and its pages, LED modes, user profiles on a real FAT, the on-screen keyboard and driver health."""

import struct
from uuid import UUID

import pytest
from setup_screen import CHOSEN, FORM, PROMPT_X, VALUE_X, SetupScreen, area_of
from test_post_screen import LOADER
from test_setup import stored_clock
from test_zy_mode import keep, shows_zy_mode

from emulator.board import ROOT, program, volume
from emulator.drives import file_nodes, node
from emulator.nvram import SETUP

LAYOUT = "4DB88A62-6721-47A0-9082-280B00323594"
BCLK_FIELD, PROFILE_ROW = (VALUE_X, 276), (PROMPT_X, 267)
WINDOW_FRAME = (0xF0, 0x80, 0x40)
# The board's drive cache, whose driver asks for a repair at every power-on.
DRIVE_CACHE = node(1, 4, "16s", UUID("E4B0276D-59A1-4C3E-8F62-1D7A90C3B548").bytes_le) + file_nodes(LOADER)
DRIVER_HEALTH_ROW, FIRST_LINE = 8, (PROMPT_X, 227)
REPAIRED = "board: the drive cache is repaired"


@pytest.fixture
def setup(machine):
    return SetupScreen(machine)


def look(machine, name):
    screen = machine.settle()
    (ROOT / "build/screenshots").mkdir(exist_ok=True)
    screen.save(ROOT / f"build/screenshots/setup_{name}.png")
    return screen


def start_button(place):
    return 171 + 170 * place, 360


def with_deliverable(machine, deliverable):
    machine.volume = volume(deliverable, "simulated")


def open_start_page(machine, setup):
    """By Escape from the Advanced Mode, whose question opens with neither button chosen: Home picks Ok."""
    machine.press("esc")
    setup.dialog()
    machine.press("home", "enter")
    machine.settle()


def add_two_loaders(machine):
    for number, bus in ((1, "nvme"), (2, "usb")):
        drive = machine.add_drive(bus, {LOADER: program("sample_boot")})
        machine.nvram.set_boot_option(number, f"Loader on {bus}", drive.full_path())
    machine.nvram.boot_order = [1, 2]


def test_f8_at_power_on_boots_the_chosen_drive(machine, setup):
    add_two_loaders(machine)
    machine.nvram.set("SetupTimeout", struct.pack("<H", 0xFFFF), SETUP)
    machine.start().wait_log("starting the post flow")
    machine.settle()
    machine.press("f8")
    setup.dialog("boot_popup")
    machine.press("down", "enter")
    machine.wait_log("sample boot: BootCurrent: 0002")


def test_many_long_boot_options_wrap_and_can_all_be_chosen(machine, setup):
    """Forty-four options of 115 characters, which wrap in lists and are cut short on buttons."""
    drive = machine.add_drive("usb", {LOADER: program("sample_boot")})
    machine.add_drive("usb", {})  # two blank sticks, for which the board writes options of one name
    machine.add_drive("usb", {})
    text = "Linux Boot Manager {:02} for the archive system on the second partition of the drive, kept as a fallback kernel"
    for number in range(1, 45):
        machine.nvram.set_boot_option(number, text.format(number), drive.full_path(None))
    machine.nvram.boot_order = [5, *range(1, 5), *range(6, 45)]
    setup.power_on().click_tab("Boot")
    machine.press(*["down"] * 4, "enter")  # the first boot option's drop-down
    machine.press("end", "up", "up", "up")  # past "Disabled" and the two sticks
    highlight = area_of(look(machine, "long_boot_drop_down"), CHOSEN)
    assert highlight and FORM[1] <= highlight[1] and highlight[3] <= FORM[3], "the highlight is on the form"
    machine.press("enter", "f7")
    machine.wait_screen(shows_zy_mode, "the ZY Mode page")
    keep(machine, "long_boot_zy_mode")  # whose clock and chart never rest
    setup.save_and_reset()
    machine.wait_log("starting the post flow")
    assert machine.nvram.boot_order[0] == 44

    machine.settle()
    machine.press("f8")
    setup.dialog()
    machine.press("end")
    look(machine, "long_boot_popup")
    machine.press("esc")  # boots by BootOrder, not the first option in NVRAM
    machine.wait_log("sample boot: BootCurrent: 002C")


def test_the_start_page_keeps_its_layout_and_leads_to_the_boot_pages(machine, setup):
    add_two_loaders(machine)
    setup.power_on()
    open_start_page(machine, setup)
    machine.click(*start_button(3))
    machine.press("-")
    look(machine, "boot_order")
    machine.press("esc", "enter")
    machine.settle()
    assert machine.nvram.boot_order == [2, 1]

    machine.drag(*start_button(2), *start_button(0))
    look(machine, "start")
    machine.click(*start_button(1))
    setup.page()
    setup.save_and_reset()
    setup.enter()
    assert struct.unpack("<5H", machine.nvram.get("FPLayoutOrder", LAYOUT)) == (7, 5, 6, 8, 9)
    assert machine.nvram.boot_order == [2, 1]

    open_start_page(machine, setup)
    machine.click(*start_button(4))
    machine.press("enter")
    machine.wait_log("sample boot: waiting for a key")


def test_the_led_mode_and_a_number_from_the_on_screen_keyboard_are_saved(machine, setup):
    setup.power_on().click_tab("Tuning")
    machine.click(*BCLK_FIELD)
    left, _, _, bottom = area_of(look(machine, "keypad"), WINDOW_FRAME)
    for column, row in ((2, 0), (1, 1), (3, 2)):  # 9, 5, Enter
        machine.click(left + 22 + 36 * column, bottom - 116 + 32 * row)
    assert not area_of(machine.settle(), WINDOW_FRAME)
    machine.press("f4", "down", "down", "enter")
    setup.save_and_reset()
    assert stored_clock(machine) == 95
    assert machine.nvram.get("Setup", SETUP)[315:317] == bytes(2)
    assert machine.nvram.get("SetupLedData", SETUP) == b"\1\1"


def test_a_profile_is_saved_exported_and_loaded_back(machine, setup):
    def open_profiles_with_clock(digits):
        setup.click_tab("Tuning")
        machine.click(*BCLK_FIELD)
        machine.type(digits + "\n")
        setup.click_tab("Tool")
        machine.click(*PROFILE_ROW)
        machine.settle()

    drive = machine.add_drive("usb", {"fast.CMO": bytes(5000)})
    setup.power_on()
    open_profiles_with_clock("105")
    machine.press("f2")
    machine.settle()
    machine.click(512, 384)
    look(machine, "keyboard")
    machine.type("fast\n\n")
    machine.press("ctrl+f2")
    machine.type("fast\n\n")
    look(machine, "user_profile")
    machine.press("esc", "enter")
    open_profiles_with_clock("110")
    machine.press("enter", "enter", "enter", "esc", "enter")
    setup.save_and_reset()
    machine.stop()
    assert stored_clock(machine) == 105
    assert sorted(drive.files()) == ["fast.CMO", "fast_setting.txt"]
    assert "\r\nBCLK Frequency (MHz) [105]\r\n" in drive.read("fast_setting.txt").decode("utf-16")


def test_the_start_page_runs_the_shell_and_leaves_setup(machine, setup, deliverable):
    with_deliverable(machine, deliverable)
    add_two_loaders(machine)
    machine.add_drive("usb", {"shell.efi": program("sample_boot")}, megabytes=8)
    setup.power_on()
    open_start_page(machine, setup)
    machine.click(*start_button(2))
    machine.wait_log(r"sample boot: File: .*shell\.efi")
    machine.wait_log("sample boot: waiting for a key")
    machine.press("esc")
    machine.settle()
    machine.click(*start_button(1))
    machine.wait_log("sample boot: BootCurrent: 0001")


def test_a_damaged_profile_is_refused_and_changes_nothing(machine, setup, deliverable):
    with_deliverable(machine, deliverable)
    machine.add_drive("usb", {"damaged.CMO": bytes(5000)})
    setup.power_on().click_tab("Tuning")
    machine.click(*BCLK_FIELD)
    machine.type("105\n")
    setup.click_tab("Tool")
    machine.click(*PROFILE_ROW)
    machine.settle()
    machine.press("enter", "enter")
    assert setup.dialog("profile_damaged")
    machine.press("enter", "esc", "enter")
    setup.save_and_reset()
    assert stored_clock(machine) == 105


def test_the_sick_driver_is_repaired_before_a_boot_and_from_its_page(machine, setup, deliverable):
    with_deliverable(machine, deliverable)
    drive = machine.add_drive("nvme", {LOADER: program("sample_boot")})
    machine.nvram.set_boot_option(1, "Loader", drive.full_path())
    machine.nvram.set_boot_option(2, "Drive cache", DRIVE_CACHE)
    machine.nvram.boot_order = [2, 1]
    machine.start().wait_log(REPAIRED)
    machine.wait_log("sample boot: BootCurrent: 0001")
    machine.stop()

    setup.power_on().click_tab("Advanced")
    machine.press("home", *["down"] * DRIVER_HEALTH_ROW, "enter")
    sick = look(machine, "driver_health")
    machine.click(*FIRST_LINE)
    assert look(machine, "controller_health") != sick
    machine.click(*FIRST_LINE)
    machine.wait_log(REPAIRED)
    assert setup.page() != sick


def test_a_row_held_at_the_end_of_a_long_boot_order_scrolls_it(machine, setup):
    drive = machine.add_drive("nvme", {LOADER: program("sample_boot")})
    numbers = list(range(1, 15))
    for number in numbers:
        machine.nvram.set_boot_option(number, f"Loader {number}", drive.full_path())
    machine.nvram.boot_order = numbers
    setup.power_on()
    open_start_page(machine, setup)
    machine.click(*start_button(3))
    machine.settle()
    machine.move(PROMPT_X + 400, 178)  # the first row
    machine.button(True)
    for y in range(200, 760, 40):
        machine.move(PROMPT_X + 400, y)
    look(machine, "boot_order_scrolled")  # once the list has come to its end
    machine.button(False)
    machine.press("esc", "enter")
    machine.settle()
    assert machine.nvram.boot_order == numbers[1:] + numbers[:1]
