"""The settings profile page through the keyboard: the tool form's action
opens it, F2 saves a profile to the USB drive and Ctrl+F2 the settings as
UTF-16 text; after a setting was changed, loading the profile brings it
back, and a damaged profile is refused."""
import time
import uuid

import pytest

import usb
import varstore
from test_favourites import press, reopen_setup
from test_setup import open_setup

SETUP_GUID = uuid.UUID("ec87d643-eba4-4bb5-a1e5-3f3e36b20da9")
FAST_BOOT = 37  # the byte of "Setup" that the scenario changes behind setup's back


def open_profile_page(machine):
    """From the first page: left to the last tab, up to the tab row, left to
    the tool tab, down to its action, Enter."""
    press(machine, "left", "up", "left", "down", "ret")
    time.sleep(2)


def save_settings(machine, sessions):
    """F10 and Ok on the change review: the settings are stored and the
    machine resets into POST again."""
    press(machine, "f10")
    time.sleep(1)
    press(machine, "ret")
    machine.wait_for_count("setup: session ended 0x0", sessions)


# The board's profile callback finds the session's copy of "Setup" empty,
# so the save is refused and the text lists no setting of "Setup".
@pytest.mark.xfail(strict=True, reason="the session's copy of Setup reads empty from the profile callback")
def test_a_profile_is_saved_and_loaded_back_and_a_damaged_one_is_refused(make_machine, tmp_path):
    machine = make_machine().start()
    open_setup(machine)
    machine.wait_for("setup: favourites 0xe")
    time.sleep(2)
    # "Setup" is stored once, so that the page has settings to save.
    save_settings(machine, 1)
    reopen_setup(machine, 2)
    time.sleep(3)
    open_profile_page(machine)
    press(machine, "f2", "p", "1", "ret")
    machine.wait_for("setup: profile saved")
    press(machine, "ret", ["ctrl", "f2"], "t", "ret")
    machine.wait_for("setup: settings text saved")
    press(machine, "ret")
    machine.stop()

    stored = varstore.read_variable(machine.vars, "Setup", SETUP_GUID)
    assert stored is not None and len(stored) > FAST_BOOT
    text = usb.get_file(machine.drive, "t_setting.txt", tmp_path / "text.txt").read_bytes()
    assert text[:2] == b"\xff\xfe"
    lines = text[2:].decode("utf-16-le").split("\r\n")
    assert lines[0].startswith("[") and lines[0][5] == "/" and lines[0].endswith("]")
    assert len(lines) >= 3 and lines[-1] == ""
    # A damaged copy beside it, and a setting changed behind setup's back.
    profile = usb.get_file(machine.drive, "p1.CMO", tmp_path / "p1.cmo").read_bytes()
    damaged = bytearray(profile)
    damaged[-1] ^= 0xFF
    (tmp_path / "bad.cmo").write_bytes(bytes(damaged))
    usb.put_file(machine.drive, tmp_path / "bad.cmo", "BAD.CMO")
    changed = bytearray(stored)
    changed[FAST_BOOT] ^= 1
    varstore.seed_variable(machine.vars, "Setup", bytes(changed), guid=SETUP_GUID)

    machine.start()
    reopen_setup(machine, 1)
    time.sleep(3)
    open_profile_page(machine)
    # The file list holds the two profiles in the folder's order; each is
    # tried, so that both verdicts are seen whichever comes first.
    press(machine, "ret", "ret")
    time.sleep(1)
    press(machine, "ret", "down", "ret", "ret")
    time.sleep(1)
    machine.wait_for("setup: profile loaded")
    machine.wait_for("setup: profile refused 0x1")
    press(machine, "ret", "esc", "ret")
    time.sleep(2)
    save_settings(machine, 1)
    machine.stop()
    assert varstore.read_variable(machine.vars, "Setup", SETUP_GUID) == stored
