"""./run and the remote control, as a user would call them."""

import subprocess

from PIL import Image

from emulator.board import ROOT
from emulator.nvram import Nvram
from emulator.qmp import Qmp


def test_run_boots_resets_and_switches_off(tmp_path):
    state, socket, shot = tmp_path / "state, with a comma", tmp_path / "qmp", tmp_path / "shot.png"
    command = [ROOT / "run", "--g6", "--headless", "--state", state, "--qmp", socket, "--", "-name", "passed on"]

    def remote(*steps):
        subprocess.run([ROOT / "tools/remote.py", "--state", state, "--wait", "90", *steps], check=True)

    subprocess.run([ROOT / "run", "--build-only"], check=True)
    with subprocess.Popen(command, stdout=subprocess.PIPE, text=True) as run:
        try:
            remote("log waiting for a key", f"shot {shot}", "key enter", "log power on", "log waiting for a key")
            assert Qmp(socket).call("query-name") == {"name": "passed on"}
            remote("key s")
            output, _ = run.communicate(timeout=60)
        finally:
            run.kill()

    assert run.returncode == 0
    assert "VNC at 127.0.0.1:" in output
    assert Image.open(shot).getbbox(), "the screen is black"
    assert Nvram(state / "nvram.fd").boot_descriptions() == ["UEFI: USB drive", "UEFI: NVMe drive", "UEFI: SATA drive"]
