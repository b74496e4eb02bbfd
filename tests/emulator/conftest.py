"""Each test gets a virtual board of its own, new and switched off. See docs/emulator.md."""

import re
import shutil

import pytest

from emulator.board import DEBUG_LOG, ROOT, SERIAL_LOG
from emulator.machine import Machine
from emulator.network import Network
from emulator.qmp import QmpError

EVIDENCE = ROOT / "build/failures"


@pytest.fixture
def machine(tmp_path):
    machine = Machine(tmp_path / "state")
    yield machine
    machine.stop()
    shutil.rmtree(machine.state)


@pytest.fixture
def network(machine):
    """The board's peers, not yet started: fit them out, then `plug_in()`."""
    network = Network(machine)
    yield network
    network.stop()


@pytest.fixture(params=["SetupFront", "SetupFrontG6"])
def deliverable(request):
    return request.param


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    """Keeps the screen and the logs of a test that failed."""
    report = (yield).get_result()
    machine = getattr(item, "funcargs", {}).get("machine")
    if call.when != "call" or not report.failed or not machine:
        return
    folder = EVIDENCE / re.sub(r"\W+", "_", item.name).strip("_")
    folder.mkdir(parents=True, exist_ok=True)
    for log in (DEBUG_LOG, SERIAL_LOG):
        if (machine.state / log).exists():
            shutil.copy(machine.state / log, folder)
    try:
        if machine.qmp:
            machine.screenshot(folder / "screen.png")
    except (QmpError, OSError):
        pass  # The machine has switched itself off.
    report.sections.append((f"screen and logs kept in {folder}", machine.log[-2000:]))
