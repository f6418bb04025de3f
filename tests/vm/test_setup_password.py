"""The setup password through the graphical setup by keyboard alone: it is
set in the password dialog and saved, asked for at the next POST, refused
when wrong and taken when right, then cleared the same way, after which
POST asks for nothing."""
import varstore
from test_passwords import (PASSWORD_GUID, PASSWORD_RECORD, PROMPT_STARTED, assert_nothing_typed_is_logged,
                            encoded, refuse, type_text, wait_for_field)
from test_setup import open_setup, wait_for_pixels
from test_setup_date_time import press as press_in_area
from test_setup_change import FRAME, SESSION_ENDED

PASSWORD = "norv9"
FIELD_BYTES = 40
MAIN_FORM = "setup: form page 0x2714"
READY_TO_BOOT = "status progress 0x03051001"
# Where the password dialog and the confirmation box are drawn.
DIALOG_AREA = (272, 184, 480, 400)


def wait_for(machine, path, expected):
    seen = wait_for_pixels(machine, path, expected, deadline_seconds=60)
    assert seen == expected, f"{path.name}: {seen}"


def open_main_page(machine, shots):
    open_setup(machine, deadline_seconds=180)
    wait_for(machine, shots / "frame.png", FRAME)
    machine.wait_for(MAIN_FORM, deadline_seconds=60)


def press(machine, shots, name, *keys):
    """Sends the keys and waits until the dialog area shows their effect."""
    press_in_area(machine, shots, name, DIALOG_AREA, *keys)


def enter_password(machine, shots, name, current, new):
    """The main page opens on the language's row, above the password's. In
    the dialog Down moves from box to box and on to "Ok"."""
    press(machine, shots, f"{name}-row", "down")
    press(machine, shots, f"{name}-dialog", "ret")
    boxes = ([current] if current is not None else []) + [new, new]
    for i, text in enumerate(boxes):
        press(machine, shots, f"{name}-box{i}", *text, "down")
    press(machine, shots, f"{name}-ok", "ret")


def save_and_reset(machine, shots, name):
    seen = machine.log().count("setup: review:")
    machine.send_keys("f10")
    machine._wait(lambda: machine.log().count("setup: review:") > seen, "the change review", 60)
    machine.screenshot(shots / f"{name}-review.png")
    machine.send_keys("ret")
    machine.wait_for(SESSION_ENDED, deadline_seconds=60)
    machine.stop()


def stored_field(machine):
    record = varstore.read_variable(machine.vars, PASSWORD_RECORD, PASSWORD_GUID)
    assert record is not None and len(record) == 81
    return record[:FIELD_BYTES]


def test_a_password_is_set_asked_for_refused_and_cleared(make_machine, tmp_path):
    shots = tmp_path / "steps"
    shots.mkdir()
    machine = make_machine().start()
    open_main_page(machine, shots)
    # Without a password only the new one and its confirmation are asked.
    enter_password(machine, shots, "set", None, PASSWORD)
    save_and_reset(machine, shots, "set")
    assert stored_field(machine) == encoded(PASSWORD)

    machine.start()
    machine.wait_for(PROMPT_STARTED)
    prompt = shots / "prompt.png"
    wait_for_field(machine, prompt)
    refuse(machine, prompt, "wrong")
    type_text(machine, PASSWORD)
    # Nothing on the drive boots: setup opens, with the password's full
    # access, and the current password is asked before it is cleared.
    machine.wait_for(MAIN_FORM, deadline_seconds=180)
    wait_for(machine, shots / "frame-again.png", FRAME)
    enter_password(machine, shots, "clear", PASSWORD, "")
    # "Clear Old Password. Continue?"
    press(machine, shots, "clear-confirmed", "ret")
    save_and_reset(machine, shots, "clear")
    assert stored_field(machine) == bytes(FIELD_BYTES)
    assert_nothing_typed_is_logged(machine, typed=("wrong", PASSWORD))

    machine.start()
    machine.wait_for(READY_TO_BOOT)
    assert PROMPT_STARTED not in machine.log().splitlines()
