#!/usr/bin/python3
"""Runs the format check, the sandbox tests under ASan and UBSan, and the tool and emulator tests, side by side."""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor, as_completed
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
PYTEST = [sys.executable, "-m", "pytest"]
CORES = len(os.sched_getaffinity(0))
SUITES = ("format", "sandbox", "tools", "emulator")


@dataclass
class Result:
    name: str
    passed: int
    failed: int
    output: str
    seconds: float


def run(name, command):
    """Takes the counts from a test runner's last line; any other command is one test."""
    start = time.monotonic()
    process = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
    last_line = process.stdout.rstrip().rpartition("\n")[2]
    counts = {word: int(count) for count, word in re.findall(r"(\d+) (passed|failed)", last_line)}
    passed = counts.get("passed", 0 if counts or process.returncode else 1)
    failed = counts.get("failed") or int(process.returncode != 0)
    return Result(name, passed, failed, process.stdout, time.monotonic() - start)


def build(preset):
    if subprocess.run(["tools/build.sh", preset]).returncode:
        sys.exit(f"The {preset} build failed.")


def format_jobs(pattern):
    folders = ("src", "board", "tests", "cmake")
    sources = [path for folder in folders for path in Path(folder).rglob("*") if path.suffix in (".h", ".cpp")]
    return {} if pattern else {"format": ["clang-format", "--dry-run", "--Werror", *sources]}


def sandbox_jobs(pattern):
    build("sandbox")
    listing = subprocess.check_output(["ctest", "--test-dir", "build/sandbox", "--show-only=json-v1"])
    options = [f"--gtest_filter=*{pattern}*", f"--jobs={max(CORES // 2, 1)}"]
    return {program["name"]: program["command"] + options for program in json.loads(listing)["tests"]}


def pytest_jobs(suite, pattern):
    listing = subprocess.run([*PYTEST, "--collect-only", f"tests/{suite}"], capture_output=True, text=True)
    if listing.returncode:
        sys.exit(listing.stdout + listing.stderr)
    tests = [line for line in listing.stdout.splitlines() if "::" in line and pattern in line]
    if tests and suite == "emulator":
        build("firmware")
        shutil.rmtree("build/failures", ignore_errors=True)
    workers = min(len(tests), CORES if suite == "emulator" else 2)
    return {suite: [*PYTEST, f"--numprocesses={workers}", *tests]} if tests else {}


def main():
    parser = argparse.ArgumentParser("./test", description=__doc__)
    parser.add_argument("name", nargs="?", default="", help="run only the tests whose full names contain this")
    parser.add_argument("--only", choices=SUITES, action="append", help="run only this suite; may be repeated")
    args = parser.parse_args()
    os.chdir(ROOT)

    jobs = {}
    # The emulator's tests take longest, so they start first.
    for suite in reversed(SUITES):
        if suite in (args.only or SUITES):
            listers = {"format": format_jobs, "sandbox": sandbox_jobs}
            jobs |= listers[suite](args.name) if suite in listers else pytest_jobs(suite, args.name)

    passed = failed = 0
    with ThreadPoolExecutor(3) as pool:
        for job in as_completed([pool.submit(run, *job) for job in jobs.items()]):
            result = job.result()
            passed, failed = passed + result.passed, failed + result.failed
            if result.failed:
                print(result.output)
            if result.passed or result.failed:
                total = result.passed + result.failed
                verdict = f"FAILED {result.failed} of {total}" if result.failed else f"ok {total}"
                print(f"{result.name:20} {verdict:20} {result.seconds:6.1f} s", flush=True)
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed else 0 if passed else f"No test matches '{args.name}'.")


if __name__ == "__main__":
    main()
