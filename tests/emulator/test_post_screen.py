"""What the user sees between power-on and boot: the logo, the password prompt and the text dialogs."""

import re
import struct

import pytest
from PIL import Image, ImageChops

import console_font
from emulator.board import BUILD, ROOT, program
from emulator.nvram import SETUP
from hii_strings import Catalogue, Text

PASSWORDS = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
BOARD_LANGUAGE = "6E2F90A4-3C7B-4D15-B8E9-51A0D47C26F3"
PASSWORD_MULTIPLIER = 0x6D2B
TEXT_SCREEN, CENTRED_LOGO, SCALED_LOGO = range(3)
PROMPT_GREY = (0x98, 0x98, 0x98)
LOADER = "EFI/BOOT/BOOTX64.EFI"
PICTURES = BUILD / "generated/pictures/files"


def encode(password):
    if not password:
        return bytes(40)
    characters = password.upper().ljust(20, "\0")
    return struct.pack("<20H", *((ord(c) ^ k * PASSWORD_MULTIPLIER) & 0xFFFF for k, c in enumerate(characters, 1)))


def configure(machine, logo=CENTRED_LOGO, first="", second="", timeout=0xFFFF):
    machine.nvram.set("QELOVMSetup", encode(first) + encode(second) + bytes([logo]), PASSWORDS)
    machine.nvram.set("SetupTimeout", struct.pack("<H", timeout), SETUP)


def keep(machine, name):
    """Saves the screen for people to look at."""
    folder = ROOT / "build/screenshots"
    folder.mkdir(exist_ok=True)
    screen = machine.settle()
    screen.save(folder / f"{name}.png")
    return screen


def shows(screen, name, x, y):
    with Image.open(PICTURES / name) as picture:
        area = screen.crop((x, y, x + picture.width, y + picture.height))
        return ImageChops.difference(area, picture.convert("RGB")).getbbox() is None


