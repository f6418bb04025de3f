"""The favourites through the keyboard: F3 opens the tree map, Enter on a
question adds it, F10 saves the list with the settings, and the next boot
reads it back; "Delete All" and "Recover Default" act on the list, and an
emptied list stays empty over a reset."""
import time
import uuid

import varstore
from test_setup import SESSION_LINE, open_setup

FAVOURITES_GUID = uuid.UUID("4034591c-48ea-4cdc-864f-e7cb61cfd0f2")
MAIN_FORM = 10004
ENTRY_BYTES = 6


def press(machine, *keys):
    """One key at a time: each moves the focus before the next arrives."""
    for key in keys:
        machine.send_keys(key)
        time.sleep(0.6)


def reopen_setup(machine, sessions, deadline_seconds=120):
    """Presses Delete through the POST that follows a reset until the
    session has started `sessions` times."""
    deadline = time.monotonic() + deadline_seconds
    while machine.log().splitlines().count(SESSION_LINE) < sessions:
        assert time.monotonic() < deadline, machine.log()
        machine.send_keys("delete")
        time.sleep(0.3)


def save_and_reset(machine, count):
    """Back to the frame, F10, and Ok on the change review."""
    press(machine, "esc", "f10")
    time.sleep(1)
    press(machine, "ret")
    machine.wait_for(f"setup: favourites saved {count:#x}")


def test_favourites_are_added_saved_deleted_and_recovered(make_machine):
    machine = make_machine().start()
    open_setup(machine)
    # A first boot lists the built-in defaults found on the board's forms.
    machine.wait_for("setup: favourites 0xe")
    time.sleep(2)
    # The tree map opens on the main page's tree, focused on its first
    # question; the second is added.
    press(machine, "f3", "down", "ret")
    machine.wait_for("setup: favourite added 0xf")
    save_and_reset(machine, 0xF)

    reopen_setup(machine, 2)
    machine.wait_for_count("setup: favourites 0xf", 1)
    time.sleep(2)
    # Right walks from the tree over its three buttons and the favourites
    # to "Recover Default"; "Delete All" is below it.
    press(machine, "f3", "right", "right", "right", "right", "right", "down", "ret")
    machine.wait_for("setup: favourites deleted")
    press(machine, "up", "ret")
    machine.wait_for("setup: favourites recovered 0xe")
    press(machine, "down", "ret")
    machine.wait_for_count("setup: favourites deleted", 2)
    save_and_reset(machine, 0)

    # No defaults come back over an emptied list.
    reopen_setup(machine, 3)
    machine.wait_for("setup: favourites 0x0")
    machine.stop()
    assert varstore.read_variable(machine.vars, "CheckFavDelAll", FAVOURITES_GUID) == b"\x01"
    assert varstore.read_variable(machine.vars, "MyFav", FAVOURITES_GUID) is None


def test_the_saved_list_names_the_added_question_by_its_form(make_machine):
    machine = make_machine().start()
    open_setup(machine)
    machine.wait_for("setup: favourites 0xe")
    time.sleep(2)
    press(machine, "f3", "down", "ret")
    machine.wait_for("setup: favourite added 0xf")
    save_and_reset(machine, 0xF)
    reopen_setup(machine, 2)
    machine.wait_for_count("setup: favourites 0xf", 1)
    machine.stop()
    stored = varstore.read_variable(machine.vars, "MyFav", FAVOURITES_GUID)
    assert stored is not None and len(stored) == 0xF * ENTRY_BYTES
    statement, list_key, form = (int.from_bytes(stored[-ENTRY_BYTES:][i:i + 2], "little") for i in (0, 2, 4))
    assert (list_key, form) == (0, MAIN_FORM)
    assert statement != 0
    assert varstore.read_variable(machine.vars, "CheckFavDelAll", FAVOURITES_GUID) == b"\x00"
