#!/usr/bin/python3
"""Measures, in the emulator, how long setup takes to answer a key: from the key's press, and from the moment that the
driver read it, to the first screen that differs from the one before. It prints a line per key:

  tools/key_latency.py                     every tab switch, focus moves and the hot-key pages, 5 times each
  tools/key_latency.py --runs 9 --g6 tabs  only the tab switches, on SetupFrontG6

A figure can be no finer than one screenshot, whose cost is printed first. The host's load is printed too, since the
emulator runs without hardware help and a busy host slows it several times over.
"""

import argparse
import os
import statistics
import struct
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from PIL import Image, ImageChops, ImageFilter  # noqa: E402

from emulator.board import INPUT_TRACE, volume  # noqa: E402
from emulator.console import KEY_READ, key_codes  # noqa: E402
from emulator.machine import Machine  # noqa: E402
from emulator.nvram import SETUP  # noqa: E402

TABS = ["My Favorites", "Main", "Tuning", "Advanced", "Monitor", "Boot", "Tool", "Exit"]
FIRST_TAB = "Main"
# A key that gives no sign within this long is reported as such.
ANSWER_TIMEOUT = 10
# Longer than any slide or fade, and than the interval of anything that changes by itself.
SETTLE_SECONDS, LEARN_SECONDS = 1, 2.2
TILE, TITLE_BAND = 16, 64
# Tiles around one that changes by itself, which may be a digit of a wider number; and how many may, at most.
GROWTH, MOST_MOVING = 9, 0.2


