"""The network clients on the stock firmware's stack, against real peers."""

import random
import re

import pytest

from emulator.board import program
from emulator.network import signed

SUCCESS, INVALID_PARAMETER, UNSUPPORTED, NO_MEDIA, TIMEOUT = 0, 2, 3, 12, 18
PROTOCOL_ERROR, SECURITY_VIOLATION, CRC_ERROR, CONNECTION_FIN = 24, 26, 27, 104
OLDER_FILE = bytes(3 << 20)


def signed_image(folder, trusted=True):
    """A megabyte that does not compress, so that the download takes many full segments."""
    unsigned = folder / "unsigned.efi"
    unsigned.write_bytes(program("sample_boot").read_bytes() + random.Random(1).randbytes(1 << 20))
    return signed(unsigned, folder, trusted)


def fetch(machine, network, link, image, name="UPDATE.CAP", files=None):
    """Gives the USB stick, the step at which the program ended, and that step's status."""
    stick = machine.add_drive("usb", {name: OLDER_FILE} if files is None else files)
    network.publish_update(2502, image, "../EFI/" + name)
    network.plug_in()
    machine.programs = [program("use_network")]
    machine.extra_arguments += ["-fw_cfg", f"name=opt/setupfront/network,string={link}"]
    end = machine.start().wait_log(r"network: ended at (\w+) with (\w+)\.")
    return stick, end[1], int(end[2], 16)


@pytest.mark.parametrize("link, authentication, address, peers", [
    ("dhcp", None, r"192\.0\.2\.1\d\d", "ours"),
    ("fixed", None, r"192\.0\.2\.7", "ours"),
    ("user secret", "pap", r"10\.64\.0\.2", "ours"),
    ("user secret", "chap", r"10\.64\.0\.2", "ours"),
    ("user secret", None, r"10\.64\.0\.2", "ours"),
    # Servers that are not ours: busybox httpd closes the connection after each response.
    ("dhcp", None, r"192\.0\.2\.1\d\d", "debian"),
    ("fixed", None, r"192\.0\.2\.7", "debian"),
    ("user secret", "chap", r"10\.64\.0\.2", "debian"),
], ids=["dhcp", "fixed", "pap", "chap", "no_login", "dhcp_debian", "fixed_debian", "chap_debian"])
def test_an_update_is_found_fetched_and_copied(machine, network, tmp_path, link, authentication, address, peers):
    network.authentication = authentication
    network.peers = peers
    image = signed_image(tmp_path)
    stick, *end = fetch(machine, network, link, image, files={})
    assert end == ["disconnect", SUCCESS]
    assert stick.read("UPDATE.CAP") == image
    assert "secret" not in machine.log
    assert re.search(f"network: version 2502 at {address}$", machine.log, re.MULTILINE)
    if link == "user secret":
        machine.wait_for(lambda: "the client ended the session" in network.log, "the PADT")
        log = network.log
        assert log.index("the client closed the link") < log.index("the client ended the session")


def test_a_concentrator_that_hangs_up_ends_the_download_at_once(machine, network, tmp_path):
    network.faults = {"hang_up"}
    stick, *end = fetch(machine, network, "user secret", signed_image(tmp_path))
    assert end == ["download", NO_MEDIA]
    hung_up = machine.log.index("PPPoE session ended by the concentrator")
    assert "HTTP Receive Fail" in machine.log[hung_up:]
    assert stick.read("UPDATE.CAP") == OLDER_FILE


@pytest.mark.parametrize("fault, link, step, status", [
    ("silent_dhcp", "dhcp", "link", TIMEOUT),
    ("silent_concentrator", "user secret", "link", UNSUPPORTED),
    ("silent_session", "user secret", "link", UNSUPPORTED),
    ("pap", "user guess", "link", INVALID_PARAMETER),
    ("chap", "user guess", "link", INVALID_PARAMETER),
    ("silent_resolver", "fixed", "name", TIMEOUT),
    ("silent_server", "fixed", "index", TIMEOUT),
    ("missing_archive", "fixed", "download", PROTOCOL_ERROR),
    ("cut_connection", "fixed", "download", CONNECTION_FIN),
    ("bad_crc", "fixed", "download", CRC_ERROR),
    ("foreign_key", "fixed", "download", SECURITY_VIOLATION),
])
def test_a_fault_ends_its_step_and_leaves_the_stick_alone(machine, network, tmp_path, fault, link, step, status):
    if fault in ("pap", "chap"):
        network.authentication = fault
    elif fault != "foreign_key":
        network.faults = {fault}
    stick, *end = fetch(machine, network, link, signed_image(tmp_path, trusted=fault != "foreign_key"))
    assert end == [step, status]
    assert stick.read("UPDATE.CAP") == OLDER_FILE


def test_a_file_of_the_user_is_never_replaced(machine, network, tmp_path):
    stick, *end = fetch(machine, network, "fixed", signed_image(tmp_path))
    assert end == ["disconnect", SUCCESS]
    assert stick.read("UPDATE.CAP") == OLDER_FILE


def test_a_server_cannot_name_a_file_of_the_user(machine, network, tmp_path):
    stick, *end = fetch(machine, network, "fixed", signed_image(tmp_path), "BACKUP.ZIP")
    assert end == ["disconnect", SUCCESS]
    assert stick.files() == ["BACKUP.ZIP"] and stick.read("BACKUP.ZIP") == OLDER_FILE
