"""Works the graphical setup at 1024x768. The host cannot read its texts, so it goes by places and the theme's colours."""

import re
import struct

from PIL import Image, ImageChops

from emulator.board import ROOT
from emulator.nvram import SETUP

THEME = dict(re.findall(r"Color (\w+) = 0xFF(\w{6});", (ROOT / "src/pages/theme.h").read_text()))
PANEL, FOCUSED_ROW = (tuple(bytes.fromhex(THEME[name])) for name in ("PANEL", "ACCENT_WASH"))
TABS = ["My Favorites", "Main", "Tuning", "Advanced", "Monitor", "Boot", "Tool", "Exit"]
LANGUAGE_BUTTON, CLOCK, LAST_MODIFIED = (76, 80), (940, 32), (378, 740)
FORM, HELP = (16, 160, 776, 624), (16, 632, 776, 712)
PROMPT_X, VALUE_X = 120, 600
DIALOG_PADDING, BUTTON_WIDTH, BUTTON_HEIGHT, BUTTON_GAP = 32, 144, 40, 8
ROW_PITCH, SEPARATOR_PITCH = 40, 16
# The first row of a form, which on a sub-page is the way back and names the page.
HEADING = (FORM[0], FORM[1] + 8, 400, FORM[1] + 8 + ROW_PITCH)
SAVE_AND_RESET_ROW = 1  # on the Exit tab
# The tool buttons at the top of the Advanced Mode.
VFAN_BUTTON, WIZARD_BUTTON = (380, 79), (590, 79)


def area_of(screen, color):
    """The box around all pixels of exactly this colour, or None."""
    red, green, blue = ImageChops.difference(screen, Image.new("RGB", screen.size, color)).split()
    return ImageChops.lighter(ImageChops.lighter(red, green), blue).point(lambda level: 255 * (level == 0)).getbbox()


def shows_page(screen):
    return screen.size == (1024, 768) and screen.getpixel((HELP[0] + 4, HELP[1] + 4)) == PANEL


def shows_help(screen):
    """Whether there is any text beside the help area's icon."""
    left, top, right, bottom = HELP
    return screen.crop((left + 56, top, right, bottom)).getcolors(1) is None


def dialog_card(screen):
    """Beneath a dialog the page is dimmed, so that only the card has the colour of a panel."""
    return None if shows_page(screen) else area_of(screen, PANEL)


class SetupScreen:
    def __init__(self, machine):
        self.machine = machine

    def power_on(self):
        self.machine.nvram.set("SetupTimeout", struct.pack("<H", 0xFFFF), SETUP)
        self.machine.start()
        return self.enter()

    def enter(self):
        self.machine.wait_log("starting the post flow")
        self.machine.settle()
        self.machine.press("del")
        self.page()
        return self

    def page(self):
        self.machine.wait_screen(shows_page, "a setup page")
        return self.machine.settle()

    def dialog(self, keep_as=None):
        self.machine.wait_screen(dialog_card, "a dialog")
        screen = self.machine.settle()
        if keep_as:
            (ROOT / "build/screenshots").mkdir(exist_ok=True)
            screen.save(ROOT / f"build/screenshots/setup_{keep_as}.png")
        return dialog_card(screen)

    def focused_row(self):
        """Its height on the screen."""
        left, top, _, bottom = FORM
        _, first, _, last = area_of(self.page().crop((left, top, left + 32, bottom)), FOCUSED_ROW)
        return top + (first + last) // 2

    def click_tab(self, title):
        self.machine.click(78 + 124 * TABS.index(title), 124)
        return self.page()

    def click_button(self, from_right):
        _, _, right, bottom = self.dialog()
        x = right - DIALOG_PADDING - BUTTON_WIDTH // 2 - from_right * (BUTTON_WIDTH + BUTTON_GAP)
        self.machine.click(x, bottom - DIALOG_PADDING - BUTTON_HEIGHT // 2)

    def click_ok(self):
        self.click_button(1)

    def click_cancel(self):
        self.click_button(0)

    def row_of(self, row):
        """The height of a form row, counted from the top, when the rows above it are one line high."""
        return HEADING[1] + ROW_PITCH // 2 + row * ROW_PITCH

    def save_and_reset(self, by_pointer=False):
        if by_pointer:
            self.click_tab("Exit")
            self.machine.click(PROMPT_X, self.row_of(SAVE_AND_RESET_ROW))
            self.click_ok()
        else:
            self.machine.press("f10")
            self.dialog()
            self.machine.press("enter")
        self.machine.wait_log("board: power on")
