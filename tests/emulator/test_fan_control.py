"""V-Fan Control, from F6 to the simulated controller's registers and the saved variable."""

import pytest
from setup_screen import VFAN_BUTTON, SetupScreen

from emulator.board import ROOT, volume
from emulator.nvram import SETUP

PLOT_LEFT, PLOT_WIDTH, PLOT_TOP, PLOT_HEIGHT = 353, 550, 277, 237
PROFILE_ROW, PROFILE_LEFT, PROFILE_PITCH = 600, 348, 104  # Standard, Silent, Turbo, Full Speed, Manual
STANDARD, SILENT, TURBO, FULL_SPEED, MANUAL = range(5)
APPLY, EXIT = (712, 668), (880, 668)


def on_plot(degrees, percent):
    return PLOT_LEFT + round(degrees * PLOT_WIDTH / 100), PLOT_TOP + round((100 - percent) * PLOT_HEIGHT / 100)


@pytest.mark.parametrize("by", ["keyboard", "pointer"])
def test_the_profiles_and_a_moved_curve_reach_the_controller_and_are_saved(machine, deliverable, by):
    machine.volume = volume(deliverable)
    setup = SetupScreen(machine).power_on()
    machine.press("f6") if by == "keyboard" else machine.click(*VFAN_BUTTON)
    machine.settle()
    # The knee's temperature, or the duty. By keys the slider goes round the end of its row back to Standard.
    shown = STANDARD
    for profile, register in ((SILENT, "2:10 = 46"), (TURBO, "2:10 = 37"), (FULL_SPEED, "0:63 = FF"),
                              (STANDARD, "2:10 = 41"), (MANUAL, "2:10 = 2D")):
        if by == "keyboard":
            steps = (profile - shown) % 5
            machine.press(*(["right"] * steps if steps <= 2 else ["left"] * (5 - steps)), "enter")
        else:
            machine.click(PROFILE_LEFT + profile * PROFILE_PITCH, PROFILE_ROW)
        shown = profile
        machine.wait_log(f"board: monitor {register}")

    # The first movable point, from 25 degrees and 20 percent to 35 and 50.
    if by == "keyboard":
        machine.press("up", "enter", *["right"] * 10, "pageup", "pageup", "pageup", "esc")
    else:
        machine.drag(*on_plot(25, 20), *on_plot(35, 50))
    (ROOT / "build/screenshots").mkdir(exist_ok=True)
    machine.settle().save(ROOT / f"build/screenshots/fan_control_{deliverable}.png")
    machine.press("down", "down", "right", "enter") if by == "keyboard" else machine.click(*APPLY)
    machine.wait_log("board: monitor 0:61 = 23")
    machine.wait_log("board: monitor 0:63 = 80")

    machine.press("esc") if by == "keyboard" else machine.click(*EXIT)
    setup.page()
    setup.save_and_reset(by_pointer=by == "pointer")
    stored = machine.nvram.get("VFan", SETUP)
    assert (stored[0], stored[1], stored[17], stored[19]) == (3, 3, 35, 50)
