"""The graphical setup from DEL to saved settings, on the stock firmware's own HII database, variables and FAT."""

import io
import re
import struct

import pytest
from PIL import Image
from setup_screen import CLOCK, FORM, HELP, HOT_KEYS, LANGUAGE_BUTTON, LAST_MODIFIED, PROMPT_X, ROW_PITCH, TABS, VALUE_X
from setup_screen import DISCARD, DISCARD_AND_EXIT, DISCARD_AND_RESET, LOAD_DEFAULTS, RESTORE_USER_DEFAULTS
from setup_screen import MORE_THAN_A_PAGE, SAVE, SAVE_AND_EXIT, SAVE_AND_RESET, SAVE_USER_DEFAULTS
from setup_screen import HEADING, SetupScreen, dialog_card, shows_help
from test_post_screen import LOADER, PASSWORDS, encode

from emulator.board import program, volume
from emulator.nvram import SETUP

BOARD = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
BCLK_OFFSET = 2
BCLK_ROW = 275  # on the Tuning tab scrolled to its top
WARNING_OFFSET, WARNING_ROW = 360, 515  # the row on the Monitor tab scrolled to its end
CONFIGURED_ROW, SWITCH_ON_X = 227, 492  # on the IPv4 page of a stock network driver
# By tab, the places of the links among the rows that take the focus. Advanced ends in the stock drivers' forms.
SUB_PAGES = {"Main": [4], "Tuning": [8, 9], "Advanced": range(12), "Monitor": [0], "Boot": [1, 2, 3], "Tool": [3, 4]}
GENERAL_HELP_HEIGHT = 400  # its sixteen lines, where other boxes have a few
BY_EITHER = pytest.mark.parametrize("by_pointer", [False, True], ids=["keyboard", "pointer"])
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
    assert setup.power_on().tab == "Main"
    machine.press("f1")
    assert height(setup.dialog("general_help")) > GENERAL_HELP_HEIGHT
    machine.press("esc", "f10")
    no_changes = machine.screenshot().crop(setup.dialog("no_changes"))
    machine.press("esc", "right", "down", *"105", "enter", "f10")
    assert machine.screenshot().crop(setup.dialog()).tobytes() != no_changes.tobytes()
    machine.press("enter")
    machine.wait_log("board: power on")
    assert stored_clock(machine) == 105
    log = machine.nvram.get("BiosEventLog", BOARD).decode("utf-16-le")
    assert re.fullmatch(r"\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\]\0BCLK Frequency \(MHz\) \[100\]->\[105\]\0", log)

    setup.enter()
    machine.press("left", "left", "down", "down", "enter")  # Exit: Save Changes & Exit
    asked = setup.dialog()
    machine.press("enter")  # one that came too soon: the question opens with neither button chosen
    assert dialog_card(machine.settle()) == asked
    machine.press("home", "enter")
    machine.wait_log("sample boot: waiting for a key")


@pytest.mark.parametrize("hardware", ["simulated", "real"])
def test_a_change_by_pointer_is_saved_and_listed(machine, setup, deliverable, hardware):
    machine.volume = volume(deliverable, hardware)
    machine.add_drive("usb", {LOADER: program("sample_boot")})
    setup.power_on()
    forms = {setup.click_tab(title).crop(FORM).tobytes() for title in TABS}
    assert len(forms) == len(TABS)
    machine.click(*HOT_KEYS)
    assert height(setup.dialog()) > GENERAL_HELP_HEIGHT
    setup.click_cancel()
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
    setup.click_cancel()
    setup.exit_action(SAVE_AND_EXIT, by_pointer=True)
    machine.wait_log("sample boot: waiting for a key")


