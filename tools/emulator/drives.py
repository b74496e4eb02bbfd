"""Drive images with one FAT partition, where they sit on the board, and the device paths that lead to them."""

import struct
import subprocess
import zlib
from pathlib import Path, PurePosixPath

DEFAULT_LOADER = "EFI/BOOT/BOOTX64.EFI"
SECTOR = 512
PARTITION_START = 2048
EFI_SYSTEM_PARTITION = 0xEF
BOOT_RECORD = struct.Struct("<440xI6xB3xII48xH")  # Signature; the one partition's type, start and size; mark.
BOOT_RECORD_MARK = 0xAA55
XHCI_SLOT, FIRST_NVME_SLOT, AHCI_SLOT, AHCI_FUNCTION = 3, 8, 0x1F, 2
# The tablet has the first of the four sockets, and the controller numbers the fast side of each from 0.
FIRST_USB_SOCKET = 2


def qemu_path(path):
    return str(path).replace(",", ",,")


def node(kind, subtype, layout, *fields):
    return struct.pack(f"<BBH{layout}", kind, subtype, 4 + struct.calcsize(f"<{layout}"), *fields)


def pci_nodes(slot, function=0):
    pci_root = 0x0A0341D0
    return node(2, 1, "II", pci_root, 0) + node(1, 1, "BB", function, slot)


def file_nodes(name):
    """The end of a device path: the file, if there is one, and the end node."""
    text = ("\\" + name.replace("/", "\\") + "\0").encode("utf-16-le") if name else b""
    return (node(4, 4, f"{len(text)}s", text) if text else b"") + node(0x7F, 0xFF, "")


class Drive:
    """`bus` is "usb", "nvme" or "sata"; `index` counts the drives of that bus. An existing image is kept."""

    def __init__(self, image, bus, index=0, megabytes=64):
        self.image, self.bus, self.index = image, bus, index
        self.name = f"{bus}{index}"
        self.signature = zlib.crc32(self.name.encode())
        self.is_new = not image.exists()
        if self.is_new:
            self._create(megabytes * 2**20 // SECTOR)

    def write(self, name, content):
        """Stores bytes, or a copy of the file at a Path. Folders are made as needed."""
        for folder in reversed(PurePosixPath(name).parents[:-1]):
            self._mtools("mmd", "-Ds", f"::{folder}", check=False)
        data = content.read_bytes() if isinstance(content, Path) else content
        self._mtools("mcopy", "-o", "-", f"::{name}", data=data)

    def read(self, name):
        return self._mtools("mcopy", f"::{name}", "-")

    def files(self):
        listing = self._mtools("mdir", "-/", "-b", "::", check=False).decode()
        return sorted(line.removeprefix("::/") for line in listing.splitlines() if not line.endswith("/"))

    def short_path(self, name=DEFAULT_LOADER):
        """A device path that starts at the partition."""
        sectors = self.image.stat().st_size // SECTOR - PARTITION_START
        mbr_type = mbr_signature = 1
        partition = node(4, 1, "IQQI12xBB", 1, PARTITION_START, sectors, self.signature, mbr_type, mbr_signature)
        return partition + file_nodes(name)

    def full_path(self, name=DEFAULT_LOADER):
        """A device path from the PCI root; with no name it ends at the partition."""
        device = {
            "usb": pci_nodes(XHCI_SLOT) + node(3, 5, "BB", FIRST_USB_SOCKET - 1 + self.index, 0),
            "nvme": pci_nodes(FIRST_NVME_SLOT + self.index) + node(3, 0x17, "IQ", 1, 0),
            "sata": pci_nodes(AHCI_SLOT, AHCI_FUNCTION) + node(3, 0x12, "HHH", self.index, 0xFFFF, 0),
        }
        return device[self.bus] + self.short_path(name)

    def qemu_arguments(self):
        device = {
            "usb": f"usb-storage,removable=on,port={FIRST_USB_SOCKET + self.index}",
            "nvme": f"nvme,addr={FIRST_NVME_SLOT + self.index:x}",
            "sata": f"ide-hd,bus=ide.{self.index}",
        }
        drive = f"if=none,format=raw,id={self.name},file={qemu_path(self.image)}"
        return ["-drive", drive, "-device", f"{device[self.bus]},drive={self.name},serial={self.signature:08X}"]

    def _create(self, sectors):
        size = sectors - PARTITION_START
        with self.image.open("wb") as image:
            image.write(BOOT_RECORD.pack(self.signature, EFI_SYSTEM_PARTITION, PARTITION_START, size, BOOT_RECORD_MARK))
            image.truncate(sectors * SECTOR)
        self._mtools("mformat", "-T", str(size), "-h", "64", "-s", "32", "-v", self.bus.upper(), "::")

    def _mtools(self, tool, *arguments, data=b"", check=True):
        command = [tool, "-i", f"{self.image}@@{PARTITION_START * SECTOR}", *arguments]
        result = subprocess.run(command, input=data, capture_output=True)
        if check and result.returncode:
            raise OSError(f"{self.image}: {result.stderr.decode().strip()}")
        return result.stdout
