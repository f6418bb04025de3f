"""The settings profile page through the keyboard: the tool form's action
opens it, F2 saves a profile to the USB drive and Ctrl+F2 the settings as
UTF-16 text; after a setting was changed, loading the profile brings it
back, and a damaged profile is refused."""
import time
import uuid

import usb
import varstore
from test_favourites import press, reopen_setup
from test_setup import BAR, GROUND, open_setup, wait_for_pixels

SETUP_GUID = uuid.UUID("ec87d643-eba4-4bb5-a1e5-3f3e36b20da9")
FAST_BOOT = 37  # the byte of "Setup" that the scenario changes behind setup's back
PROFILE_HEADER = 20  # the board's profile: a header, then the bytes of "Setup"
# Bytes that every save derives from the CSM choice: the CSM state and the
# boot-device policy.
DERIVED_AT_SAVE = {432, *range(437, 442)}
MAIN_PAGE, EXIT_PAGE, TOOL_PAGE = 10004, 10018, 10017
FORM_SETS_BEFORE_ACTION = 10
FRAME = {(760, 300): GROUND, (10, 40): BAR}
ACCENT = (0x1C, 0xEC, 0xFE)
# The focused row of each page: the exit page's first row, the tool page's
# one action under its heading.
EXIT_SHOWN = {(400, 162): ACCENT, (400, 188): BAR}
TOOL_SHOWN = {(400, 162): BAR, (400, 188): ACCENT}


def open_profile_page(machine, shot):
    """From the first page: left to the last tab, up to the tab row, left to
    the tool tab, down past the listed form sets to its action, Enter. Each step waits until its page
    has slid in and shows its focused row."""
    machine.wait_for(f"setup: form page {MAIN_PAGE:#x}", 300)
    assert wait_for_pixels(machine, shot, FRAME, 120) == FRAME
    time.sleep(2)
    press(machine, "left")
    machine.wait_for(f"setup: form page {EXIT_PAGE:#x}")
    assert wait_for_pixels(machine, shot, EXIT_SHOWN, 60) == EXIT_SHOWN
    time.sleep(1)
    press(machine, "up", "left")
    machine.wait_for(f"setup: form page {TOOL_PAGE:#x}")
    assert wait_for_pixels(machine, shot, TOOL_SHOWN, 60) == TOOL_SHOWN
    time.sleep(1)
    # The base firmware's ten form sets come first; the action is last.
    press(machine, *["down"] * FORM_SETS_BEFORE_ACTION, "ret")
    time.sleep(3)


def read_drive_file(machine, name, local):
    usb.get_file(machine.drive, name, local)
    return local.read_bytes()


def test_a_profile_is_saved_and_loaded_back_and_a_damaged_one_is_refused(make_machine, tmp_path):
    machine = make_machine().start()
    open_setup(machine, 300)
    open_profile_page(machine, tmp_path / "frame.png")
    # Each box is given time to come up before its keys.
    press(machine, "f2")
    time.sleep(3)
    press(machine, "p", "1", "ret")
    machine.wait_for("setup: profile saved")
    time.sleep(3)
    press(machine, "ret")
    time.sleep(3)
    press(machine, ["ctrl", "f2"])
    time.sleep(3)
    press(machine, "t", "ret")
    machine.wait_for("setup: settings text saved")
    time.sleep(3)
    press(machine, "ret")
    machine.stop()

    text = read_drive_file(machine, "t_setting.txt", tmp_path / "text.txt")
    assert text[:2] == b"\xff\xfe"
    lines = text[2:].decode("utf-16-le").split("\r\n")
    assert lines[0].startswith("[") and lines[0][5] == "/" and lines[0].endswith("]")
    assert "Fast Boot [Disabled]" in lines and lines[-1] == ""
    # The profile holds the session's whole "Setup", which no save has
    # stored yet: its standard defaults.
    profile = read_drive_file(machine, "p1.CMO", tmp_path / "p1.cmo")
    setup = profile[PROFILE_HEADER:]
    assert len(setup) > FAST_BOOT and setup[FAST_BOOT] == 0
    # A damaged copy beside it, and a setting changed behind setup's back.
    damaged = bytearray(profile)
    damaged[-1] ^= 0xFF
    (tmp_path / "bad.cmo").write_bytes(bytes(damaged))
    usb.put_file(machine.drive, tmp_path / "bad.cmo", "BAD.CMO")
    changed = bytearray(setup)
    changed[FAST_BOOT] ^= 1
    varstore.seed_variable(machine.vars, "Setup", bytes(changed), guid=SETUP_GUID)

    machine.start()
    reopen_setup(machine, 1, 300)
    open_profile_page(machine, tmp_path / "frame.png")
    # The file list holds the two profiles in the folder's order; each is
    # tried, so that both verdicts are seen whichever comes first.
    press(machine, "ret", "ret")
    time.sleep(2)
    press(machine, "ret", "down", "ret", "ret")
    machine.wait_for("setup: profile loaded")
    machine.wait_for("setup: profile refused 0x1")
    time.sleep(2)
    press(machine, "ret", "esc", "ret")
    time.sleep(3)
    # The review finds the loaded setting; Ok stores it and resets.
    press(machine, "f10")
    machine.wait_for("setup: review: Fast Boot [Enabled]->[Disabled]")
    time.sleep(2)
    press(machine, "ret")
    machine.wait_for("setup: session ended 0x0")
    machine.stop()
    stored = varstore.read_variable(machine.vars, "Setup", SETUP_GUID)
    assert stored is not None and len(stored) == len(setup) and stored[FAST_BOOT] == setup[FAST_BOOT]
    assert [i for i in range(len(setup)) if stored[i] != setup[i] and i not in DERIVED_AT_SAVE] == []
