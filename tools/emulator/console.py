"""The keyboard, pointer, screen and logs of a running board."""

import re
import time

from PIL import Image

from .board import BUILD, DEBUG_LOG, INPUT_TRACE, QMP_SOCKET, SERIAL_LOG
from .crash import find_crash
from .qmp import Qmp, QmpError

# Generous, because a test machine may be running many emulators; a wait ends as soon as its condition holds.
TIMEOUT = 90
# Input that nobody reads is no error, as not every screen takes it.
INPUT_TIMEOUT = 10
DRAIN_TIMEOUT = 0.3
POLL_INTERVAL = 0.02
TABLET_RANGE = 0x8000

# What board/emulator/input_trace.cpp writes.
KEY_READ, KEYS_DRAINED, BUTTONS_CHANGED, TICK = "k", ".", "b", "t"
# The guest's seconds between two ticks. They come only while it runs, so waits count the guest's time as well as
# the host's: on a busy host, a guest that is starved of the processor has not yet had its chance.
TICK_SECONDS = 0.05
# Where the guest does not tick (the stock firmware before the board, or an operating system after it), a wait ends
# after this many times as long on the host's clock alone.
UNTICKED_PATIENCE = 5

KEY_ALIASES = {"enter": "ret", "space": "spc", "del": "delete", "pageup": "pgup", "pagedown": "pgdn"}
SYMBOL_KEYS = {
    "grave_accent": "`~", "minus": "-_", "equal": "=+", "bracket_left": "[{", "bracket_right": "]}", "backslash": "\\|",
    "semicolon": ";:", "apostrophe": "'\"", "comma": ",<", "dot": ".>", "slash": "/?", "spc": "  ", "ret": "\n\n",
    **{digit: digit + symbol for digit, symbol in zip("1234567890", "!@#$%^&*()")},
    **{letter: letter + letter.upper() for letter in "abcdefghijklmnopqrstuvwxyz"},
}  # fmt: skip
TERMINAL_ESCAPE = re.compile(r"\x1b\[[0-9;=?]*([A-Za-z])")


class BoardError(AssertionError):
    pass


def key_codes(key):
    """QEMU's codes for a character, or for a name such as "f10", "enter" or "shift+tab"."""
    if len(key) > 1:
        return [KEY_ALIASES.get(name, name) for name in key.lower().split("+")]
    for code, characters in SYMBOL_KEYS.items():
        if key in characters:
            return [code] if key == characters[0] else ["shift", code]
    raise BoardError(f"the keyboard has no key for {key!r}")


