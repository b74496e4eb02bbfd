"""A board that a script switches on and off."""

import os
import subprocess

from .board import BUILD, DEBUG_LOG, INPUT_TRACE, SERIAL_LOG, Board
from .console import BoardError, Console

EMULATOR_LOG = "emulator.log"
STOP_SECONDS = 10  # for an emulator that was told to end


class Machine(Board, Console):
    """Fit it out as a Board, `start` it, and work it as a Console."""

    def __init__(self, state):
        Board.__init__(self, state)
        Console.__init__(self, self.state)
        self.process = None

    def start(self):
        """Switches on with empty logs. NVRAM and drives are as they were left."""
        for log in (DEBUG_LOG, SERIAL_LOG, INPUT_TRACE):
            (self.state / log).unlink(missing_ok=True)
        state = self.open_state()
        # setpriv sees to it that the emulator does not outlive a script that is killed.
        command = ["setpriv", "--pdeathsig", "KILL", *self.command(state, display="none")]
        with (self.state / EMULATOR_LOG).open("w") as log:
            self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stderr=log,
                                            pass_fds=[state, *self.descriptors])
        os.close(state)
        self.wait_for(self.connect, "the emulator to start")
        return self

    def stop(self):
        """Pulls the plug."""
        if self.qmp:
            self.qmp.close()
        if self.process:
            self.process.terminate()
            # An emulator has been seen to hang in its own threads instead of ending; no test may wait on it for ever.
            try:
                self.process.wait(timeout=STOP_SECONDS)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.qmp = self.process = None

    @property
    def is_on(self):
        return self.process is not None and self.process.poll() is None

    def running_images(self):
        images = [self.volume, BUILD / "virtual/board", *self.programs]
        return [elf for image in images if (elf := image.with_suffix(".elf")).exists()]

    def check_health(self):
        super().check_health()
        if self.process.poll():
            raise BoardError(f"the emulator failed: {self._read(EMULATOR_LOG)}")
