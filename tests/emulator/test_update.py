"""ZY Flash from the first key to the reset: real update images, the stock FAT and network stack, and real peers."""

import random
import struct

import pytest
from pack_update import pack_update
from setup_screen import area_of, dialog_card

from emulator.board import SAMPLE_UPDATE, program, volume
from emulator.network import SAMPLE_KEYS, stranger_keys
from emulator.nvram import BOARD, NV_BS, SETUP

UPDATE_REQUEST = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
NETWORK_STACK = "D1405D16-7AFC-4695-BB12-41459D3695A2"
BOOT_ON_FLASH_UPDATE = 0x12
BAR_COLOR = (0xF0, 0x80, 0x40)
FIRMWARE = random.Random(1).randbytes(1 << 20)
ADDRESSES = "192.0.2.7.255.255.255.0.192.0.2.1.203.0.113.53"
CAPSULE_SIZE_OFFSET, FIRMWARE_OFFSET = 24, 28  # In an image's header.


def image(keys=SAMPLE_KEYS, **options):
    return pack_update(program("update_driver"), FIRMWARE, *keys, **options)


def flash_holds(machine, firmware):
    return machine.flash.read_bytes().rstrip(b"\0") == firmware.rstrip(b"\0")


def answer(machine, log):
    """Presses Enter in the dialog that follows this line of the log."""
    machine.wait_log(log)
    machine.settle()
    machine.press("enter")


def start_in_utility(machine):
    machine.nvram.set("EnterZyUpdate", b"\1", UPDATE_REQUEST, NV_BS)
    machine.start()
    answer(machine, "entering ZY Flash")  # Selects the drives.


def connect(machine, network, link="dhcp"):
    machine.nvram.set("NetworkStackVar", struct.pack("<Q", 1), NETWORK_STACK)
    machine.nvram.set("Setup", bytes(646), SETUP)
    network.plug_in()
    start_in_utility(machine)
    machine.press("right", "enter", "enter")
    choose_link(machine, link)


def choose_link(machine, link):
    if link == "fixed":
        machine.press("right", "right", "enter", "enter")
        machine.press(*(key.replace(".", "tab") for key in ADDRESSES), "tab", "enter")
    elif link == "dhcp":
        machine.press("enter", "enter")
    else:
        account, password = link.split()
        machine.press("right", "enter", "enter", *account, "tab", *password, "tab", "enter")


def download_and_flash(machine):
    answer(machine, "version 2502 offered")
    answer(machine, "version 2502 accepted")
    machine.wait_log("Update: flashed")
    machine.wait_log("board: power on")
    assert flash_holds(machine, FIRMWARE)


def test_the_sample_on_a_stick_is_flashed_with_a_moving_bar(machine, deliverable):
    machine.volume = volume(deliverable)
    machine.add_drive("usb", {"BIOS/SAMPLE.CAP": SAMPLE_UPDATE})
    start_in_utility(machine)
    machine.press("enter", "enter", "enter", "end", "enter", "enter")  # The drives, the stick, BIOS, the file, Yes.
    answer(machine, "version 2502 accepted")
    bar = area_of(machine.wait_screen(lambda screen: area_of(screen, BAR_COLOR), "the bar"), BAR_COLOR)
    machine.wait_screen(lambda screen: area_of(screen, BAR_COLOR) not in (None, bar), "the bar to move")
    machine.wait_log("board: power on")
    assert flash_holds(machine, volume().read_bytes())
    assert machine.nvram.get("EnterZyUpdate", UPDATE_REQUEST) == b"\0"


def test_a_capsule_is_flashed_unasked(machine, tmp_path):
    (tmp_path / "capsule").write_bytes(image())
    machine.extra_arguments = ["-fw_cfg", f"name=opt/setupfront/capsule,file={tmp_path / 'capsule'}"]
    machine.nvram.set("NextBootMode", bytes([BOOT_ON_FLASH_UPDATE]), BOARD)
    machine.add_drive("usb", {"EFI/BOOT/BOOTX64.EFI": program("sample_boot")})
    machine.start().wait_log("Update: flashed")
    machine.wait_log("sample boot: waiting for a key")
    assert flash_holds(machine, FIRMWARE)


