"""V-Fan Control, from F6 to the simulated controller's registers and the saved variable."""

from setup_screen import SetupScreen

from emulator.board import ROOT
from emulator.nvram import SETUP

PLOT_LEFT, PLOT_WIDTH, PLOT_TOP, PLOT_HEIGHT = 353, 550, 277, 237
MANUAL, APPLY = (764, 600), (712, 668)


def on_plot(degrees, percent):
    return PLOT_LEFT + round(degrees * PLOT_WIDTH / 100), PLOT_TOP + round((100 - percent) * PLOT_HEIGHT / 100)


def test_profiles_by_key_and_a_dragged_curve_reach_the_controller_and_are_saved(machine):
    setup = SetupScreen(machine).power_on()
    machine.press("f6")
    machine.settle()
    # Silent, Turbo, Full Speed and, round the end of the row, Standard: the knee's temperature, or the duty.
    for steps, register in ((1, "2:10 = 46"), (1, "2:10 = 37"), (1, "0:63 = FF"), (2, "2:10 = 41")):
        machine.press(*["right"] * steps, "enter")
        machine.wait_log(f"board: monitor {register}")

    machine.click(*MANUAL)
    machine.wait_log("board: monitor 2:10 = 2D")
    machine.drag(*on_plot(25, 20), *on_plot(35, 50))
    (ROOT / "build/screenshots").mkdir(exist_ok=True)
    machine.settle().save(ROOT / "build/screenshots/fan_control.png")
    machine.click(*APPLY)
    machine.wait_log("board: monitor 0:61 = 23")
    machine.wait_log("board: monitor 0:63 = 80")

    machine.press("esc")
    setup.page()
    setup.save_and_reset()
    stored = machine.nvram.get("VFan", SETUP)
    assert (stored[0], stored[1], stored[17], stored[19]) == (3, 3, 35, 50)
