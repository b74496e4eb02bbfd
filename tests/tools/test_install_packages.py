"""What the commands install first, and what a user without root is told when the build lacks packages."""

import os
import shutil
import subprocess

import pytest

from emulator.board import ROOT

TOOLS = ("awk", "dirname", "env", "grep", "true")


def program(folder, name, script):
    path = folder / name
    path.write_text(f"#!/bin/sh\n{script}\n")
    path.chmod(0o755)


def test_run_installs_what_it_lacks_before_it_starts(tmp_path):
    # A fresh system with python3 and nothing else of ours; the install fails, so nothing after it may run.
    for tool in TOOLS:
        os.symlink(shutil.which(tool), tmp_path / tool)
    program(tmp_path, "dpkg-query", "echo installed python3")
    program(tmp_path, "apt-get", "exit 100")
    program(tmp_path, "sudo", 'exec "$@"')

    process = subprocess.run([ROOT / "run", "--build-only"], env={"PATH": str(tmp_path)}, capture_output=True, text=True)

    assert process.returncode == 1
    installing = process.stdout.split()
    assert {"python3-pil", "python3-fonttools", "qemu-system-x86", "ovmf"} <= set(installing)
    assert "python3" not in installing
    assert "They could not be installed." in process.stderr
    assert "The build failed." not in process.stderr, "the board's tools started before their packages were there"


@pytest.mark.parametrize(
    "sudo, told",
    [
        (None, "They cannot be installed without root or sudo."),
        ("echo 'not in the sudoers file' >&2; exit 1", "sudo did not allow it."),
        ('exec "$@"', "They could not be installed."),
    ],
)
def test_a_user_who_cannot_install_is_told_what_to_run(tmp_path, sudo, told):
    # The script runs as someone other than root, in a user namespace; a chroot, for one, cannot make those.
    probe = [shutil.which("unshare"), "--map-user=1000", "--map-group=1000", "true"]
    if subprocess.run(probe, capture_output=True).returncode:
        pytest.skip("this machine makes no user namespaces, in which to be someone other than root")
    # Nothing is installed, and the search path holds only what the script needs.
    for tool in TOOLS:
        os.symlink(shutil.which(tool), tmp_path / tool)
    program(tmp_path, "dpkg-query", "true")
    program(tmp_path, "apt-get", "exit 100")
    if sudo:
        program(tmp_path, "sudo", sudo)

    command = [shutil.which("unshare"), "--map-user=1000", "--map-group=1000", "/bin/bash", ROOT / "tools/install_packages.sh", "test"]
    process = subprocess.run(command, env={"PATH": str(tmp_path)}, capture_output=True, text=True)

    assert process.returncode == 1
    assert process.stderr.endswith(f"{told} As root, run: apt-get install --no-install-recommends clang clang-format "
                                   "libclang-rt-dev python3-pytest python3-pytest-xdist swtpm systemd-boot-efi\n")
