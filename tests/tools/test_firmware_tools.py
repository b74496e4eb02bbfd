"""The ELF converter and the volume packer. The emulator tests show that firmware accepts what they write."""

import re
import subprocess

import pytest

import elf_to_pe
import pack_volume
from build_error import BuildError
from emulator.board import ROOT

FILE = "file 11111111-2222-3333-4444-555555555555"


def link(folder, source, *options):
    command = ["gcc", "-xc", "-", "-fpie", "-nostdlib", "-static-pie", "-o", folder / "image.elf", *options]
    subprocess.run(command, input=source.encode(), check=True, capture_output=True)
    return (folder / "image.elf").read_bytes()


def test_image_has_relocations_a_resource_and_no_writable_code(tmp_path):
    source = 'const char* texts[] = {"a", "b"}; int count; const char* ImageStart() { return texts[count]; }'
    elf = link(tmp_path, source, "-T", ROOT / "src/platform/runtime/image.ld")
    image = tmp_path / "image.efi"
    image.write_bytes(elf_to_pe.convert(elf, "driver", b"package list"))

    dump = subprocess.run(["objdump", "-x", image], capture_output=True, text=True, check=True).stdout
    assert "(EFI boot service driver)" in dump
    assert dump.count("DIR64") == 2
    assert re.search(r"len 3\]: HII.*Leaf: Addr: \w+, Size: 0x00000c", dump, re.DOTALL)
    flags = dict(re.findall(r"^ +\d+ (\S+).*\n +(.*)", dump, re.MULTILINE))
    assert [name for name in flags if "CODE" in flags[name]] == [".text"]
    assert [name for name in flags if "READONLY" not in flags[name]] == [".data"]


@pytest.mark.parametrize(
    "source, segment, reason",
    [
        ("void ImageStart() {}", "PT_LOAD FLAGS(7)", "both writable and executable"),
        ("__thread int x; int ImageStart() { return x; }", "PT_LOAD FLAGS(5); tls PT_TLS", "thread-local"),
    ],
)
def test_converter_refuses_what_firmware_cannot_run(tmp_path, source, segment, reason):
    script = tmp_path / "image.ld"
    script.write_text(f"PHDRS {{ all {segment}; }} SECTIONS {{ .text 0x1000 : {{ *(.text) }} :all }}")
    with pytest.raises(elf_to_pe.ImageError, match=reason):
        elf_to_pe.convert(link(tmp_path, source, "-T", script), "driver")


@pytest.mark.parametrize(
    "text, line, reason",
    [
        ("raw data.bin", 1, "expected one of file"),
        ("# fonts\nfile 1234 raw data.bin", 2, "'1234' is not a GUID"),
        (f"{FILE}\n\n  raw absent.bin", 3, "'absent.bin' is not in"),
        (f"{FILE} raw data.bin\n{FILE}", 2, "already a file"),
        (f"{FILE}\n  tagged data.bin", 2, "not 'tagged data.bin'"),
        (f"{FILE} raw huge.bin", 1, "at most 16 MiB"),
    ],
)
def test_manifest_mistakes_give_file_line_and_reason(tmp_path, text, line, reason):
    (tmp_path / "data.bin").write_bytes(b"data")
    with (tmp_path / "huge.bin").open("wb") as huge:
        huge.truncate(2**24 - 8)
    manifest = tmp_path / "volume.manifest"
    manifest.write_text(text)
    with pytest.raises(BuildError, match=f"volume.manifest:{line}: .*{reason}"):
        pack_volume.pack(manifest)
