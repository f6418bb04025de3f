"""Delete during POST opens the graphical setup: the session starts with the
board's pointer service and the advanced frame is drawn on the screen."""
import struct
import subprocess
import time

SESSION_LINE = "setup: graphical session"
# The frame's ground and the colour of its bars.
GROUND = (0x16, 0x18, 0x1A)
BAR = (0x2B, 0x2C, 0x2D)


def pixel(path, x, y):
    text = subprocess.run(["convert", str(path), "-format", f"%[fx:int(255*p{{{x},{y}}}.r)] "
                           f"%[fx:int(255*p{{{x},{y}}}.g)] %[fx:int(255*p{{{x},{y}}}.b)]", "info:"],
                          check=True, capture_output=True, text=True).stdout
    return tuple(int(value) for value in text.split())


def size(path):
    """The width and height in a PNG file's header."""
    header = path.read_bytes()[16:24]
    return struct.unpack(">II", header)


def open_setup(machine, deadline_seconds=60):
    """Presses Delete until the session has started."""
    deadline = time.monotonic() + deadline_seconds
    while SESSION_LINE not in machine.log():
        assert time.monotonic() < deadline, machine.log()
        machine.send_keys("delete")
        time.sleep(0.3)


def wait_for_pixels(machine, path, expected, deadline_seconds=20):
    """Takes screenshots until every (x, y) of `expected` has its colour, and
    returns what was seen last. A screenshot can catch the first frame half
    drawn, so one pixel that matches says nothing of the others."""
    deadline = time.monotonic() + deadline_seconds
    while True:
        machine.screenshot(path)
        seen = {point: pixel(path, *point) for point in expected}
        if seen == expected or time.monotonic() > deadline:
            return seen
        time.sleep(0.5)


def test_delete_opens_the_advanced_frame(make_machine, tmp_path):
    machine = make_machine().start()
    open_setup(machine)
    shot = tmp_path / "setup.png"
    # The screen keeps its aspect: the design's rows are scaled to its height.
    expected = {(760, 300): GROUND, (10, 40): BAR}
    assert wait_for_pixels(machine, shot, expected) == expected
    # The first form page is the main form set's form 10004.
    machine.wait_for("setup: form page 0x2714", deadline_seconds=10)
    # The board presents 1024 x 768 before the adapter's 1024 x 600, so setup
    # takes the size that its pages are designed for.
    assert size(shot) == (1024, 768)
    assert "setup: session ended" not in machine.log()


def test_f10_opens_the_change_review(make_machine, tmp_path):
    """F10 on the frame opens the review; without a change it says so, and
    Cancel goes back to the frame."""
    machine = make_machine().start()
    open_setup(machine)
    shot = tmp_path / "frame.png"
    expected = {(760, 300): GROUND, (10, 40): BAR}
    assert wait_for_pixels(machine, shot, expected) == expected
    machine.send_keys("f10")
    machine.wait_for("setup: review: no changes", deadline_seconds=30)
    machine.send_keys("tab", "ret")
    assert wait_for_pixels(machine, shot, expected) == expected
    assert "setup: session ended" not in machine.log()
