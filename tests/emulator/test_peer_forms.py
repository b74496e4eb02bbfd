"""The driver beside peers that nobody here wrote: Debian's iPXE option ROMs, and a TPM of swtpm's."""

import subprocess
import tempfile
import time
from pathlib import Path

import pytest
from emulator.board import program
from emulator.nvram import SETUP
from setup_screen import SetupScreen

# iPXE publishes a form for each adapter. On e1000 it refuses every value; on rtl8139 it refuses an MTU but holds it
# all the same, until the next start.
TWO_ADAPTERS = ["-netdev", "hubport,id=a,hubid=0", "-device", "e1000,netdev=a",
                "-netdev", "hubport,id=b,hubid=0", "-device", "rtl8139,netdev=b"]
NAME = "iqn.2026-01.test.setup:peers"
BOARD = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
SECURE_BOOT_ROW = 9  # on the Advanced tab, the first of the stock firmware's forms


def test_refused_settings_are_reported_and_keep_no_other_from_being_saved(machine):
    machine.use_empty_volume()
    machine.programs = [program("peer_forms")]
    machine.extra_arguments = TWO_ADAPTERS
    machine.start().wait_log("peers: done")
    assert "peers: refused mtu: EFI_UNSUPPORTED" in machine.log
    assert "peers: refused mtu: EFI_PROTOCOL_ERROR" in machine.log
    assert machine.log.count("peers: refused") == 2

    machine.reset()
    assert machine.wait_log(r"peers: found iSCSI Initiator Name \[(.*)\]")[1] == NAME
    machine.wait_log("peers: done")


def test_a_change_in_another_drivers_form_is_listed_and_logged_by_a_save(machine):
    screen = SetupScreen(machine).power_on()
    screen.click_tab("Advanced")
    machine.press("home", *["down"] * SECURE_BOOT_ROW, "enter")
    screen.page()  # which opens on its first question, Secure Boot Mode
    machine.press("+")
    screen.save_and_reset()
    log = machine.nvram.get("BiosEventLog", BOARD).decode("utf-16-le")
    assert "\0Secure Boot Mode [Standard Mode]->[Custom Mode]\0" in log


@pytest.fixture
def tpm():
    """QEMU's arguments for a new TPM 2.0, served by swtpm until the test ends."""
    with tempfile.TemporaryDirectory(dir="/tmp") as state:  # a socket's path must be short
        socket = Path(state) / "tpm.sock"
        server = subprocess.Popen(["swtpm", "socket", "--tpm2", "--tpmstate", f"dir={state}",
                                   "--ctrl", f"type=unixio,path={socket}"])
        try:
            for _ in range(100):
                if socket.exists():
                    break
                time.sleep(0.05)
            yield ["-chardev", f"socket,id=tpm,path={socket}", "-tpmdev", "emulator,id=tpm,chardev=tpm",
                   "-device", "tpm-tis,tpmdev=tpm"]
        finally:
            server.terminate()
            server.wait()


# Its banks as a new TPM of swtpm's has them: SHA-1 and SHA-256 among them, where the board alone has only SHA-256.
SHA1_BANK, SHA256_BANK = 0x3F, 0x40


def test_the_trusted_computing_page_shows_the_banks_that_the_tpm_reports(machine, tpm):
    machine.extra_arguments = tpm
    machine.start().wait_log("starting the post flow")
    setup = machine.nvram.get("Setup", SETUP)
    assert (setup[SHA1_BANK], setup[SHA256_BANK]) == (1, 2)
