"""The console's waits on a busy host, where the guest may get no processor for a while."""

import subprocess
import threading
import time

import pytest
from PIL import Image

from emulator.board import INPUT_TRACE
from emulator import machine as machine_module
from emulator.console import TICK, TICK_SECONDS, UNTICKED_PATIENCE, Console

QUIET = 0.2


class StillScreen(Console):
    """A screen that never changes, and a guest whose ticks the test writes."""

    def screenshot(self, path=None):
        return Image.new("RGB", (4, 4))

    def check_health(self):
        pass


@pytest.mark.parametrize(
    "resumes_after, settles_within",
    [
        (0.5, (0.5, QUIET * UNTICKED_PATIENCE)),  # a guest that is starved for a while, then runs
        (None, (QUIET * UNTICKED_PATIENCE, 3)),  # a guest that does not tick at all
    ],
)
def test_a_screen_settles_only_once_the_guest_has_run(tmp_path, resumes_after, settles_within):
    trace = tmp_path / INPUT_TRACE
    trace.write_text("k." + TICK * 10)
    start = time.monotonic()
    if resumes_after:
        ticks = round(QUIET / TICK_SECONDS)
        resume = threading.Timer(resumes_after, lambda: trace.write_text("k." + TICK * (10 + ticks)))
        resume.start()
    StillScreen(tmp_path).settle(quiet=QUIET)
    waited = time.monotonic() - start
    assert settles_within[0] <= waited < settles_within[1]


def test_an_emulator_that_ignores_the_end_is_made_to_end(monkeypatch):

    monkeypatch.setattr(machine_module, "STOP_SECONDS", 0.5)
    stubborn = machine_module.Machine.__new__(machine_module.Machine)
    stubborn.qmp = None
    stubborn.process = subprocess.Popen(["sh", "-c", "trap '' TERM; while :; do sleep 0.1; done"])
    process = stubborn.process
    time.sleep(0.2)  # for the shell to set its trap
    stopping = threading.Thread(target=stubborn.stop, daemon=True)
    stopping.start()
    stopping.join(5)
    ended = not stopping.is_alive()
    process.kill()
    assert ended, "stop waited on an emulator that would not end"
    assert process.poll() is not None and stubborn.process is None
