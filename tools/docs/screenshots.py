#!/usr/bin/python3
"""Renews the pictures of the user's guide and the README: boots the product
image in the emulator, walks the screens by keyboard and keeps a screenshot
of each in docs/pictures/. Run it after ./run --build-only; it needs no
display."""
import struct
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "vm"))
sys.path.insert(0, str(ROOT / "tools" / "setup"))

import varstore  # noqa: E402
from machine import Machine  # noqa: E402
from test_setup import GROUND, open_setup, pixel, wait_for_pixels  # noqa: E402

PICTURES = ROOT / "docs" / "pictures"
FRAME = {(760, 300): GROUND}
WAIT_FOREVER = 0xFFFF
SETTLE_SECONDS = 2.0


def keep(machine, name, *keys, settle_seconds=SETTLE_SECONDS):
    """Sends the keys, lets the screen settle and keeps what it shows."""
    if keys:
        machine.send_keys(*keys)
    time.sleep(settle_seconds)
    path = machine.screenshot(PICTURES / f"{name}.png")
    print(f"docs/pictures/{path.name}")


def post_screen(folder):
    machine = Machine(folder / "post")
    # POST waits at the logo until a key, so the picture is not a race.
    varstore.seed_variable(machine.vars, "Timeout", struct.pack("<H", WAIT_FOREVER))
    try:
        machine.start()
        machine.wait_for("board: handshake 0x1")
        keep(machine, "post-screen")
    finally:
        machine.stop()


def setup_screens(folder):
    machine = Machine(folder / "setup")
    try:
        machine.start()
        open_setup(machine)
        if wait_for_pixels(machine, folder / "frame.png", FRAME) != FRAME:
            raise RuntimeError("the advanced frame was not drawn")
        machine.wait_for("setup: form page 0x2714", deadline_seconds=20)
        # The monitor panel's readouts come with the first ticks.
        keep(machine, "setup-main", settle_seconds=15)
        keep(machine, "setup-tuning", "right", "right")
        keep(machine, "setup-option-list", "ret")
        keep(machine, "setup-review", "esc", "f10")
        keep(machine, "dashboard", "esc", "f7")
        keep(machine, "fan-tuning", "f7", "f6")
    finally:
        machine.stop()


def main():
    if not (ROOT / "build" / "firmware" / "code.fd").exists():
        sys.exit("build/firmware/code.fd is missing: run ./run --build-only first")
    PICTURES.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        post_screen(Path(folder))
        setup_screens(Path(folder))
    # A quick check that the pictures show a screen and not a black frame.
    if pixel(PICTURES / "setup-main.png", 760, 300) != GROUND:
        sys.exit("setup-main.png does not show the frame")


if __name__ == "__main__":
    main()
