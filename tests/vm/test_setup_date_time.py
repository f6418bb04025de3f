"""The date and time, set in the graphical setup by keyboard alone: Tab
takes the focus to the frame's clock, Enter opens its dialog, the year and
the minute are typed into their boxes, and "Save" sets the real-time
clock at once, as the emulator's own clock shows."""
import time

from test_frame import crop, wait_for_change
from test_setup import open_setup, wait_for_pixels
from test_setup_change import FRAME

MAIN_FORM = "setup: form page 0x2714"
DIALOG_AREA = (232, 176, 560, 416)
YEAR, MINUTE = 2031, 45


KEY_GAP_SECONDS = 0.3


def press(machine, shots, name, area, *keys):
    """Sends the keys one by one, as a hand would, and waits until the area
    shows their effect: keys sent at once may arrive as fewer presses."""
    before = crop(machine.screenshot(shots / f"{name}-before.png"), area)
    for key in keys:
        machine.send_keys(key)
        time.sleep(KEY_GAP_SECONDS)
    wait_for_change(machine, shots / f"{name}.png", area, before, deadline_seconds=60)


def retype(count, text):
    return ["backspace"] * count + list(text) + ["ret"]


def test_the_date_and_time_dialog_sets_the_clock(make_machine, tmp_path):
    shots = tmp_path / "steps"
    shots.mkdir()
    machine = make_machine().start()
    open_setup(machine, deadline_seconds=180)
    assert wait_for_pixels(machine, shots / "frame.png", FRAME, deadline_seconds=60) == FRAME
    machine.wait_for(MAIN_FORM, deadline_seconds=60)

    machine.send_keys("tab")
    # The dialog opens on the month; Right walks a row, Down the boxes in
    # order: month, day, year, hour, minute, second, then "Save".
    press(machine, shots, "dialog", DIALOG_AREA, "ret")
    press(machine, shots, "year", DIALOG_AREA, "right", "right", *retype(4, str(YEAR)))
    press(machine, shots, "minute", DIALOG_AREA, "down", "down", *retype(2, str(MINUTE)))
    press(machine, shots, "save-focused", DIALOG_AREA, "down", "down")
    press(machine, shots, "saved", DIALOG_AREA, "ret")

    def read_clock():
        return machine.command("qom-get", path="/machine", property="rtc-time")

    machine._wait(lambda: read_clock()["tm_year"] + 1900 == YEAR, f"the clock in {YEAR}", 30)
    machine.screenshot(shots / "frame-after.png")
    clock = read_clock()
    # The seconds ran on from where the dialog stopped following the clock.
    assert clock["tm_min"] in (MINUTE, MINUTE + 1), clock
    assert "setup: session ended" not in machine.log()
