"""One change through the graphical setup by keyboard alone: on the Tuning
page a one-of and a number are changed, a row that depends on another
one-of greys out and comes back with it, F10 lists both changes as
"prompt [old]->[new]", Ok saves and resets, "Setup" differs from what it
was in exactly those two bytes, and the log that "Last Modified" shows
holds them after the reset."""
import subprocess
import time
import uuid

import varstore
from test_setup import BAR, GROUND, open_setup, wait_for_pixels

SETUP_GUID = uuid.UUID("ec87d643-eba4-4bb5-a1e5-3f3e36b20da9")
CHANGE_LOG_GUID = uuid.UUID("4034591c-48ea-4cdc-864f-e7cb61cfd0f2")
TUNING_OFFSET = 446
CPU_RATIO_OFFSET = 20
TUNING_FORM = "setup: form page 0x2719"
SESSION_ENDED = "setup: session ended 0x0"
FRAME = {(760, 300): GROUND, (10, 40): BAR}


# The prompt of "CPU Core Voltage Offset", which only offset mode enables.
OFFSET_PROMPT = (36, 245, 150, 14)


def brightest(path, box):
    """The brightest red level in the box: white text is bright, disabled
    text grey."""
    x, y, w, h = box
    text = subprocess.run(["convert", str(path), "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-format",
                           "%[fx:int(255*maxima.r)]", "info:"], check=True, capture_output=True, text=True).stdout
    return int(text)


def press(machine, shots, name, *keys):
    """Sends the keys and keeps a screenshot of what they led to."""
    machine.send_keys(*keys)
    time.sleep(1.0)
    machine.screenshot(shots / f"{len(list(shots.iterdir())):02d}-{name}.png")


def offset_prompt_brightness(machine, shots, lit, deadline_seconds=10):
    """Takes screenshots until the offset's prompt is lit (or dim), and
    returns the brightness seen last."""
    deadline = time.monotonic() + deadline_seconds
    path = shots / "offset-prompt.png"
    while True:
        machine.screenshot(path)
        level = brightest(path, OFFSET_PROMPT)
        if (level > 0xE0) == lit or time.monotonic() > deadline:
            return level
        time.sleep(0.5)


def test_a_one_of_and_a_number_are_changed_reviewed_and_saved(make_machine, tmp_path):
    machine = make_machine().start()
    open_setup(machine)
    assert wait_for_pixels(machine, tmp_path / "frame.png", FRAME) == FRAME
    machine.wait_for("setup: form page 0x2714", deadline_seconds=20)
    shots = tmp_path / "steps"
    shots.mkdir()
    # No store holds "Setup" before its first save: the pages show the
    # defaults, and a save without a change writes them.
    assert varstore.read_variable(machine.vars, "Setup", SETUP_GUID) is None
    press(machine, shots, "first-review", "f10")
    machine.wait_for("setup: review: no changes", deadline_seconds=30)
    press(machine, shots, "first-saved", "ret")
    machine.wait_for(SESSION_ENDED, deadline_seconds=30)
    machine.stop()
    before = varstore.read_variable(machine.vars, "Setup", SETUP_GUID)
    assert before is not None and len(before) == 449

    machine.start()
    open_setup(machine)
    assert wait_for_pixels(machine, tmp_path / "frame.png", FRAME) == FRAME
    machine.wait_for("setup: form page 0x2714", deadline_seconds=20)
    press(machine, shots, "main", "right")
    press(machine, shots, "tuning", "right")
    machine.wait_for(TUNING_FORM, deadline_seconds=20)
    # System Tuning: open its list, take the next preset.
    press(machine, shots, "tuning-list", "ret")
    press(machine, shots, "tuning-next", "down")
    press(machine, shots, "tuning-chosen", "ret")
    # CPU Core Ratio: a new number.
    press(machine, shots, "ratio", "down")
    press(machine, shots, "ratio-typed", "backspace", "4")
    press(machine, shots, "ratio-entered", "ret")
    # CPU Core Voltage: offset mode enables the offset's row, Auto greys it
    # out again; the mode's byte ends as it was.
    press(machine, shots, "mode", "down")
    assert offset_prompt_brightness(machine, shots, lit=False) < 0x90
    press(machine, shots, "mode-list", "ret")
    press(machine, shots, "mode-offset", "down", "down", "ret")
    assert offset_prompt_brightness(machine, shots, lit=True) > 0xE0
    press(machine, shots, "mode-list-again", "ret")
    press(machine, shots, "mode-auto", "up", "up", "ret")
    assert offset_prompt_brightness(machine, shots, lit=False) < 0x90
    press(machine, shots, "review", "f10")
    deadline = time.monotonic() + 30
    while "setup: review:" not in machine.log():
        assert time.monotonic() < deadline, machine.log()
        time.sleep(0.5)
    log = machine.log()
    assert "setup: review: no changes" not in log
    assert "System Tuning [Normal]->[Quiet]" in log
    assert f"CPU Core Ratio [{before[CPU_RATIO_OFFSET]}]->[4]" in log
    press(machine, shots, "saved", "ret")
    machine.wait_for(SESSION_ENDED, deadline_seconds=30)
    machine.stop()

    after = varstore.read_variable(machine.vars, "Setup", SETUP_GUID)
    changed = [i for i in range(len(before)) if before[i] != after[i]]
    assert changed == [CPU_RATIO_OFFSET, TUNING_OFFSET]
    assert after[TUNING_OFFSET] == 1 and after[CPU_RATIO_OFFSET] == 4
    # The log that "Last Modified" shows kept the save's lines over the reset.
    log = varstore.read_variable(machine.vars, "BiosEventLog", CHANGE_LOG_GUID).decode("utf-16-le").split("\0")
    assert log[1:3] == ["System Tuning [Normal]->[Quiet]", f"CPU Core Ratio [{before[CPU_RATIO_OFFSET]}]->[4]"]