def test_bad_files_and_a_failed_flash_are_reported(machine):
    good = image()
    damaged = good[:5000] + bytes([good[5000] ^ 1]) + good[5001:]
    # The signed driver alone, which must not look for its firmware beyond the end of the file, whether or not the
    # header says how long the file is.
    (start,) = struct.unpack_from("<H", good, FIRMWARE_OFFSET)
    cut = good[:start] + good[start + len(FIRMWARE) :]
    driver_only = bytearray(cut)
    struct.pack_into("<I", driver_only, CAPSULE_SIZE_OFFSET, len(driver_only))
    files = {"1.CAP": FIRMWARE, "2.CAP": image(model="ANOTHER BOARD"), "3.CAP": damaged, "4.CAP": bytes(driver_only)}
    machine.add_drive("usb", files | {"5.CAP": cut, "6.CAP": good})
    machine.extra_arguments = ["-fw_cfg", "name=opt/setupfront/write-protect,string=1"]
    start_in_utility(machine)
    machine.press("enter", "enter")
    for log in ("no update driver", "says: The image is for another board", "says: The image is damaged",
                "says: The image holds no firmware", "shorter than its header says"):
        machine.press("enter", "enter")
        answer(machine, log)
        machine.press("down")
    machine.press("enter", "enter")
    answer(machine, "version 2502 accepted")
    machine.wait_log("failed: The flash is write-protected")
    card = dialog_card(machine.settle())
    machine.press("enter")
    assert dialog_card(machine.settle()) != card
    assert flash_holds(machine, b"")


def test_the_network_stack_is_enabled_on_the_way_to_an_update_by_dhcp(machine, network):
    update = image()
    stick = machine.add_drive("usb")
    network.publish_update(2502, update)
    network.plug_in()
    start_in_utility(machine)
    machine.press("right", "enter", "enter", "enter")  # Via the Internet, and Yes.
    machine.wait_log("board: power on")
    answer(machine, "entering ZY Flash")
    machine.press("right", "enter", "enter")
    choose_link(machine, "dhcp")
    download_and_flash(machine)
    assert stick.read("UPDATE.CAP") == update


@pytest.mark.parametrize("link, authentication, peers", [
    ("fixed", None, "ours"), ("user secret", "pap", "ours"), ("user secret", "chap", "ours"),
    # busybox httpd, udhcpd and unbound.
    ("dhcp", None, "debian"),
], ids=["fixed", "pap", "chap", "dhcp_debian"])
def test_an_update_over_the_other_links(machine, network, link, authentication, peers):
    update = image()
    stick = machine.add_drive("usb")
    network.authentication = authentication
    network.peers = peers
    network.publish_update(2502, update)
    connect(machine, network, link)
    download_and_flash(machine)
    assert stick.read("UPDATE.CAP") == update


@pytest.mark.parametrize("fault, log", [
    ("same_version", "up to date"),
    ("wrong_password", "not connected"),
    ("silent_server", "no index"),
    ("missing_archive", "no download"),
    ("cut_connection", "no download"),
    ("bad_crc", "no download"),
    ("foreign_key", "not signed by us"),
])
def test_a_message_and_nothing_else(machine, network, tmp_path, fault, log):
    stick = machine.add_drive("usb")
    network.faults = {fault} - {"same_version", "wrong_password", "foreign_key"}
    update = image(stranger_keys(tmp_path) if fault == "foreign_key" else SAMPLE_KEYS)
    network.publish_update(2501 if fault == "same_version" else 2502, update)
    connect(machine, network, "user guess" if fault == "wrong_password" else "dhcp")
    if log in ("no download", "not signed by us"):
        answer(machine, "version 2502 offered")
    machine.wait_log(f"Update: {log}")
    card = dialog_card(machine.settle())
    machine.press("enter")
    assert dialog_card(machine.settle()) != card
    assert flash_holds(machine, b"") and not stick.files()


def test_the_server_may_close_the_connection_while_the_offer_is_read(machine, network):
    network.faults = {"short_keepalive"}
    network.publish_update(2502, image())
    connect(machine, network, "dhcp")
    download_and_flash(machine)
    assert "connecting again" in machine.log


def test_esc_ends_a_wait_on_the_network(machine, network):
    network.faults = {"silent_server"}
    network.publish_update(2502, image())
    connect(machine, network, "dhcp")
    machine.wait_log("RemoteIP = ")
    card = dialog_card(machine.settle())
    machine.press("esc")
    machine.wait_log("Update: cancelled", timeout=10)  # The server would have kept it waiting for 20 s.
    assert "Update: no index" not in machine.log
    assert dialog_card(machine.settle()) != card
