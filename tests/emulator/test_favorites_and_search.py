"""Favourites and search, on the stock firmware's own HII database and variables."""

import struct

from setup_screen import PANEL, SetupScreen
from test_setup import BOARD, stored_clock

from emulator.board import volume

TUNING_FORM = 10008
SEARCH_OK, EMPTY_RESULTS = (667, 91), (500, 600)


def stored_favorites(machine):
    return list(struct.iter_unpack("<HHH", machine.nvram.get("MyFav", BOARD)))


def press_slowly(machine, *keys):
    for key in keys:
        machine.press(key)
        machine.settle()


def test_edited_favorites_survive_a_reset(machine):
    setup = SetupScreen(machine).power_on()
    press_slowly(machine, "f3", "left", "down", "enter", "down", "enter")  # adds the second question of Tuning
    press_slowly(machine, "tab", "home", "del", "esc")  # removes the first default
    setup.save_and_reset()
    favorites = stored_favorites(machine)
    assert [prompt for _, prompt, _ in favorites[:2]] == [911, 1073]
    assert favorites[-1][2] == TUNING_FORM

    setup.enter()
    press_slowly(machine, "left", "end", *"105", "enter")
    setup.save_and_reset()
    assert stored_clock(machine) == 105
    assert stored_favorites(machine) == favorites


def test_a_search_result_is_edited_and_saved(machine):
    setup = SetupScreen(machine).power_on()
    press_slowly(machine, "f9", *"bclk", "enter", "tab", "tab", "tab", *"105", "enter", "esc")
    setup.save_and_reset()
    assert stored_clock(machine) == 105


def test_a_one_letter_query_is_refused_once(machine, deliverable):
    machine.volume = volume(deliverable, "simulated")
    SetupScreen(machine).power_on()
    press_slowly(machine, "f9", "a")
    machine.click(*SEARCH_OK)
    assert machine.settle().getpixel(EMPTY_RESULTS) != PANEL  # shaded beneath the message
    machine.press("enter")
    assert machine.settle().getpixel(EMPTY_RESULTS) == PANEL
