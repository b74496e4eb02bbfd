"""Works the graphical setup at 1024x768. The host cannot read its texts, so it goes by places and the theme's colours."""

import re
import struct

from PIL import Image, ImageChops

from emulator.board import ROOT
from emulator.nvram import SETUP

THEME = dict(re.findall(r"Color (\w+) = 0xFF(\w{6});", (ROOT / "src/pages/theme.h").read_text()))
PANEL, FOCUSED_ROW, CHOSEN, ACCENT = (
    tuple(bytes.fromhex(THEME[name])) for name in ("PANEL", "ACCENT_WASH", "ACCENT_FILL", "ACCENT")
)
TABS = ["My Favorites", "Main", "Tuning", "Advanced", "Monitor", "Boot", "Tool", "Exit"]
SCREEN_KEYBOARD_BAND = (240, 128, 64)
TAB_LEFT, TAB_WIDTH, TAB_UNDERLINE = 16, 124, (141, 144)
LANGUAGE_BUTTON, CLOCK, LAST_MODIFIED, HOT_KEYS = (76, 80), (940, 32), (378, 740), (700, 740)
FORM, HELP = (16, 160, 776, 624), (16, 632, 776, 712)
PROMPT_X, VALUE_X = 120, 600
DIALOG_PADDING, BUTTON_WIDTH, BUTTON_HEIGHT, BUTTON_GAP = 32, 144, 40, 8
ROW_PITCH, SEPARATOR_PITCH = 40, 16
# The first row of a form, which on a sub-page is the way back and names the page.
HEADING = (FORM[0], FORM[1] + 8, 400, FORM[1] + 8 + ROW_PITCH)
# The tool buttons at the top of the Advanced Mode.
VFAN_BUTTON, WIZARD_BUTTON = (380, 79), (590, 79)
# Rows enough to scroll any page; as many back up reach its top again.
MORE_THAN_A_PAGE = 30
# The Exit tab's rows, in order, with a separator before SAVE.
LOAD_DEFAULTS, SAVE_AND_RESET, SAVE_AND_EXIT, DISCARD_AND_EXIT, DISCARD_AND_RESET = range(5)
SAVE, DISCARD, SAVE_USER_DEFAULTS, RESTORE_USER_DEFAULTS = range(5, 9)
# A dialog's edit fields are right-aligned rows under its title.
FIELD_FROM_RIGHT, FIRST_FIELD, FIELD_PITCH = DIALOG_PADDING + 140, 96, 56


def area_of(screen, color):
    """The box around all pixels of exactly this colour, or None."""
    red, green, blue = ImageChops.difference(screen, Image.new("RGB", screen.size, color)).split()
    return ImageChops.lighter(ImageChops.lighter(red, green), blue).point(lambda level: 255 * (level == 0)).getbbox()


def shows_page(screen):
    return screen.size == (1024, 768) and screen.getpixel((HELP[0] + 4, HELP[1] + 4)) == PANEL


