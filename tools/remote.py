#!/usr/bin/python3
"""Works the machine that ./run has started, one step after another:

  tools/remote.py "log starting the post flow" "key del" "click 512 300" "type secret" "shot /tmp/setup.png"

steps:
  key KEY...          characters, or names such as f10, enter, esc, up, pagedown, shift+tab
  type TEXT
  move X Y
  click X Y [right]
  drag X Y TO_X TO_Y
  wheel NOTCHES       positive is away from the user
  shot FILE           a screenshot, once the screen is still
  log PATTERN         waits for it in the debug log
  text WORDS          waits for them on the text console
  sleep SECONDS
  reset
  off
"""

import argparse
import contextlib
import sys
import time
from pathlib import Path

from emulator.board import DEFAULT_STATE
from emulator.console import BoardError, Console
from emulator.qmp import QmpError

SETTLE_SECONDS = 5


def take_step(console, step):
    verb, _, rest = step.partition(" ")
    match verb, rest.split():
        case "key", keys:
            console.press(*keys)
        case "type", _:
            console.type(rest)
        case "move", [x, y]:
            console.move(int(x), int(y))
        case "click", [x, y, *button]:
            console.click(int(x), int(y), *button)
        case "drag", [x, y, to_x, to_y]:
            console.drag(int(x), int(y), int(to_x), int(to_y))
        case "wheel", [notches]:
            console.wheel(int(notches))
        case "shot", [_, *_]:
            # An animation may never end.
            with contextlib.suppress(BoardError):
                console.settle(timeout=SETTLE_SECONDS)
            console.screenshot(rest)
            console.check_health()
        case "log", [_, *_]:
            console.wait_log(rest)
        case "text", [_, *_]:
            console.wait_text(rest)
        case "sleep", [seconds]:
            time.sleep(float(seconds))
        case "reset", []:
            console.reset()
        case "off", []:
            console.qmp.call("quit")
        case _:
            raise ValueError("not a step; see --help")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--state", type=Path, default=DEFAULT_STATE, metavar="DIR", help="as given to ./run")
    parser.add_argument("--wait", type=float, default=0, metavar="SECONDS", help="for a ./run that is still building")
    parser.add_argument("steps", nargs="+", metavar="STEP")
    args = parser.parse_args()

    console = Console(args.state.resolve())
    if not console.connect(args.wait):
        sys.exit(f"No machine is running in {args.state}.")
    for step in args.steps:
        try:
            take_step(console, step)
        except (BoardError, QmpError, OSError, ValueError) as error:
            sys.exit(f"{step}: {error}")


if __name__ == "__main__":
    main()
