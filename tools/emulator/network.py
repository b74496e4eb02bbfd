"""A network for the board, with DHCP, DNS, PPPoE and the update server on it, that reaches nothing else."""

import io
import json
import os
import shutil
import socket
import subprocess
import sys
import zipfile

from .board import BUILD, ROOT
from .console import BoardError

INDEX = "pub/KOLT/mb/idx/AM4/private/VYR-TREMBLOIR-VII-KARN.idx"
OTHER_INDEX = "pub/KOLT/mb/idx/Z2/VYR-TREMBLOIR-VII-KARN.idx"  # Asked for when FTMActiveFlag is 0.
ARCHIVE_FOLDER = "pub/KOLT/mb/firmware"
ZIP_CRC_OFFSET = 14
SAMPLE_KEYS = BUILD / "generated/signing/sample.key", BUILD / "generated/signing/sample.crt"

UPDATE_FAULTS = {"missing_index", "missing_archive", "bad_crc"}
PEER_FAULTS = {"cut_connection", "silent_server", "silent_resolver", "silent_dhcp", "silent_concentrator",
               "silent_session", "hang_up", "short_keepalive"}
SERVER_FAULTS = {"cut_connection", "silent_server", "short_keepalive"}


def stranger_keys(folder):
    """A key and its certificate, which no build trusts."""
    key, certificate = folder / "stranger.key", folder / "stranger.crt"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=Sample update key",
                    "-keyout", key, "-out", certificate], check=True, capture_output=True)
    return key, certificate


def signed(image, folder, trusted=True):
    """The bytes of a PE file, signed with the key that the build trusts or with a stranger's."""
    key, certificate = SAMPLE_KEYS if trusted else stranger_keys(folder)
    output = folder / "signed.efi"
    subprocess.run(["sbsign", "--key", key, "--cert", certificate, "--output", output, image],
                   check=True, capture_output=True)
    return output.read_bytes()


class Network:
    """Set the attributes, `publish_update`, then `plug_in`, all before the board is switched on."""

    def __init__(self, board):
        self.board = board
        self.folder = board.state / "network"
        shutil.rmtree(self.folder, ignore_errors=True)
        self.folder.mkdir()
        self.faults = set()  # Of UPDATE_FAULTS and PEER_FAULTS.
        self.authentication = "chap"  # Or "pap", or None.
        self.peers = "ours"  # Or "debian": busybox httpd, udhcpd and unbound in the place of nginx and dnsmasq.
        self.account, self.password = "user", "secret"
        self.process = self.lifeline = self.tap = None

    def publish(self, path, content):
        file = self.folder / "www" / path
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_bytes(content)

    def publish_update(self, version, image, name="UPDATE.CAP"):
        """Serves `image` as the entry `name` of an archive, and indexes that have it as their newest version."""
        stream = io.BytesIO()
        with zipfile.ZipFile(stream, "w", zipfile.ZIP_DEFLATED) as writer:
            writer.writestr(name, image)
        archive = bytearray(stream.getvalue())
        if "bad_crc" in self.faults:
            archive[ZIP_CRC_OFFSET] ^= 1
        if "missing_archive" not in self.faults:
            self.publish(f"{ARCHIVE_FOLDER}/{version}.ZIP", archive)

        folder = ARCHIVE_FOLDER.replace("/", "\\")
        group = "<version> {0}\r\n<release-date> 15/08/2019\r\n<path> \\{1}\\{0}.ZIP\r\n"
        for index in () if "missing_index" in self.faults else (INDEX, OTHER_INDEX):
            self.publish(index, "".join(group.format(number, folder) for number in (version, 1001)).encode())

    def plug_in(self):
        """Starts the peers and gives the board a controller on their network. They last as long as this process, or
        the emulator that it becomes."""
        assert self.faults <= UPDATE_FAULTS | PEER_FAULTS, self.faults
        assert self.peers == "ours" or not self.faults & SERVER_FAULTS, "only our server has these faults"
        settings = {"faults": list(self.faults), "login": [self.authentication, self.account, self.password],
                    "peers": self.peers}
        self.lifeline, theirs = socket.socketpair()
        # Root needs no user namespace, and a chroot would refuse one.
        as_root = [] if os.geteuid() == 0 else ["--map-root-user"]
        command = ["unshare", *as_root, "--net", "--pid", "--fork", "--kill-child", sys.executable, "-B", "-m",
                   "peers", self.folder, str(theirs.fileno()), json.dumps(settings)]
        with theirs, (self.folder / "peers.log").open("w") as log:
            self.process = subprocess.Popen(command, cwd=ROOT / "tools", stdin=subprocess.DEVNULL, stdout=log,
                                            stderr=log, pass_fds=[theirs.fileno()])
        descriptors = socket.recv_fds(self.lifeline, 16, 1)[1]
        if not descriptors:
            raise BoardError(f"the network did not start: {self.log}")
        self.tap = descriptors[0]
        for descriptor in (self.tap, self.lifeline.fileno()):
            os.set_inheritable(descriptor, True)
        self.board.descriptors.append(self.tap)
        self.board.extra_arguments += ["-netdev", f"tap,id=lan,fd={self.tap}",
                                       "-device", "virtio-net-pci,netdev=lan,addr=4,romfile="]

    @property
    def log(self):
        return (self.folder / "peers.log").read_text()

    def stop(self):
        if self.tap is not None:
            os.close(self.tap)
        if self.process:
            self.lifeline.close()
            self.process.wait()
        self.process = self.lifeline = self.tap = None
