"""F2 and F5 by keyboard in the graphical setup: a number typed on the
Tuning page is taken back by the previous values and by the defaults, so
the review that follows finds nothing to save. "Setup" holds the defaults
from a first save, so both give back the value it stores."""
import time

import varstore
from test_setup import BAR, GROUND, open_setup, wait_for_pixels
from test_setup_change import FRAME, SESSION_ENDED, SETUP_GUID, TUNING_FORM, press

NO_CHANGES = "setup: review: no changes"


def count(machine, line):
    return machine.log().splitlines().count(line)


def review_finds_nothing(machine, shots, name):
    seen = count(machine, NO_CHANGES)
    press(machine, shots, name, "f10")
    machine.wait_for_count(NO_CHANGES, seen + 1, deadline_seconds=30)
    press(machine, shots, f"{name}-cancel", "tab", "ret")


def test_previous_values_and_defaults_take_back_a_typed_number(make_machine, tmp_path):
    shots = tmp_path / "steps"
    shots.mkdir()
    machine = make_machine().start()
    open_setup(machine)
    assert wait_for_pixels(machine, tmp_path / "frame.png", FRAME) == FRAME
    machine.wait_for("setup: form page 0x2714", deadline_seconds=20)
    press(machine, shots, "first-review", "f10")
    machine.wait_for(NO_CHANGES, deadline_seconds=30)
    press(machine, shots, "first-saved", "ret")
    machine.wait_for(SESSION_ENDED, deadline_seconds=30)
    machine.stop()
    stored = varstore.read_variable(machine.vars, "Setup", SETUP_GUID)

    machine.start()
    open_setup(machine)
    assert wait_for_pixels(machine, tmp_path / "frame.png", FRAME) == FRAME
    machine.wait_for("setup: form page 0x2714", deadline_seconds=20)
    press(machine, shots, "main", "right")
    press(machine, shots, "tuning", "right")
    machine.wait_for(TUNING_FORM, deadline_seconds=20)
    for key in ("f2", "f5"):
        press(machine, shots, f"{key}-ratio", "down")
        press(machine, shots, f"{key}-typed", "backspace", "4", "ret")
        press(machine, shots, f"{key}-box", key)
        press(machine, shots, f"{key}-confirmed", "ret")
        review_finds_nothing(machine, shots, f"{key}-review")
        press(machine, shots, f"{key}-top", "up")
    machine.stop()
    assert varstore.read_variable(machine.vars, "Setup", SETUP_GUID) == stored
