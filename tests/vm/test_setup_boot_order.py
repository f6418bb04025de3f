"""The boot order in the graphical setup by keyboard alone: on the Boot
tab's "Boot Options" page the first entry is set to "Disabled", and the
save stores that option inactive, behind the active ones."""
import time

import load_option
import varstore
from test_boot import GONE_VOLUME
from test_setup import open_setup, wait_for_pixels
from test_setup_change import FRAME, SESSION_ENDED
from test_setup_date_time import press

FORM_AREA = (20, 132, 724, 500)
BOOT_FORM = "setup: form page 0x271f"
BOOT_OPTIONS_FORM = "setup: form page 0x2769"
ALPHA, BETA = 1, 2
DRIVE_OPTION = 0  # the board's, made for the USB drive


def walk_tabs_to(machine, form_line, deadline_seconds=120):
    deadline = time.monotonic() + deadline_seconds
    while form_line not in machine.log():
        assert time.monotonic() < deadline, machine.log()
        machine.send_keys("right")
        time.sleep(2)


def test_a_disabled_option_is_saved_inactive_and_behind_the_active_ones(make_machine, tmp_path):
    shots = tmp_path / "steps"
    shots.mkdir()
    machine = make_machine()
    for number, name in ((ALPHA, "Alpha"), (BETA, "Beta")):
        data = load_option.build(name, GONE_VOLUME + load_option.END_NODE)
        varstore.seed_variable(machine.vars, f"Boot{number:04X}", data)
    varstore.seed_variable(machine.vars, "BootOrder", load_option.order([ALPHA, BETA]))
    machine.start()
    open_setup(machine, deadline_seconds=180)
    assert wait_for_pixels(machine, shots / "frame.png", FRAME, deadline_seconds=60) == FRAME
    machine.wait_for("setup: form page 0x2714", deadline_seconds=60)
    walk_tabs_to(machine, BOOT_FORM)
    # Boot Timeout, Fast Boot, Boot Logo, Setup Mode, then the link.
    press(machine, shots, "boot-options-link", FORM_AREA, "down", "down", "down", "down")
    machine.send_keys("ret")
    machine.wait_for(BOOT_OPTIONS_FORM, deadline_seconds=60)
    time.sleep(2)
    press(machine, shots, "first-entry", FORM_AREA, "down")
    press(machine, shots, "list", FORM_AREA, "ret")
    # Alpha, Beta, the drive's option, then "Disabled".
    press(machine, shots, "disabled", FORM_AREA, "down", "down", "down", "ret")
    seen = machine.log().count("setup: review:")
    machine.send_keys("f10")
    machine._wait(lambda: machine.log().count("setup: review:") > seen, "the change review", 60)
    machine.send_keys("ret")
    machine.wait_for(SESSION_ENDED, deadline_seconds=60)
    machine.stop()

    order = load_option.read_order(varstore.read_variable(machine.vars, "BootOrder"))
    alpha = varstore.read_variable(machine.vars, f"Boot{ALPHA:04X}")
    assert alpha[0] & load_option.ACTIVE == 0
    assert varstore.read_variable(machine.vars, f"Boot{BETA:04X}")[0] & load_option.ACTIVE
    # The page listed Alpha, Beta and the board's option of the drive; the
    # base firmware's network driver may add an option of its own behind
    # them meanwhile, which the page never showed.
    listed = [n for n in order if n in (ALPHA, BETA, DRIVE_OPTION)]
    assert listed == [BETA, DRIVE_OPTION, ALPHA], order
