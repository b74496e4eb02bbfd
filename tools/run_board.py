#!/usr/bin/python3
"""Boots the virtual board with a USB stick, an NVMe drive and a SATA drive. Press DEL or F2 for setup."""

import argparse
import itertools
import os
import socket
import subprocess
import sys
from pathlib import Path

from emulator.board import DEBUG_LOG, DEFAULT_STATE, ROOT, SAMPLE_UPDATE, Board, program, volume
from emulator.drives import DEFAULT_LOADER, qemu_path
from emulator.network import Network
from pack_update import VERSION as SAMPLE_VERSION
from peers import addresses

FIRST_VNC_PORT = 5900
# The guest gets an address and can talk to nobody.
ISOLATED_NETWORK = ["-netdev", "user,id=lan,restrict=on", "-device", "virtio-net-pci,netdev=lan,addr=4,romfile="]


def parse_arguments(words):
    ours = list(itertools.takewhile(lambda word: word != "--", words))
    parser = argparse.ArgumentParser("./run", description=__doc__, epilog="Arguments after -- go to QEMU.")
    parser.add_argument("--g6", action="store_true", help="run SetupFrontG6 in place of SetupFront")
    parser.add_argument("--headless", action="store_true", help="open no window; serve VNC on loopback")
    parser.add_argument("--network", action="store_true", help="start a private network with an update server on it")
    parser.add_argument("--state", type=Path, default=DEFAULT_STATE, metavar="DIR",
                        help="where NVRAM, drives and logs are kept (build/state); delete it for a new machine")
    parser.add_argument("--qmp", type=Path, metavar="SOCKET", help="serve QEMU's machine protocol on this Unix socket")
    parser.add_argument("--build-only", action="store_true", help="build everything in build/firmware and stop")
    return parser.parse_args(ours), words[len(ours) + 1 :]


def free_vnc_port():
    for port in itertools.count(FIRST_VNC_PORT):
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", port)) != 0:
                return port


def choose_display(headless):
    if not headless and (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")):
        return "gtk"
    port = free_vnc_port()
    print(f"The screen is served by VNC at 127.0.0.1:{port}. Ctrl+C switches the machine off.")
    return f"vnc=127.0.0.1:{port - FIRST_VNC_PORT}"


def start_network(board):
    if subprocess.run([ROOT / "tools/install_packages.sh", "network"]).returncode:
        sys.exit("The network's packages could not be installed.")
    network = Network(board)
    network.publish_update(SAMPLE_VERSION, SAMPLE_UPDATE.read_bytes())
    network.plug_in()
    print(f'The network offers DHCP, and PPPoE for the account "{network.account}" with "{network.password}".')
    print(f"Fixed addresses: {addresses.FREE_ADDRESS}, mask {addresses.NETMASK}, gateway {addresses.GATEWAY}, "
          f"DNS server {addresses.RESOLVER}.")
    return network


def main():
    args, qemu_arguments = parse_arguments(sys.argv[1:])
    if subprocess.run([ROOT / "tools/build.sh", "firmware"]).returncode:
        sys.exit("The build failed.")
    if args.build_only:
        return

    board = Board(args.state)
    board.volume = volume("SetupFrontG6" if args.g6 else "SetupFront")
    board.add_drive("usb", {DEFAULT_LOADER: program("sample_boot"), "SAMPLE.CAP": SAMPLE_UPDATE})
    board.add_drive("nvme")
    board.add_drive("sata")
    board.extra_arguments = qemu_arguments
    # The peers end when the last reference to them goes, so it is held until the emulator takes over.
    network = start_network(board) if args.network else None
    if not network:
        board.extra_arguments += ISOLATED_NETWORK
    if args.qmp:
        board.extra_arguments += ["-qmp", f"unix:{qemu_path(args.qmp)},server=on,wait=off"]

    command = board.command(board.open_state(), choose_display(args.headless))
    print(f"The debug log is {board.state / DEBUG_LOG}.", flush=True)
    os.execvp(command[0], command)


if __name__ == "__main__":
    main()
