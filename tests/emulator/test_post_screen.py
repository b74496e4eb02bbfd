"""What the user sees between power-on and boot: the logo, the password prompt and the text dialogs."""

import struct

import pytest
from PIL import Image, ImageChops

from emulator.board import BUILD, ROOT, program
from emulator.nvram import SETUP

PASSWORDS = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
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
