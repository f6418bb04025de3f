#!/usr/bin/python3
"""The figures of the product's own setup, measured inside the emulated PC
by the timing image (the firmware built with NORV_SETUP_TIMING): the setup
key at POST to the first page's frame, and each key to the end of the first
Blt after it, for a focus move (Down), a tab switch (Right) and the
dashboard's first frame (F7). The image writes "bench: NAME TICKS" lines and
its frame floor; this prints `name ratio target` in frame floors, each key
figure the median of its presses. The ticks go to standard error. Asserts
nothing."""
import re
import statistics
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "vm"))
sys.path.insert(0, str(ROOT / "tools" / "setup"))

from machine import Machine  # noqa: E402

TIMING_CODE = ROOT / "build" / "timing" / "code.fd"
SESSION_LINE = "setup: graphical session"
FIRST_PAGE_LINE = "setup: form page 0x2714"
DASHBOARD_LINE = "setup: dashboard shown"
PRESSES = 3
IDLE_SECONDS = 10
# Scan codes of the keys, as the key lines name them.
DOWN, RIGHT, LEFT, F7 = 0x2, 0x3, 0x4, 0x11
# Targets in frame floors.
TARGETS = {
    "setup_key_to_page": 150.0,
    "focus_move": 2.0,
    "tab_switch_first_frame": 12.0,
    "dashboard_first_frame": 40.0,
}


def open_setup(machine, deadline_seconds=300):
    deadline = time.monotonic() + deadline_seconds
    while SESSION_LINE not in machine.log():
        if time.monotonic() > deadline:
            raise TimeoutError("setup did not open")
        machine.send_keys("delete")
        time.sleep(0.3)


def wait_for_figure(machine, name, deadline_seconds=300):
    deadline = time.monotonic() + deadline_seconds
    while not re.search(rf"^bench: {name} \d+\s*$", machine.log(), re.MULTILINE):
        if time.monotonic() > deadline:
            raise TimeoutError(f"no figure {name}")
        time.sleep(0.5)


def key_ticks(log, scan):
    return [int(t) for t in re.findall(rf"^bench: key_s{scan:x}_c0 (\d+)\s*$", log, re.MULTILINE)]


def press_and_settle(machine, key, seconds=3.0):
    machine.send_keys(key)
    time.sleep(seconds)


def measure():
    with tempfile.TemporaryDirectory() as scratch:
        machine = Machine(Path(scratch) / "timing", code=TIMING_CODE)
        try:
            machine.start()
            open_setup(machine)
            wait_for_figure(machine, "frame_floor")
            machine.wait_for(FIRST_PAGE_LINE, 300)
            time.sleep(5)
            # The keys that opened setup may still be reported: only what
            # follows counts.
            start = len(machine.log())
            for _ in range(PRESSES):
                press_and_settle(machine, "down")
            for _ in range(PRESSES):
                press_and_settle(machine, "right", 5)
            for _ in range(PRESSES):
                press_and_settle(machine, "f7", 5)
                machine.wait_for(DASHBOARD_LINE)
                press_and_settle(machine, "f7", 5)
            # The dashboard left alone: what it repaints by itself.
            press_and_settle(machine, "f7", 5)
            idle_start = len(machine.log())
            time.sleep(IDLE_SECONDS)
            log = machine.log()
        finally:
            machine.stop()
    figures = {name: int(value) for name, value in re.findall(r"^bench: (\w+) (\d+)\s*$", log, re.MULTILINE)}
    after = log[start:idle_start]
    idle = sorted(set(re.findall(r"^bench: area (\d+ \d+ \d+ \d+)\s*$", log[idle_start:], re.MULTILINE)))
    keys = {"focus_move": key_ticks(after, DOWN), "tab_switch_first_frame": key_ticks(after, RIGHT),
            "dashboard_first_frame": key_ticks(after, F7)[0::2]}
    return figures, keys, idle


def main():
    figures, keys, idle = measure()
    for name, value in figures.items():
        print(f"# {name}: {value}", file=sys.stderr)
    for name, ticks in keys.items():
        print(f"# {name}: {ticks}", file=sys.stderr)
    # The areas (x y w h) that the idle dashboard blitted; only its clock,
    # readouts, graph and fans should be among them.
    print(f"# dashboard idle areas over {IDLE_SECONDS} s: {idle}", file=sys.stderr)
    sys.stderr.flush()
    floor = figures["frame_floor"]
    if "setup_key_to_session" in figures:
        # Where the way to the first page goes: POST, then the session.
        print(f"# setup_key_to_session: {figures['setup_key_to_session'] / floor:.3f} frame floors", file=sys.stderr)
    if "setup_key_to_page" in figures:
        print(f"setup_key_to_page {figures['setup_key_to_page'] / floor:.3f} {TARGETS['setup_key_to_page']:.1f}")
    for name, ticks in keys.items():
        if ticks:
            print(f"{name} {statistics.median(ticks) / floor:.3f} {TARGETS[name]:.1f}")


if __name__ == "__main__":
    main()