class Meter:
    """Compares screens by tiles, leaving out the title band, whose clock turns each minute, and the tiles that were
    seen to change by themselves, such as a time with seconds or a sensor's reading."""

    def __init__(self, machine):
        self.machine = machine
        self.dump = machine.state / "latency.ppm"
        self.ignored = None

    def frame(self):
        self.machine.qmp.call("screendump", filename=str(self.dump))
        with Image.open(self.dump) as file:
            return file.convert("L")

    def changed_tiles(self, before, after):
        difference = ImageChops.difference(before, after).point(lambda level: 255 * (level > 0))
        tiles = difference.reduce(TILE).point(lambda level: 255 * (level > 0))
        tiles.paste(0, (0, 0, tiles.width, TITLE_BAND // TILE))
        return tiles

    def learn(self):
        """Waits for the screen to be still, but for what changes by itself, and notes where that is."""
        for _ in range(ANSWER_TIMEOUT):
            time.sleep(SETTLE_SECONDS)
            first = previous = self.frame()
            ignored = Image.new("L", first.reduce(TILE).size)
            end = time.monotonic() + LEARN_SECONDS
            while time.monotonic() < end:
                shown = self.frame()
                ignored = ImageChops.lighter(ignored, self.changed_tiles(previous, shown))
                previous = shown
            moving = sum(ignored.histogram()[1:])
            if moving <= ignored.width * ignored.height * MOST_MOVING:
                self.ignored = ignored.filter(ImageFilter.MaxFilter(GROWTH))
                return previous
        raise RuntimeError("the screen does not come to rest")

    def is_changed(self, before, after):
        return ImageChops.subtract(self.changed_tiles(before, after), self.ignored).getbbox() is not None

    def press(self, key):
        """Milliseconds from the press, and from its reading, to the first changed screen."""
        before = self.learn()
        trace = self.machine.state / INPUT_TRACE
        reads = trace.read_text("latin-1").count(KEY_READ)
        codes = key_codes(key)
        strokes = [(code, True) for code in codes] + [(code, False) for code in reversed(codes)]
        events = [{"type": "key", "data": {"down": down, "key": {"type": "qcode", "data": code}}} for code, down in strokes]
        pressed = time.monotonic()
        self.machine.qmp.call("input-send-event", events=events)
        read = None
        while (now := time.monotonic()) - pressed < ANSWER_TIMEOUT:
            if read is None and trace.read_text("latin-1").count(KEY_READ) > reads:
                read = now
            if self.is_changed(before, self.frame()):
                changed = time.monotonic()
                return 1000 * (changed - pressed), 1000 * (changed - (read or changed))
        return None, None

    def screenshot_ms(self):
        start = time.monotonic()
        for _ in range(10):
            self.frame()
        return 100 * (time.monotonic() - start)


def tab_steps():
    """Right through every tab and back left, each step from the tab that the one before reached."""
    steps, at = [], TABS.index(FIRST_TAB)
    for direction, step in (("right", 1), ("left", -1)):
        for _ in TABS:
            to = (at + step) % len(TABS)
            steps.append((f"{TABS[at]} -> {TABS[to]}", [direction], []))
            at = to
    return steps


# (name, keys to measure, keys that undo them without being measured)
OTHER_STEPS = [
    ("focus down", ["down"], []),
    ("focus up", ["up"], []),
    ("F1 help", ["f1"], ["esc"]),
    ("F3 favourites", ["f3"], ["esc"]),
    ("F4 lighting", ["f4"], ["esc"]),
    ("F5 defaults", ["f5"], ["esc"]),
    ("F6 fans", ["f6"], ["esc"]),
    ("F7 ZY Mode", ["f7"], []),
    ("F7 Advanced Mode", ["f7"], []),
    ("F9 search", ["f9"], ["esc"]),
    ("F10 save", ["f10"], ["esc"]),
    ("F11 wizards", ["f11"], ["esc"]),
]
GROUPS = {"tabs": tab_steps, "others": lambda: OTHER_STEPS}


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5, help="of each step")
    parser.add_argument("--g6", action="store_true", help="measure SetupFrontG6")
    parser.add_argument("--shots", type=Path, metavar="DIR", help="keep the screen that each step leads to")
    parser.add_argument("--verbose", action="store_true", help="print each measurement as it is taken")
    parser.add_argument("groups", nargs="*", metavar="GROUP", help="tabs or others; both if none is given")
    args = parser.parse_args()
    if unknown := set(args.groups) - set(GROUPS):
        parser.error(f"no such group: {', '.join(sorted(unknown))}")
    args.groups = args.groups or list(GROUPS)
    if args.shots:
        args.shots.mkdir(parents=True, exist_ok=True)
    return args


# Gives each step's name with its measurements, one per run.
def measure(machine, meter, args):
    results = {}
    for run in range(args.runs):
        for group in args.groups:
            for name, keys, undo in GROUPS[group]():
                for key in keys:
                    results.setdefault(name, []).append(meter.press(key))
                if args.shots and run == 0:
                    meter.learn()
                    machine.screenshot(args.shots / f"{len(results):02}.png")
                if args.verbose:
                    print(f"  {name}: {results[name][-1]}", file=sys.stderr, flush=True)
                machine.press(*undo)
    return results


def print_results(results):
    for name, times in results.items():
        cells = []
        for figures in zip(*times):
            known = [it for it in figures if it is not None]
            if not known:
                cells.append(f"{'no answer':>24}")
                continue
            cells.append(f"{statistics.median(known):>10.0f} {min(known):4.0f} {max(known):4.0f}")
        print(f"{name:24} {cells[0]:>24}   {cells[1]:>24}")


def main():
    args = parse_arguments()
    with tempfile.TemporaryDirectory(prefix="key_latency_") as state:
        machine = Machine(Path(state))
        machine.volume = volume("SetupFrontG6" if args.g6 else "SetupFront")
        machine.nvram.set("SetupTimeout", struct.pack("<H", 0xFFFF), SETUP)
        try:
            machine.start().wait_log("starting the post flow")
            meter = Meter(machine)
            meter.learn()
            print(f"load {os.getloadavg()[0]:.1f}, one screenshot {meter.screenshot_ms():.1f} ms")
            opened, _ = meter.press("del")
            print(f"{'DEL to setup':24} {opened:6.0f} ms from the press")
            print(f"{'key':24} {'from press (ms)':>24}   {'from read (ms)':>24}")
            print(f"{'':24} {'median  min  max':>24}   {'median  min  max':>24}")
            print_results(measure(machine, meter, args))
            print(f"load {os.getloadavg()[0]:.1f} at the end")
        finally:
            machine.stop()


if __name__ == "__main__":
    main()
