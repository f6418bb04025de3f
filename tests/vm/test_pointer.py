"""The graphical setup with the pointer alone, through the emulator's USB
tablet: a click on a menu tab opens its page, a click on a row moves the
focus there, and a click on a one-of opens its list, where a click chooses
another value."""
import subprocess
import time

from test_setup import BAR, GROUND, open_setup, pixel, wait_for_pixels

FRAME = {(760, 300): GROUND, (10, 40): BAR}
ACCENT = (0x1C, 0xEC, 0xFE)
BLACK = (0, 0, 0)
TUNING_TAB = (320, 95)
TUNING_FORM = "setup: form page 0x2719"
# On the tuning page: the "System Tuning" one-of's box, a spot to click it
# at its end, away from its text, and the "CPU Core Ratio" row below it;
# the one-of's list opens under its box. The cursor's picture starts at the
# pointer, so the spots checked are away from where the pointer clicks.
SYSTEM_TUNING_BOX = (600, 155)
SYSTEM_TUNING_END = (690, 150)
SYSTEM_TUNING_TEXT = (430, 143, 240, 26)
CPU_RATIO_ROW = (100, 188)
CPU_RATIO_BOX = (600, 188)
LIST_SPOT = (600, 215)
PERFORMANCE_ENTRY = (457, 232)


def crop(path, box):
    x, y, w, h = box
    return subprocess.run(["convert", str(path), "-crop", f"{w}x{h}+{x}+{y}", "rgb:-"],
                          check=True, capture_output=True).stdout


def test_a_tab_a_row_and_a_one_of_by_pointer_alone(make_machine, tmp_path):
    machine = make_machine().start()
    open_setup(machine)
    assert wait_for_pixels(machine, tmp_path / "frame.png", FRAME) == FRAME
    machine.wait_for("setup: form page 0x2714", deadline_seconds=20)

    machine.click(*TUNING_TAB)
    machine.wait_for(TUNING_FORM, deadline_seconds=20)
    # The page slides in with the focus on its first row.
    first = {SYSTEM_TUNING_BOX: ACCENT, CPU_RATIO_BOX: BAR}
    assert wait_for_pixels(machine, tmp_path / "tuning.png", first, deadline_seconds=30) == first

    machine.click(*CPU_RATIO_ROW)
    moved = {CPU_RATIO_BOX: ACCENT}
    assert wait_for_pixels(machine, tmp_path / "ratio.png", moved) == moved
    assert pixel(tmp_path / "ratio.png", *SYSTEM_TUNING_BOX) != ACCENT

    machine.click(*SYSTEM_TUNING_END)
    opened = {SYSTEM_TUNING_BOX: ACCENT, LIST_SPOT: BLACK}
    assert wait_for_pixels(machine, tmp_path / "list.png", opened) == opened
    machine.click(*PERFORMANCE_ENTRY)
    deadline = time.monotonic() + 20
    chosen = tmp_path / "chosen.png"
    while True:
        machine.screenshot(chosen)
        closed = crop(chosen, (*LIST_SPOT, 1, 1)) != bytes(BLACK)
        if closed and crop(chosen, SYSTEM_TUNING_TEXT) != crop(tmp_path / "list.png", SYSTEM_TUNING_TEXT):
            break
        assert time.monotonic() < deadline, "the list did not close on a new value"
        time.sleep(0.5)
    assert "setup: session ended" not in machine.log()
