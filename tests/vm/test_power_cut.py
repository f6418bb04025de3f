"""The power is cut at twenty moments of a save: each time the machine
starts again, setup opens, and "Setup" holds the preset either as it was
before that save or as the save wrote it, never anything else. One boot's
session makes the next change, so each cut is checked by the boot after
it."""
import time
import uuid

import varstore
from test_setup import GROUND, open_setup, wait_for_pixels

SETUP_GUID = uuid.UUID("ec87d643-eba4-4bb5-a1e5-3f3e36b20da9")
SETUP_BYTES = 449
TUNING_OFFSET = 446
NORMAL, QUIET = 0, 1
FRAME = {(760, 300): GROUND}
SESSION_ENDED = "setup: session ended 0x0"
MOMENTS = 20
KEY_SECONDS = 0.6


def stored_preset(machine):
    setup = varstore.read_variable(machine.vars, "Setup", SETUP_GUID)
    assert setup is None or len(setup) == SETUP_BYTES
    return None if setup is None else setup[TUNING_OFFSET]


def keys(machine, *names):
    for name in names:
        machine.send_keys(name)
        time.sleep(KEY_SECONDS)


def open_the_frame(machine, tmp_path):
    open_setup(machine, deadline_seconds=120)
    assert wait_for_pixels(machine, tmp_path / "frame.png", FRAME, deadline_seconds=60) == FRAME
    machine.wait_for("setup: form page 0x2714", deadline_seconds=30)


def change_the_preset_and_confirm(machine, step):
    """On the open frame, moves System Tuning one option down or back up,
    and confirms the save on the review."""
    keys(machine, "right", "right")
    machine.wait_for("setup: form page 0x2719", deadline_seconds=30)
    keys(machine, "ret", step, "ret", "f10")
    deadline = time.monotonic() + 30
    while "setup: review:" not in machine.log():
        assert time.monotonic() < deadline, machine.log()
        time.sleep(0.2)
    machine.send_keys("ret")


def save_seconds(machine, tmp_path):
    """A whole save without a cut: how long from the confirming key to the
    end of the session, on this machine at this moment."""
    machine.start()
    open_the_frame(machine, tmp_path)
    change_the_preset_and_confirm(machine, "down")
    confirmed = time.monotonic()
    machine.wait_for(SESSION_ENDED, deadline_seconds=60)
    seconds = time.monotonic() - confirmed
    machine.stop()
    return seconds


def test_a_save_cut_at_twenty_moments_always_starts_again_and_keeps_old_or_new(make_machine, tmp_path):
    machine = make_machine()
    # The moments spread from the confirming key to half as long again as a
    # save takes, so that they fall inside the save and after it.
    step_seconds = save_seconds(machine, tmp_path) * 1.5 / (MOMENTS - 1)
    kept = {QUIET}
    cut_inside = 0
    for moment in range(MOMENTS + 1):
        machine.start()
        open_the_frame(machine, tmp_path)
        # The store as the firmware made it whole again at this start: a
        # write cut short is finished or undone by the time setup opens.
        before = stored_preset(machine)
        assert before in kept, f"after the cut {(moment - 1) * step_seconds:.2f} s into the save"
        if moment == MOMENTS:
            break
        # Normal goes down to Quiet, Quiet back up to Normal.
        step, new = ("down", QUIET) if before == NORMAL else ("up", NORMAL)
        kept = {before, new}
        change_the_preset_and_confirm(machine, step)
        time.sleep(moment * step_seconds)
        cut_inside += SESSION_ENDED not in machine.log()
        machine.process.kill()
        machine.process.wait()
        machine.stop()
    assert cut_inside > 0
