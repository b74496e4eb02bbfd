"""The graphical setup from DEL to saved settings, on the stock firmware's own HII database, variables and FAT."""

import io
import re
import struct

import pytest
from PIL import Image
from setup_screen import CLOCK, FORM, HELP, LANGUAGE_BUTTON, LAST_MODIFIED, PROMPT_X, TABS, VALUE_X
from setup_screen import HEADING, ROW_PITCH, SEPARATOR_PITCH, SetupScreen, dialog_card, shows_help
from test_post_screen import LOADER, PASSWORDS, encode

from emulator.board import program, volume
from emulator.nvram import SETUP

BOARD = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
BCLK_OFFSET = 2
# By tab, the places of the links among the rows that take the focus. Advanced ends in the stock drivers' forms.
SUB_PAGES = {"Main": [4], "Tuning": [8, 9], "Advanced": range(12), "Monitor": [0], "Boot": [1, 2, 3], "Tool": [3, 4]}
LOAD_DEFAULTS, DISCARD_AND_EXIT, DISCARD_AND_RESET = 0, 3, 4
SAVE, DISCARD, SAVE_USER_DEFAULTS, RESTORE_USER_DEFAULTS = 5, 6, 7, 8
NIC = ["-netdev", "hubport,id=hub,hubid=0", "-device", "virtio-net-pci,netdev=hub,romfile="]


@pytest.fixture
def setup(machine, deliverable):
    machine.volume = volume(deliverable, "simulated")
    return SetupScreen(machine)


def stored_clock(machine):
    return struct.unpack_from("<H", machine.nvram.get("Setup", SETUP), BCLK_OFFSET)[0]


def height(card):
    return card[3] - card[1]


@pytest.mark.parametrize("hardware", ["simulated", "real"])
def test_a_change_by_keyboard_is_saved_and_the_machine_boots(machine, setup, deliverable, hardware):
    machine.volume = volume(deliverable, hardware)
    machine.extra_arguments = NIC
    machine.add_drive("usb", {LOADER: program("sample_boot")})
    setup.power_on()
    machine.press("f1")
    setup.dialog("general_help")
    machine.press("esc", "right", "down", *"105", "enter")
    setup.save_and_reset()
    assert stored_clock(machine) == 105
    log = machine.nvram.get("BiosEventLog", BOARD).decode("utf-16-le")
    assert re.fullmatch(r"\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\]\0BCLK Frequency \(MHz\) \[100\]->\[105\]\0", log)

    setup.enter()
    machine.press("left", "left", "down", "down", "enter")  # Exit: Save Changes & Exit
    setup.dialog()
    machine.press("enter")
    machine.wait_log("sample boot: waiting for a key")


def test_a_change_by_pointer_is_saved_and_listed(machine, setup):
    setup.power_on()
    forms = {setup.click_tab(title).crop(FORM).tobytes() for title in TABS}
    assert len(forms) == len(TABS)
    machine.click(*LAST_MODIFIED)
    without_log = setup.dialog()
    setup.click_cancel()

    top = setup.click_tab("Tuning")
    machine.click(VALUE_X, setup.focused_row() + ROW_PITCH)
    machine.type("105")
    assert setup.page().crop(HELP) != top.crop(HELP)
    setup.click_tab("Exit")
    machine.click(PROMPT_X, setup.focused_row() + ROW_PITCH)  # Save Changes & Reset
    setup.dialog("save_changes")
    setup.click_ok()
    setup.enter()
    assert stored_clock(machine) == 105
    machine.click(*LAST_MODIFIED)
    assert height(setup.dialog("last_modified")) > height(without_log)


