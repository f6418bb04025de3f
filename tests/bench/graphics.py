#!/usr/bin/python3
"""The graphics figures, measured inside the emulated PC by the bench image
(the firmware built with NORV_GRAPHICS_BENCH): it times each path with the
time-stamp counter when setup opens and writes "bench: NAME TICKS" lines to
the debug port. Prints `name ratio target` against the frame floor of the
same run; the idle pass prints its Blt count. The ticks go to standard
error. Asserts nothing."""
import re
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "vm"))
sys.path.insert(0, str(ROOT / "tools" / "setup"))

from machine import Machine  # noqa: E402

BENCH_CODE = ROOT / "build" / "bench" / "code.fd"
SESSION_LINE = "setup: graphical session"
DONE_LINE = "bench: done"
FLOOR = "frame_floor"
# Targets in frame floors; the idle pass's in Blt calls.
TARGETS = {
    "opaque_copy": 0.5,
    "translucent_layer": 1.5,
    "cached_text": 3.0,
}
# Laying out 500 rows takes no more than this many times 50 rows.
LAYOUT_TARGET = 12.0
IDLE_TARGET = 0


def open_setup(machine, deadline_seconds=90):
    deadline = time.monotonic() + deadline_seconds
    while SESSION_LINE not in machine.log():
        if time.monotonic() > deadline:
            raise TimeoutError("setup did not open")
        machine.send_keys("delete")
        time.sleep(0.3)


def measure():
    with tempfile.TemporaryDirectory() as scratch:
        machine = Machine(Path(scratch) / "bench", code=BENCH_CODE)
        try:
            machine.start()
            open_setup(machine)
            machine.wait_for(DONE_LINE)
            log = machine.log()
        finally:
            machine.stop()
    return {name: int(value) for name, value in re.findall(r"^bench: (\w+) (\d+)\s*$", log, re.MULTILINE)}


def main():
    figures = measure()
    for name, value in figures.items():
        print(f"# {name}: {value}", file=sys.stderr)
    sys.stderr.flush()
    floor = figures[FLOOR]
    for name, target in TARGETS.items():
        if name in figures:
            print(f"{name} {figures[name] / floor:.3f} {target:.1f}")
    if "layout_500_rows" in figures and "layout_50_rows" in figures:
        print(f"layout_500_rows {figures['layout_500_rows'] / figures['layout_50_rows']:.3f} {LAYOUT_TARGET:.1f}")
    if "idle_blts" in figures:
        print(f"idle_pass {figures['idle_blts']} {IDLE_TARGET}")


if __name__ == "__main__":
    main()
