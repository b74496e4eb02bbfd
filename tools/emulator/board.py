"""How the virtual board is put together. All that it keeps, and its logs, are files in one state folder."""

import os
from pathlib import Path

import pack_volume

from .drives import XHCI_SLOT, Drive, qemu_path
from .nvram import Nvram

ROOT = Path(__file__).resolve().parents[2]
BUILD = ROOT / "build/firmware"
DEFAULT_STATE = ROOT / "build/state"
STOCK_FIRMWARE = Path("/usr/share/OVMF/OVMF_CODE_4M.fd")
SAMPLE_UPDATE = BUILD / "sample_update.cap"
FLASH_MEGABYTES, FLASH_SLOT = 16, 0x1D

DEBUG_LOG, SERIAL_LOG, INPUT_TRACE, QMP_SOCKET = "debug.log", "serial.log", "input.trace", "qmp.sock"


def program(name):
    """The image built from <name>.cpp in board/programs or tests/emulator/programs."""
    return BUILD / "programs" / f"{name}.efi"


def volume(deliverable="SetupFront", hardware="simulated"):
    """With the hardware "real" it is the very volume that ships."""
    return {"simulated": BUILD / "virtual", "real": BUILD}[hardware] / f"{deliverable}.fv"


class Board:
    def __init__(self, state):
        self.state = state.resolve()
        self.state.mkdir(parents=True, exist_ok=True)
        self.nvram = Nvram(self.state / "nvram.fd")
        self.flash = self.state / "flash.bin"  # What updates write. The board starts from `volume` all the same.
        self.volume = volume()
        self.drives = []
        self.programs = []  # Started after the driver's entry and before the post flow.
        self.extra_arguments = []
        self.descriptors = []  # Open files that extra_arguments name, for QEMU to inherit.

    def use_empty_volume(self):
        """A volume with no files: the driver in it fails its entry, and programs run beside other drivers alone."""
        self.volume = self.state / "empty.fv"
        self.volume.write_bytes(pack_volume.encode_volume([]))

    def add_drive(self, bus, files=None, megabytes=64):
        """`files` maps names to bytes or Paths, and is written only to an image that is new."""
        index = sum(drive.bus == bus for drive in self.drives)
        drive = Drive(self.state / f"{bus}{index}.img", bus, index, megabytes)
        for name, content in (files or {}).items() if drive.is_new else ():
            drive.write(name, content)
        self.drives.append(drive)
        return drive

    def open_state(self):
        """A descriptor of the state folder for QEMU to inherit; it keeps the path of the QMP socket short."""
        descriptor = os.open(self.state, os.O_PATH)
        os.set_inheritable(descriptor, True)
        return descriptor

    def command(self, state_descriptor, display):
        state = qemu_path(self.state)
        options = [
            ("-name", "SetupFront"),
            ("-machine", "q35,accel=tcg"),
            ("-m", "512"),
            ("-drive", f"if=pflash,format=raw,readonly=on,file={STOCK_FIRMWARE}"),
            ("-drive", f"if=pflash,format=raw,file={qemu_path(self.nvram.path)}"),
            ("-kernel", str(BUILD / "virtual/board.efi")),
            ("-fw_cfg", f"name=opt/setupfront/volume,file={qemu_path(self.volume)}"),
            # The generation of the simulated processor: one that the deliverable is built for.
            ("-fw_cfg", f"name=opt/setupfront/processor,string={6 if 'G6' in self.volume.name else 2}"),
            # Unlike the default adapter's, its first mode that is 1024 wide is 768 high.
            ("-device", "ramfb"),
            ("-display", display),
            ("-device", f"qemu-xhci,addr={XHCI_SLOT:x}"),
            ("-device", "usb-tablet,port=1"),
            ("-object", f"memory-backend-file,id=flash,share=on,size={FLASH_MEGABYTES}M,mem-path={qemu_path(self.flash)}"),
            ("-device", f"ivshmem-plain,memdev=flash,addr={FLASH_SLOT:x}"),
            ("-serial", f"file:{self.state / SERIAL_LOG}"),
            ("-chardev", f"file,id=debug,path={state}/{DEBUG_LOG}"),
            ("-device", "isa-debugcon,iobase=0xe9,chardev=debug"),
            ("-chardev", f"file,id=input,path={state}/{INPUT_TRACE}"),
            ("-device", "isa-debugcon,iobase=0xea,chardev=input"),
            ("-qmp", f"unix:/proc/self/fd/{state_descriptor}/{QMP_SOCKET},server=on,wait=off"),
        ]
        for number, image in enumerate(self.programs):
            options.append(("-fw_cfg", f"name=opt/setupfront/program{number},file={qemu_path(image)}"))
        options += [drive.qemu_arguments() for drive in self.drives]
        words = [word for option in options for word in option]
        return ["qemu-system-x86_64", "-nodefaults", *words, *self.extra_arguments]
