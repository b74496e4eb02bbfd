"""The boot manager over the stock firmware's drivers."""

import struct
import zlib
from pathlib import Path

import pytest

from emulator.board import program
from emulator.drives import DEFAULT_LOADER, file_nodes, node
from emulator.nvram import SETUP

FOREIGN_LOADER = Path("/usr/lib/systemd/boot/efi/systemd-bootx64.efi")
BUS_NODES = {"usb": "USB(", "nvme": "NVMe(", "sata": "Sata("}


def set_timeout(machine, seconds):
    machine.nvram.set("SetupTimeout", struct.pack("<H", seconds), SETUP)


def next_boot(machine):
    """What the sample boot program says of how it was started."""
    report = {label: machine.wait_log(f"sample boot: {label}: (.*)")[1] for label in ("BootCurrent", "Device", "File", "Optional data")}
    machine.wait_log("sample boot: waiting")
    return report


def add_options(machine, count):
    """Options 1 to `count`, in that order, all for one program; gives their values."""
    drive = machine.add_drive("nvme", {"os.efi": program("sample_boot")})
    machine.nvram.boot_order = range(1, count + 1)
    return [machine.nvram.set_boot_option(n, f"System {n}", drive.full_path("os.efi")) for n in range(1, count + 1)]


@pytest.mark.parametrize("bus", BUS_NODES)
def test_full_short_and_removable_paths_boot_in_turn(machine, bus):
    files = dict.fromkeys(["full.efi", "short.efi", DEFAULT_LOADER], program("sample_boot"))
    machine.add_drive("sata" if bus == "usb" else "usb", files)
    drive = machine.add_drive(bus, files)
    paths = [drive.full_path("missing.efi"), drive.full_path("full.efi"), drive.short_path("short.efi"), drive.full_path(None)]
    for number, path in enumerate(paths):
        machine.nvram.set_boot_option(0x10 + number, "System", path, bytes([0xA0 + number, 0, 7]))
    machine.nvram.boot_order = [0x10, 0x11, 0x12, 0x13]
    set_timeout(machine, 1)
    machine.start()
    for number, file in enumerate(["\\full.efi", "\\short.efi", "\\EFI\\BOOT\\BOOTX64.EFI"], 1):
        boot = next_boot(machine)
        assert (boot["BootCurrent"], boot["File"], boot["Optional data"]) == (f"001{number}", file, f"a{number}0007")
        assert BUS_NODES[bus] in boot["Device"]
        machine.press("esc")


def test_usb_class_option_finds_a_stick(machine, deliverable):
    machine.volume = machine.volume.with_stem(deliverable)
    machine.add_drive("usb", {DEFAULT_LOADER: program("sample_boot")})
    mass_storage = node(3, 15, "HHBBB", 0xFFFF, 0xFFFF, 8, 0xFF, 0xFF)
    machine.nvram.set_boot_option(5, "Any stick", mass_storage + file_nodes(None))
    machine.nvram.boot_order = [5]
    set_timeout(machine, 0)
    assert next_boot(machine.start())["BootCurrent"] == "0005"


def test_boot_next_counts_once_and_damaged_options_are_passed_over(machine):
    values = add_options(machine, 4)
    machine.nvram.set("Boot0001", b"\0" + values[0][1:])
    machine.nvram.set("Boot0004", values[3][:-5])
    machine.nvram.boot_order = [1, 9, 4, 3, 3]
    machine.nvram.set("BootNext", struct.pack("<H", 2))
    set_timeout(machine, 0)
    assert next_boot(machine.start())["BootCurrent"] == "0002"
    assert machine.nvram.boot_order == [3, 2, 1]
    machine.reset()
    assert next_boot(machine)["BootCurrent"] == "0003"


def test_hot_key_boots_its_option(machine):
    values = add_options(machine, 2)
    one_key, control = 1 << 30, 1 << 9
    machine.nvram.set("Key0040", struct.pack("<IIHHH", one_key | control, zlib.crc32(values[1]), 2, 0, ord("b")))
    set_timeout(machine, 0xFFFF)
    machine.start().wait_log("board: starting the post flow")
    machine.press("b", "ctrl+b")
    assert next_boot(machine)["BootCurrent"] == "0002"


def test_operating_system_can_ask_for_setup(machine):
    add_options(machine, 1)
    machine.nvram.set("OsIndications", struct.pack("<Q", 1))
    machine.start().wait_log("Entering setup")
    assert "sample boot" not in machine.log
    assert machine.nvram.get("OsIndications") == bytes(8)


def test_flow_that_skips_setup_says_when_nothing_boots(machine):
    machine.programs = [program("skip_setup")]
    machine.start().wait_text("No option to boot to.")
    machine.press("del")
    machine.wait_log("Entering setup")


def test_another_driver_uses_the_post_services(machine):
    machine.programs = [program("use_post_services")]
    set_timeout(machine, 0xFFFF)
    machine.start().wait_log("post services: status 2, EFI_SUCCESS")
    assert machine.screenshot().getpixel((0, 0)) == (0, 0, 255)
    machine.press("space")
    for text in ("Memory is fine", "The fan has stopped", "Go on without it?"):
        machine.wait_text(text)
    machine.press("right", "enter")
    machine.wait_log("post services: status 1, answer 1")


def test_a_boot_loader_that_we_did_not_write_starts_and_takes_keys(machine):
    files = {
        DEFAULT_LOADER: FOREIGN_LOADER,
        "os.efi": program("sample_boot"),
        "loader/loader.conf": b"timeout 600\n",
        "loader/entries/os.conf": b"title Sample system\nefi /os.efi\n",
    }
    machine.add_drive("nvme", files)
    set_timeout(machine, 0)
    machine.start().wait_text("Sample system")
    machine.wait_text("Reboot Into Firmware Interface")
    machine.press("enter")
    assert next_boot(machine)["File"] == "\\os.efi"