def test_logo_and_prompt_give_way_to_the_text_screen_on_tab(machine):
    configure(machine)
    machine.start().wait_log("board: starting the post flow")
    screen = keep(machine, "post_logo")
    assert shows(screen, "post_logo.bmp", (screen.width - 320) // 2, screen.height * 382 // 1000 - 120)
    prompt_row = screen.crop((0, screen.height - 79, screen.width, screen.height - 60))
    left, _, right, _ = prompt_row.getbbox()
    assert {color for _, color in prompt_row.getcolors()} == {(0, 0, 0), PROMPT_GREY}
    assert abs(left - (screen.width - right)) < 8 and right - left > 8 * 47

    machine.press("tab")
    screen = keep(machine, "post_text_screen")
    assert shows(screen, "text_screen_logo.bmp", (screen.width - 100 * 8) // 2, (screen.height - 31 * 19) // 2)


def test_scaled_logo_is_in_the_acpi_tables(machine):
    configure(machine, SCALED_LOGO, timeout=2)
    machine.programs = [program("report_logo_and_access")]
    machine.add_drive("usb", {LOADER: program("report_logo_and_access")})
    machine.start()
    # The launch clears the screen, so the boot loader finds the logo no longer displayed.
    for displayed in (1, 0):
        table = bytes.fromhex(machine.wait_log(r"report: BGRT (\w+)")[1])
        bmp = bytes.fromhex(machine.wait_log(r"report: BMP (\w+)")[1])
        assert len(table) == 56 and sum(table) % 256 == 0
        assert table[10:24] == b"VELUNAQ E L \0\0"
        assert struct.unpack_from("<HBB8xII", table, 36) == (1, displayed, 0, 307, 140)
        assert struct.unpack_from("<2s16xiiHH", bmp) == (b"BM", 409, 307, 1, 24)


@pytest.mark.parametrize("password, system_access", [("user", 1), ("Admin!", 0)])
def test_each_password_gives_its_own_access(machine, password, system_access):
    configure(machine, first="user", second="admin!", timeout=2)
    machine.programs = [program("report_logo_and_access")]
    machine.add_drive("usb", {LOADER: program("sample_boot")})
    machine.start().wait_text("Enter Password")
    machine.type(password)
    keep(machine, "post_password")
    machine.press("enter")
    machine.wait_log(f"report: SystemAccess {system_access}")
    if system_access == 1:
        machine.press("del")  # Setup is closed to this user.
    machine.wait_log("sample boot: waiting for a key")


@pytest.mark.parametrize("size", [80, 82])
def test_a_record_that_the_system_rewrote_at_another_size_keeps_its_password(machine, size):
    record = encode("user") + encode("") + bytes([CENTRED_LOGO, 0])
    machine.nvram.set("QELOVMSetup", record[:size], PASSWORDS)
    machine.nvram.set("SetupTimeout", struct.pack("<H", 0), SETUP)
    machine.start().wait_text("Enter Password")


def test_three_wrong_passwords_lock_the_console(machine):
    configure(machine, first="user", timeout=0)
    machine.start().wait_text("Enter Password")
    for _ in range(3):
        machine.type("x\n")
        machine.wait_text("Invalid Password")
        locked = machine.settle()
        machine.press("enter")
    machine.type("user\n")
    assert keep(machine, "post_password_locked") == locked
    assert "board: starting the post flow" not in machine.log


def test_another_driver_can_use_every_dialog(machine):
    configure(machine, timeout=0)
    machine.add_drive("usb", {LOADER: program("show_dialogs")})
    machine.start()
    steps = [
        ("message", "Fan error", ["right"], "message box EFI_SUCCESS 1"),
        ("custom", "New processor", ["right", "right"], "custom box EFI_SUCCESS 2"),
        ("progress", "37%", [], "progress box"),
        ("menu", "Disabled", ["down"], "menu EFI_SUCCESS 3"),
        ("entry", "Enter Password", [*"4a!2", "tab", *"p!w"], "entry EFI_SUCCESS 42 p!w"),
    ]
    for name, text, keys, outcome in steps:
        machine.wait_text(text)
        machine.press(*keys)
        keep(machine, f"post_dialog_{name}")
        machine.press("enter")
        machine.wait_log(f"dialogs: {outcome}")


def translation(language, english):
    return Catalogue(ROOT / f"assets/strings/{language}.po").translate(Text(english, language))


def glyphs(text):
    """The text as the console font has it, as a mask."""
    bitmaps = console_font.read_bitmaps(set(text))
    parts = [Image.frombytes("1", (len(bitmaps[c]) // 2, 16), bitmaps[c]) for c in text]
    line, x = Image.new("1", (sum(part.width for part in parts), 16)), 0
    for part in parts:
        line.paste(part, (x, 0))
        x += part.width
    return line


def shows_in_white(screen, text):
    """Looks, cell by cell, for the longest stretch of the text that the platform's own font has no part in."""
    wanted = glyphs(max(re.findall(r"[^\0-\xff]+", text), key=len))
    ink = screen.convert("L").point(lambda level: 255 * (level == 255), "1")
    left, top = (screen.width - 100 * 8) // 2, (screen.height - 31 * 19) // 2 + console_font.ROWS_ABOVE
    corners = ((left + 8 * column, top + 19 * row) for row in range(31) for column in range(100))
    return any(ink.crop((x, y, x + wanted.width, y + 16)).tobytes() == wanted.tobytes() for x, y in corners)


@pytest.mark.parametrize("language", ["ru-RU", "ja-JP"])
def test_the_password_prompt_is_readable_in_narrow_and_wide_scripts(machine, language):
    configure(machine, first="user", timeout=0)
    machine.nvram.set("BoardLanguage", language.encode() + b"\0", BOARD_LANGUAGE)
    machine.start()
    machine.wait_screen(lambda screen: shows_in_white(screen, translation(language, "Enter Password")))
    machine.type("x\n")
    machine.wait_screen(lambda screen: shows_in_white(screen, translation(language, "Invalid Password")))
    screen = keep(machine, f"post_password_{language}")
    box = screen.crop(screen.getbbox())
    assert (0, 0, 0) not in {color for _, color in box.getcolors()}, "the rows of the box differ in length"