def test_every_tab_and_sub_page_opens_scrolls_and_shows_help(machine, setup):
    def heading():
        return setup.page().crop(HEADING).tobytes()

    setup.power_on()
    headings = []
    for tab, places in SUB_PAGES.items():
        setup.click_tab(tab)
        for before, place in zip([0, *places], places):
            machine.press(*["down"] * (place - before))
            link = setup.focused_row()
            assert shows_help(machine.screenshot()), (tab, place)
            if len(headings) % 2:
                machine.click(PROMPT_X, link)
                headings.append(heading())
                machine.click(PROMPT_X, HEADING[1] + ROW_PITCH // 2)
            else:
                machine.press("enter")
                headings.append(heading())
                machine.press("end", "esc")
            assert setup.focused_row() == link, (tab, place)
    assert len(set(headings)) == len(headings)

    setup.click_tab("Tuning")
    machine.press("home")
    top = heading()
    machine.press("end")
    bottom = heading()
    machine.move(PROMPT_X, HELP[1] - 100)
    machine.wheel(12)  # a notch moves the focus by one row, and the view follows only from its edge
    assert top != bottom != heading()


@pytest.mark.parametrize("deliverable, by_pointer", [("SetupFront", False), ("SetupFrontG6", True)])
def test_the_exit_actions_keep_and_drop_what_they_say(machine, setup, by_pointer):
    def run(row):
        setup.click_tab("Exit")
        if by_pointer:
            machine.click(PROMPT_X, setup.row_of(row) + SEPARATOR_PITCH * (row >= SAVE))
            return setup.click_ok()
        machine.press("home", *["down"] * row, "enter")
        setup.dialog()
        machine.press("enter")

    def clock_after(*rows):
        for row in rows:
            run(row)
            setup.page()
        return stored_clock(machine)

    def set_clock(*keys):
        setup.click_tab("Tuning")
        machine.press(*keys, "enter")

    machine.add_drive("nvme", {LOADER: program("sample_boot")})
    setup.power_on()
    set_clock("down", *"105")
    assert clock_after(SAVE, SAVE_USER_DEFAULTS) == 105
    assert clock_after(LOAD_DEFAULTS, SAVE) == 100
    assert clock_after(RESTORE_USER_DEFAULTS, SAVE) == 105
    set_clock(*"110")
    assert clock_after(DISCARD, SAVE) == 105
    set_clock(*"110")
    run(DISCARD_AND_RESET)

    setup.enter()
    machine.press("f12")
    setup.dialog("capture_failed")
    machine.press("enter")
    set_clock("down", *"110")
    run(DISCARD_AND_EXIT)
    machine.wait_log("sample boot: waiting for a key")
    assert stored_clock(machine) == 105


def test_a_stock_drivers_form_keeps_its_edit_over_a_reset(machine, setup):
    machine.extra_arguments = NIC
    setup.power_on().click_tab("Advanced")
    machine.press("end", "up", "up", "up", "enter", "down", "enter")  # IPv4 Network Configuration: Configured
    machine.press("down", "down", *"192.0.2.7\n", "down", *"255.255.255.0\n", "down", *"192.0.2.1\n")
    setup.save_and_reset()
    machine.stop()
    machine.programs = [program("edit_stock_varstore")]
    machine.start()
    assert machine.wait_log(r"varstore: address is '(.*)'")[1] == "192.0.2.7"


def test_a_password_is_set_asked_for_changed_and_cleared(machine, setup):
    def edit_user_password(*fields):
        machine.press("end", "enter", "end", "enter")
        setup.dialog("password")
        machine.type("".join(field + "\n" for field in fields) + "\n")

    def log_in(password):
        machine.wait_text("Enter Password")
        machine.type(password + "\n")
        setup.enter()

    setup.power_on()
    edit_user_password("one1", "one1")
    setup.save_and_reset()
    log_in("ONE1")
    edit_user_password("one1", "two2", "two2")
    setup.save_and_reset()
    assert machine.nvram.get("QELOVMSetup", PASSWORDS)[:40] == encode("two2")
    log_in("two2")
    edit_user_password("two2", "", "")
    setup.click_ok()
    setup.save_and_reset()
    machine.wait_log("starting the post flow")


def test_the_language_can_be_chosen(machine, setup):
    english = setup.power_on().click_tab("Exit")
    machine.click(*LANGUAGE_BUTTON)
    machine.press("down", "down", "enter")
    assert setup.page().crop(FORM) != english.crop(FORM)
    machine.press("f10")
    setup.dialog("german")
    setup.click_ok()
    machine.wait_log("starting the post flow")
    assert machine.nvram.get("PlatformLang") == b"de-DE\0"


def test_the_clock_dialog_sets_the_clock_that_names_a_screenshot(machine, setup):
    drive = machine.add_drive("usb", {})
    setup.power_on().click_tab("Exit")
    for year, click in (("2100", setup.click_ok), ("2030", setup.click_cancel)):
        machine.click(*CLOCK)
        setup.dialog("date_time")
        machine.press("2", "right", *"28", "right", *year, "right", "9")
        click()
        shown = setup.page()
    machine.press("f12")
    setup.dialog()
    machine.press("enter")
    setup.click_button(0)
    setup.page()
    machine.stop()

    [name] = drive.files()
    assert re.fullmatch(r"97022809\d{4}\.BMP", name)
    file = drive.read(name)
    assert len(file) == 3_145_782
    assert Image.open(io.BytesIO(file)).convert("RGB").crop(FORM).tobytes() == shown.crop(FORM).tobytes()


def test_another_drivers_form_and_boxes_are_graphical(machine, setup):
    machine.nvram.set("SetupTimeout", bytes(2), SETUP)
    machine.add_drive("usb", {LOADER: program("send_form")})
    machine.start()
    setup.page()
    machine.press("enter")
    setup.dialog("guest_message")
    setup.click_cancel()
    machine.wait_log("guest: message box EFI_SUCCESS 1")
    setup.dialog("guest_popup")
    machine.press("down", "enter")
    machine.wait_log("guest: menu EFI_SUCCESS 2")
    machine.wait_log("guest: progress EFI_SUCCESS 10$")
    machine.wait_screen(dialog_card, "the progress box")
    machine.wait_log("guest: self-test done")
    setup.click_ok()
    machine.wait_log("guest: SendForm EFI_SUCCESS")