def tab_of(screen):
    """The tab that the accent underlines, or None off a page."""
    if not shows_page(screen):
        return None
    underline = area_of(screen.crop((0, TAB_UNDERLINE[0], 1024, TAB_UNDERLINE[1])), ACCENT)
    return underline and TABS[((underline[0] + underline[2]) // 2 - TAB_LEFT) // TAB_WIDTH]


def shows_help(screen):
    """Whether there is any text beside the help area's icon."""
    left, top, right, bottom = HELP
    return screen.crop((left + 56, top, right, bottom)).getcolors(1) is None


def dialog_card(screen):
    """Beneath a dialog the page is dimmed, so that only the card has the colour of a panel, and so has the board's
    on-screen keyboard, which a click into a field brings up below it."""
    if shows_page(screen):
        return None
    if keyboard := area_of(screen, SCREEN_KEYBOARD_BAND):
        screen = screen.crop((0, 0, screen.width, keyboard[1]))
    return area_of(screen, PANEL)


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
        self.tab = self.shown_tab()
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

    def shown_tab(self):
        """The one that the accent underlines."""
        return tab_of(self.page())

    def wait_for_tab(self, title):
        """The page of the tab before is a setup page too, and the click or the keys may have been read but not yet
        drawn."""
        self.tab = title
        self.machine.wait_screen(lambda screen: tab_of(screen) == title, f"the {title} tab")
        return self.page()

    def click_tab(self, title):
        self.machine.click(TAB_LEFT + TAB_WIDTH // 2 + TAB_WIDTH * TABS.index(title), 124)
        return self.wait_for_tab(title)

    def go_to_tab(self, title, by_pointer):
        """By a click, or by the arrow keys, which go round from the last tab to the first."""
        if by_pointer:
            return self.click_tab(title)
        steps = (TABS.index(title) - TABS.index(self.tab)) % len(TABS)
        self.machine.press(*(["right"] * steps if steps <= len(TABS) // 2 else ["left"] * (len(TABS) - steps)))
        return self.wait_for_tab(title)

    def exit_action(self, row, by_pointer):
        """Runs an action of the Exit tab and answers its question with Ok."""
        self.go_to_tab("Exit", by_pointer)
        if by_pointer:
            self.machine.click(PROMPT_X, self.row_of(row) + SEPARATOR_PITCH * (row >= SAVE))
            return self.click_ok()
        self.machine.press("home", *["down"] * row, "enter")
        self.dialog()
        # A question that could lose settings opens with neither button focused; Home picks the first, Ok.
        self.machine.press("home", "enter")

    def click_button(self, from_right):
        _, _, right, bottom = self.dialog()
        x = right - DIALOG_PADDING - BUTTON_WIDTH // 2 - from_right * (BUTTON_WIDTH + BUTTON_GAP)
        self.machine.click(x, bottom - DIALOG_PADDING - BUTTON_HEIGHT // 2)

    def row_of(self, row):
        """The height of a form row, counted from the top, when the rows above it are one line high."""
        return HEADING[1] + ROW_PITCH // 2 + row * ROW_PITCH

    def click_field(self, row):
        _, top, right, _ = self.dialog()
        self.machine.click(right - FIELD_FROM_RIGHT, top + FIRST_FIELD + row * FIELD_PITCH)

    def click_list_row(self, below_chosen=0, row_pitch=24):
        """Counting from a list's chosen row, which has the accent's fill."""
        beneath_header = 100  # whose picture has reds of its own
        left, top, right, bottom = area_of(self.machine.settle().crop((0, beneath_header, 1024, 768)), CHOSEN)
        self.machine.click((left + right) // 2, beneath_header + (top + bottom) // 2 + below_chosen * row_pitch)

    def move_focus(self, rows, by_pointer):
        """Down by the arrow keys, or by the wheel over the form, of which a notch moves the focus by one row."""
        if by_pointer:
            self.machine.move(PROMPT_X, HELP[1] - 100)
            self.machine.wheel(-rows)
            self.page()
        else:
            self.machine.press(*["down" if rows > 0 else "up"] * abs(rows))

    def open_last_row(self, up=0):
        """By pointer alone: the wheel takes the focus to the form's last row, or that many above it, and a click
        opens it. What opens may be a sub-page or a dialog, so this waits only for the screen to change and settle;
        the caller waits for what it expects."""
        self.move_focus(MORE_THAN_A_PAGE, by_pointer=True)
        self.move_focus(-up, by_pointer=True)
        self.machine.move(PROMPT_X, self.focused_row())
        before = self.machine.settle()
        self.machine.button(True)
        self.machine.button(False)
        self.machine.wait_screen(lambda screen: screen != before, "the row to open")
        return self.machine.settle()

    def click_ok(self):
        self.click_button(1)

    def click_cancel(self):
        self.click_button(0)

    def save_and_reset(self, by_pointer=False):
        """By F10, or by the Exit tab's row."""
        if by_pointer:
            self.exit_action(SAVE_AND_RESET, by_pointer)
        else:
            self.machine.press("f10")
            self.dialog()
            self.machine.press("enter")
        self.machine.wait_log("board: power on")
