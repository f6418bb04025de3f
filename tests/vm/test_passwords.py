"""The setup passwords at POST: a record seeded in the variable store is
asked for before anything boots, a wrong password is refused, and the right
one lets the boot go on with the access level that it earns."""
import re
import subprocess
import time
import struct
import uuid
from pathlib import Path

import varstore

ROOT = Path(__file__).resolve().parents[2]
PASSWORD_RECORD = "VTLQDMSetup"
PASSWORD_GUID = uuid.UUID("c811fa38-42c8-4579-a9bb-60e94eddfb34")
SYSTEM_ACCESS_GUID = uuid.UUID("e770bb69-bcb4-4d04-9e97-23ff9456feac")
PASSWORD_CHARS = 20
SCALED_LOGO = 2
PROMPT_STARTED = "status progress 0x03051006"
ALL_REFUSED = "status error 0x03051001 severity 0x80000000"
SETUP_ONLY = 0x03  # non-volatile, boot services


def password_key():
    text = (ROOT / "settings.cmake").read_text()
    return int(re.search(r'NORV_PASSWORD_KEY "(0x[0-9A-Fa-f]+)"', text).group(1), 16)


def encoded(password):
    """The stored form: upper-cased, zero-padded to 20 characters, each
    character scrambled with its position times the build's key."""
    chars = [ord(c) for c in password.upper()] + [0] * (PASSWORD_CHARS - len(password))
    key = password_key()
    return struct.pack(f"<{PASSWORD_CHARS}H", *((c ^ ((i + 1) * key)) & 0xFFFF for i, c in enumerate(chars)))


def password_record(user, supervisor):
    return encoded(user) + encoded(supervisor) + bytes([SCALED_LOGO])


def type_text(machine, text):
    machine.send_keys(*text, "\n")


READY_TO_BOOT = "status progress 0x03051001"
LOAD_FAILED = "status error 0x03051002 severity 0x80000000"
SETUP_ENTERED = "status progress 0x03050007"
USER, SUPERVISOR = "user1", "admin1"


HALT_WATCH_SECONDS = 8
BOX_BLUE = "#000098"  # the console's blue: the box
FIELD_GREY = "#989898"  # the console's light grey: the input field


def colour_pixels(picture, colour):
    """Pixels of one colour in a screenshot, counted by ImageMagick."""
    result = subprocess.run(["convert", str(picture), "-fill", "black", "+opaque", colour, "-fill", "white",
                             "-opaque", colour, "-format", "%[fx:mean*w*h]", "info:"],
                            check=True, capture_output=True, text=True)
    return float(result.stdout)


def wait_for_screen(machine, picture, test, what):
    machine._wait(lambda: test(machine.screenshot(picture)), what, 30)


def wait_for_field(machine, picture):
    """The prompt reads keys once its field is drawn; keys typed earlier are
    dropped with the input that the prompt resets."""
    wait_for_screen(machine, picture, lambda shot: colour_pixels(shot, BOX_BLUE) > 0
                    and colour_pixels(shot, FIELD_GREY) > 0, "the prompt's field on the screen")


def refuse(machine, picture, text, last=False):
    """Types a wrong password; the message that takes the field's place waits
    for Enter unless it was the last attempt."""
    type_text(machine, text)
    if last:
        return
    wait_for_screen(machine, picture, lambda shot: colour_pixels(shot, FIELD_GREY) == 0, "the refusal message")
    machine.send_keys("\n")
    wait_for_field(machine, picture)


def started_with_passwords(make_machine):
    machine = make_machine()
    varstore.seed_variable(machine.vars, PASSWORD_RECORD, password_record(USER, SUPERVISOR), guid=PASSWORD_GUID,
                           attributes=SETUP_ONLY)
    machine.start()
    machine.wait_for(PROMPT_STARTED)
    return machine


def lines_after(machine, mark):
    lines = machine.log().splitlines()
    return lines[lines.index(mark) + 1:]


def wait_for_count(machine, line, count):
    machine._wait(lambda: machine.log().splitlines().count(line) >= count, f"{count} x {line!r}", 120)


def assert_nothing_typed_is_logged(machine, typed=("wrong", USER, SUPERVISOR)):
    """Neither the debug log nor the serial console holds a typed password,
    in any case, as bytes or as UCS-2 characters, or in its stored form."""
    logs = (machine.debug_log.read_bytes(), machine.serial_log.read_bytes())
    for text in typed:
        for form in (text, text.upper()):
            for as_bytes in (form.encode(), form.encode("utf-16-le")):
                assert not [log for log in logs if as_bytes in log], f"{form!r} was logged"
        if text != "wrong":
            assert not [log for log in logs if encoded(text)[:8] in log]


def test_three_wrong_passwords_never_boot(make_machine, tmp_path):
    machine = started_with_passwords(make_machine)
    picture = tmp_path / "password-prompt.png"
    wait_for_field(machine, picture)
    for attempt in range(3):
        refuse(machine, picture, f"wrong{attempt}", last=attempt == 2)
    machine.wait_for(ALL_REFUSED)
    # The machine halts until a reset, which has no mark of its own: keys
    # pressed now start nothing within more than the 3-second boot timeout.
    machine.send_keys("\n", "delete")
    time.sleep(HALT_WATCH_SECONDS)
    lines = lines_after(machine, ALL_REFUSED)
    assert READY_TO_BOOT not in lines and SETUP_ENTERED not in lines
    assert_nothing_typed_is_logged(machine)


def test_supervisor_password_boots_and_opens_setup_when_nothing_boots(make_machine, tmp_path):
    machine = started_with_passwords(make_machine)
    picture = tmp_path / "password-prompt.png"
    wait_for_field(machine, picture)
    refuse(machine, picture, "wrong")
    type_text(machine, SUPERVISOR)
    machine.wait_for(READY_TO_BOOT)
    machine.wait_for(SETUP_ENTERED)
    lines = lines_after(machine, PROMPT_STARTED)
    assert ALL_REFUSED not in lines
    assert lines.index(READY_TO_BOOT) < lines.index(SETUP_ENTERED)
    assert_nothing_typed_is_logged(machine)


def test_user_password_boots_but_never_opens_setup(make_machine, tmp_path):
    machine = started_with_passwords(make_machine)
    wait_for_field(machine, tmp_path / "password-prompt.png")
    type_text(machine, USER)
    # Nothing on the drive boots: the boot is tried again and again, and with
    # the first password only, setup is not the way out.
    wait_for_count(machine, LOAD_FAILED, 3)
    lines = lines_after(machine, PROMPT_STARTED)
    assert READY_TO_BOOT in lines
    assert SETUP_ENTERED not in lines and ALL_REFUSED not in lines
    assert_nothing_typed_is_logged(machine)