@BY_EITHER
def test_every_tab_and_sub_page_opens_scrolls_and_shows_help(machine, setup, by_pointer):
    def heading():
        return setup.page().crop(HEADING).tobytes()

    def move_focus(rows):
        setup.move_focus(rows, by_pointer)

    setup.power_on()
    headings = []
    for tab, places in SUB_PAGES.items():
        setup.go_to_tab(tab, by_pointer)
        for before, place in zip([0, *places], places):
            move_focus(place - before)
            link = setup.focused_row()
            assert shows_help(machine.screenshot()), (tab, place)
            if by_pointer:
                machine.click(PROMPT_X, link)
                headings.append(heading())
                machine.click(PROMPT_X, HEADING[1] + ROW_PITCH // 2)
            else:
                machine.press("enter")
                headings.append(heading())
                machine.press("end", "esc")
            assert setup.focused_row() == link, (tab, place)
    assert len(set(headings)) == len(headings)

    setup.go_to_tab("Tuning", by_pointer)
    move_focus(-MORE_THAN_A_PAGE)
    top = heading()
    move_focus(MORE_THAN_A_PAGE)
    bottom = heading()
    move_focus(-12)  # the view follows the focus only from its edge
    assert top != bottom != heading()


@BY_EITHER
def test_the_exit_actions_keep_and_drop_what_they_say(machine, setup, by_pointer):
    def clock_after(*rows):
        for row in rows:
            setup.exit_action(row, by_pointer)
            setup.page()
        return stored_clock(machine)

    def set_clock(value):
        setup.go_to_tab("Tuning", by_pointer)
        if by_pointer:
            machine.click(VALUE_X, BCLK_ROW)
            machine.type(str(value))  # and leaving the field commits it
        else:
            machine.press("home", "down", *str(value), "enter")

    def set_warning_temperature(value):
        """Which, unlike the clock, takes effect without a reset."""
        setup.go_to_tab("Monitor", by_pointer)
        setup.move_focus(MORE_THAN_A_PAGE, by_pointer)
        if by_pointer:
            machine.click(VALUE_X, WARNING_ROW)
            machine.settle()
            machine.type(str(value))
        else:
            machine.press("up", "up", *str(value), "enter")

    def close_message_box():
        if by_pointer:
            setup.click_button(0)
        else:
            setup.dialog()
            machine.press("enter")

    machine.add_drive("nvme", {LOADER: program("sample_boot")})
    setup.power_on()
    set_clock(105)
    assert clock_after(SAVE, SAVE_USER_DEFAULTS) == 105
    assert clock_after(LOAD_DEFAULTS, SAVE) == 100
    assert clock_after(RESTORE_USER_DEFAULTS, SAVE) == 105
    set_clock(110)
    assert clock_after(DISCARD, SAVE) == 105
    set_clock(110)
    setup.exit_action(DISCARD_AND_RESET, by_pointer)
    setup.enter()
    assert stored_clock(machine) == 105
    set_clock(110)
    setup.exit_action(SAVE_AND_RESET, by_pointer)

    setup.enter()
    assert stored_clock(machine) == 110
    machine.press("f12")  # with no USB drive
    setup.dialog("capture_failed")
    close_message_box()
    set_clock(115)
    setup.exit_action(DISCARD_AND_EXIT, by_pointer)
    machine.wait_log("sample boot: waiting for a key")
    assert stored_clock(machine) == 110
    machine.reset()
    setup.enter()
    set_warning_temperature(85)
    setup.exit_action(SAVE_AND_EXIT, by_pointer)
    machine.wait_log("sample boot: waiting for a key")
    assert machine.nvram.get("Setup", SETUP)[WARNING_OFFSET] == 85


@BY_EITHER
def test_a_stock_drivers_form_keeps_its_edit_over_a_reset(machine, setup, by_pointer):
    addresses = ["192.0.2.7", "255.255.255.0", "192.0.2.1"]
    machine.extra_arguments = NIC
    setup.power_on()
    setup.go_to_tab("Advanced", by_pointer)
    if by_pointer:
        setup.open_last_row(up=3)  # IPv4 Network Configuration
        machine.click(SWITCH_ON_X, CONFIGURED_ROW)
        for row, address in enumerate(addresses):
            setup.page()
            machine.click(VALUE_X, CONFIGURED_ROW + (2 + row) * ROW_PITCH)
            machine.type(address)
    else:
        machine.press("end", "up", "up", "up", "enter", "enter")  # IPv4 Network Configuration: Configured
        machine.press("down")
        for address in addresses:
            machine.press("down", *address, "enter")
    setup.save_and_reset(by_pointer)
    machine.stop()
    machine.programs = [program("edit_stock_varstore")]
    machine.start()
    assert machine.wait_log(r"varstore: address is '(.*)'")[1] == "192.0.2.7"


@BY_EITHER
def test_a_password_is_set_asked_for_changed_and_cleared(machine, setup, by_pointer):
    def edit_user_password(*fields):
        if by_pointer:
            setup.open_last_row()  # Security
            setup.page()
            setup.open_last_row()  # User Password
            setup.dialog("password")
            for row, field in enumerate(fields):
                setup.click_field(row)
                machine.type(field)
            setup.click_ok()
        else:
            machine.press("end", "enter", "end", "enter")
            setup.dialog("password")
            machine.type("".join(field + "\n" for field in fields) + "\n")

    def log_in(password):
        machine.wait_text("Enter Password")
        machine.type(password + "\n")
        setup.enter()

    def stored_user_password():
        return machine.nvram.get("QELOVMSetup", PASSWORDS)[:40]

    setup.power_on()
    edit_user_password("one1", "one1")
    setup.save_and_reset(by_pointer)
    log_in("ONE1")
    edit_user_password("one1", "two2", "two2")
    setup.save_and_reset(by_pointer)
    assert stored_user_password() == encode("two2")
    log_in("two2")
    edit_user_password("two2", "", "")
    setup.dialog("clear_password")
    setup.click_ok() if by_pointer else machine.press("enter")
    setup.save_and_reset(by_pointer)
    setup.enter()  # with no prompt in the way
    assert stored_user_password() == bytes(40)


@BY_EITHER
def test_the_language_can_be_chosen(machine, setup, by_pointer):
    english = setup.power_on().page()
    if by_pointer:
        machine.click(*LANGUAGE_BUTTON)
        setup.click_list_row(2)
    else:
        machine.press("home", "enter", "down", "down", "enter")  # Main: System Language
    assert setup.page().crop(FORM) != english.crop(FORM)
    if by_pointer:
        setup.exit_action(SAVE_AND_RESET, by_pointer)
    else:
        machine.press("f10")
        setup.dialog("german")
        machine.press("enter")
    machine.wait_log("starting the post flow")
    assert machine.nvram.get("PlatformLang") == b"de-DE\0"


@BY_EITHER
def test_the_clock_dialog_sets_the_clock_that_names_a_screenshot(machine, setup, by_pointer):
    drive = machine.add_drive("usb", {})
    setup.power_on().click_tab("Exit")
    for year, click in (("2100", setup.click_ok), ("2030", setup.click_cancel)):
        machine.click(*CLOCK)
        setup.dialog("date_time")
        # The minute too, so that the hour cannot turn before the screenshot is named.
        machine.press("2", "right", *"28", "right", *year, "right", "9", "right", *"30")
        click()
        shown = setup.page()
    machine.press("f12")
    setup.dialog("capture")
    if by_pointer:
        setup.click_list_row()
        setup.click_button(0)
    else:
        machine.press("enter")
        setup.dialog("captured")
        machine.press("enter")
    setup.page()
    machine.stop()

    [name] = drive.files()
    assert re.fullmatch(r"9702280930\d{2}\.BMP", name)
    file = drive.read(name)
    assert len(file) == 3_145_782
    assert Image.open(io.BytesIO(file)).convert("RGB").crop(FORM).tobytes() == shown.crop(FORM).tobytes()


@BY_EITHER
def test_another_drivers_form_and_boxes_are_graphical(machine, setup, by_pointer):
    machine.nvram.set("SetupTimeout", bytes(2), SETUP)
    machine.add_drive("usb", {LOADER: program("send_form")})
    machine.start()
    setup.page()
    machine.click(PROMPT_X, HEADING[1] + ROW_PITCH // 2) if by_pointer else machine.press("enter")
    setup.dialog("guest_message")
    setup.click_cancel() if by_pointer else machine.press("right", "enter")
    machine.wait_log("guest: message box EFI_SUCCESS 1")
    setup.dialog("guest_popup")
    if by_pointer:
        setup.click_list_row(1)  # which also closes it
    else:
        machine.press("down", "enter")
    machine.wait_log("guest: menu EFI_SUCCESS 2")
    machine.wait_log("guest: progress EFI_SUCCESS 10$")
    machine.wait_screen(dialog_card, "the progress box")
    machine.wait_log("guest: self-test done")
    setup.dialog("guest_leaves")
    setup.click_ok() if by_pointer else machine.press("home", "enter")  # Home picks Ok
    machine.wait_log("guest: SendForm EFI_SUCCESS")