class Console:
    def __init__(self, state):
        self.state = state
        self.qmp = None
        self._log_position = self._text_position = 0

    def connect(self, patience=0):
        """Whether the machine answered within that many seconds."""
        deadline = time.monotonic() + patience
        self._log_position = self._text_position = 0
        while True:
            try:
                self.qmp = Qmp(self.state / QMP_SOCKET)
                return True
            except (FileNotFoundError, ConnectionError, QmpError):
                if time.monotonic() >= deadline:
                    return False
                time.sleep(POLL_INTERVAL)

    def running_images(self):
        return [*BUILD.glob("virtual/*.elf"), *BUILD.glob("programs/*.elf")]

    def check_health(self):
        if crash := find_crash(self._read(SERIAL_LOG), self.qmp, self.running_images):
            raise BoardError(f"the firmware crashed: {crash}")

    @property
    def guest_time(self):
        """The seconds that the guest has run since it was switched on, as far as its ticks tell."""
        return self._read(INPUT_TRACE).count(TICK) * TICK_SECONDS

    def has_run(self, since, seconds):
        """Whether both the host and the guest have spent `seconds` since `since`, a value of `moment()`."""
        host, guest = since
        waited = time.monotonic() - host
        return waited >= seconds and self.guest_time - guest >= seconds or waited >= seconds * UNTICKED_PATIENCE

    def moment(self):
        return time.monotonic(), self.guest_time

    def wait_for(self, condition, what="the condition", timeout=TIMEOUT):
        """Returns the first true result of `condition()`."""
        result = self._poll(condition, timeout)
        if not result:
            raise BoardError(f"waited {timeout} s for {what}")
        return result

    @property
    def log(self):
        """What DebugPrint has written, and the status codes. It runs on through resets."""
        return self._read(DEBUG_LOG)

    @property
    def text(self):
        """All that was written to the text console, with a line break for each move of the cursor."""
        return TERMINAL_ESCAPE.sub(lambda escape: "\n" * (escape[1] == "H"), self._read(SERIAL_LOG))

    def wait_log(self, pattern, timeout=TIMEOUT):
        """Waits for a regular expression in the log's whole lines after the previous match; returns the match."""
        search = re.compile(pattern, re.MULTILINE).search
        match = self.wait_for(lambda: search(self.log.rpartition("\n")[0], self._log_position), repr(pattern), timeout)
        self._log_position = match.end()
        return match

    def wait_text(self, text, timeout=TIMEOUT):
        """Waits for these words on the text console, after the previous ones waited for."""
        search = re.compile(r"\s*".join(map(re.escape, text.split()))).search
        self._text_position = self.wait_for(lambda: search(self.text, self._text_position), repr(text), timeout).end()

    def screenshot(self, path=None):
        """The screen as a Pillow image, also saved if a path is given."""
        dump = self.state / "screen.ppm"
        self.qmp.call("screendump", filename=str(dump))
        with Image.open(dump) as file:
            image = file.copy()
        dump.unlink()
        if path:
            image.save(path)
        return image

    def wait_screen(self, condition, what="the screen", timeout=TIMEOUT):
        """Returns the first screenshot for which `condition(image)` holds."""
        return self.wait_for(lambda: condition(image := self.screenshot()) and image, what, timeout)

    def settle(self, quiet=0.4, timeout=TIMEOUT):
        """Returns the screen once it has not changed for `quiet` seconds of the host's and of the guest's."""
        shown, since = None, None

        def is_still(image):
            nonlocal shown, since
            if image != shown:
                shown, since = image, self.moment()
            return self.has_run(since, quiet)

        return self.wait_screen(is_still, "the screen to settle", timeout)

    def press(self, *keys):
        """Presses each key once the one before has been read, since the firmware drops the rest of a burst."""
        for key in keys:
            codes = key_codes(key)
            strokes = [(code, True) for code in codes] + [(code, False) for code in reversed(codes)]
            events = [("key", {"down": down, "key": {"type": "qcode", "data": code}}) for code, down in strokes]
            if self._send(events, KEY_READ):
                self._poll(self._keys_are_drained, DRAIN_TIMEOUT)

    def type(self, text):
        self.press(*text)

    def move(self, x, y):
        """To a pixel of the current screen mode."""
        centre = [(2 * at + 1) * TABLET_RANGE // (2 * size) for at, size in zip((x, y), self.screenshot().size)]
        self._send([("abs", {"axis": axis, "value": value}) for axis, value in zip("xy", centre)])

    def button(self, down, button="left"):
        self._send([("btn", {"down": down, "button": button})], BUTTONS_CHANGED)

    def click(self, x, y, button="left"):
        self.move(x, y)
        self.button(True, button)
        self.button(False, button)

    def drag(self, x, y, to_x, to_y, steps=8):
        self.move(x, y)
        self.button(True)
        for step in range(1, steps + 1):
            self.move(x + (to_x - x) * step // steps, y + (to_y - y) * step // steps)
            time.sleep(POLL_INTERVAL)
        self.button(False)

    def wheel(self, notches):
        """Positive is away from the user."""
        for _ in range(abs(notches)):
            self.button(True, "wheel-up" if notches > 0 else "wheel-down")

    def reset(self):
        """The reset button."""
        self.qmp.call("system_reset")

    def _keys_are_drained(self):
        return self._read(INPUT_TRACE).rstrip(BUTTONS_CHANGED + TICK).endswith(KEYS_DRAINED)

    def _send(self, events, receipt=None):
        before = len(self._read(INPUT_TRACE))
        self.qmp.call("input-send-event", events=[{"type": kind, "data": data} for kind, data in events])
        return receipt and self._poll(lambda: receipt in self._read(INPUT_TRACE)[before:], INPUT_TIMEOUT)

    def _poll(self, condition, timeout):
        start = self.moment()
        while not (result := condition()) and not self.has_run(start, timeout):
            self.check_health()
            time.sleep(POLL_INTERVAL)
        return result

    def _read(self, name):
        path = self.state / name
        return path.read_text("latin-1") if path.exists() else ""
