"""The dashboard and the fan tuning page on the emulated board: F7 switches
to the dashboard and back, "Setup" byte 445 opens it first, "Silent"
chosen on the fan page is kept over a save and a reset, and F8 on the
dashboard boots the entry chosen from its boot menu."""
import time
import uuid

import linux
import load_option
import varstore
from test_setup import GROUND, open_setup, pixel, wait_for_pixels

SETUP_GUID = uuid.UUID("ec87d643-eba4-4bb5-a1e5-3f3e36b20da9")
SETUP_BYTES = 449
DASHBOARD_LINE = "setup: dashboard shown"
FAN_PAGE_LINE = "setup: fan tuning page shown"
BOOT_MENU_LINE = "setup: boot menu shown"
SILENT = 1  # the CPU fan's profile byte in "Tavo"
HANDSHAKE_LINE = "board: handshake 0x1"
PANEL = (0x2B, 0x2C, 0x2D)
# Inside the dashboard's tuning panel, which is the frame's ground.
TUNING_PANEL = (760, 200)


def test_f7_switches_both_ways_and_the_dashboard_shows_the_machine(make_machine, tmp_path):
    machine = make_machine().start()
    open_setup(machine)
    shot = tmp_path / "frame.png"
    assert wait_for_pixels(machine, shot, {TUNING_PANEL: GROUND}) == {TUNING_PANEL: GROUND}
    machine.send_keys("f7")
    machine.wait_for(DASHBOARD_LINE)
    dashboard = tmp_path / "dashboard.png"
    expected = {TUNING_PANEL: PANEL, (10, 10): PANEL, (720, 300): GROUND}
    assert wait_for_pixels(machine, dashboard, expected) == expected
    # The readouts are drawn in white: the processor line is not empty.
    assert any(pixel(dashboard, x, 150) == (0xFF, 0xFF, 0xFF) for x in range(32, 280, 2))
    machine.send_keys("f7")
    assert wait_for_pixels(machine, shot, {TUNING_PANEL: GROUND}) == {TUNING_PANEL: GROUND}
    assert "setup: session ended" not in machine.log()


def test_setup_byte_445_opens_the_dashboard_first(make_machine):
    machine = make_machine()
    # A fresh store has no "Setup" until setup saves one.
    setup = bytearray(SETUP_BYTES)
    setup[445] = 1
    varstore.seed_variable(machine.vars, "Setup", bytes(setup), SETUP_GUID)
    machine.start()
    open_setup(machine)
    machine.wait_for(DASHBOARD_LINE)


def test_silent_on_the_fan_page_is_kept_over_a_reset(make_machine, tmp_path):
    machine = make_machine().start()
    open_setup(machine)
    # F6 works on the frame: wait until it is drawn.
    shot = tmp_path / "frame.png"
    assert wait_for_pixels(machine, shot, {TUNING_PANEL: GROUND}) == {TUNING_PANEL: GROUND}
    machine.send_keys("f6")
    machine.wait_for(FAN_PAGE_LINE)
    time.sleep(1)
    # The focus is on the fan's profile, Standard; Silent is the next one.
    machine.send_keys("right", "ret")
    time.sleep(1)
    machine.send_keys("esc")
    time.sleep(1)
    machine.send_keys("f10")
    time.sleep(2)
    machine.send_keys("ret")  # the review's OK saves and resets
    machine.wait_for_count(HANDSHAKE_LINE, 2)
    machine.stop()
    settings = varstore.read_variable(machine.vars, "Tavo", SETUP_GUID)
    assert settings is not None
    # The board stores Standard (0) until setup saves another profile.
    assert settings[1] == SILENT, settings[:4]


def test_f8_on_the_dashboard_boots_the_chosen_entry_past_disabled_ones(make_machine, tmp_path):
    path = linux.learn_usb_loader_path(make_machine("learner"))
    machine = make_machine()
    linux.put_kernel(machine)
    # Entries 0 and 2 are switched off: the menu lists entries 1 and 3, so
    # its second line is entry 3.
    options = [("off-first", 0), ("listed", load_option.ACTIVE), ("off-between", 0), ("chosen", load_option.ACTIVE)]
    for i, (marker, attributes) in enumerate(options):
        data = load_option.build(f"Debian {marker}", path,
                                 linux.command_line(f"{linux.SERIAL_COMMAND_LINE} norv.from={marker}"), attributes)
        varstore.seed_variable(machine.vars, f"Boot{linux.SEEDED_OPTION + i:04X}", data)
    numbers = [linux.SEEDED_OPTION + i for i in range(len(options))]
    varstore.seed_variable(machine.vars, "BootOrder", load_option.order(numbers))
    machine.start()
    open_setup(machine, 300)
    shot = tmp_path / "frame.png"
    assert wait_for_pixels(machine, shot, {TUNING_PANEL: GROUND}, 120) == {TUNING_PANEL: GROUND}
    machine.send_keys("f7")
    machine.wait_for(DASHBOARD_LINE)
    assert wait_for_pixels(machine, shot, {TUNING_PANEL: PANEL}, 60) == {TUNING_PANEL: PANEL}
    machine.send_keys("f8")
    machine.wait_for(BOOT_MENU_LINE)
    time.sleep(2)
    machine.send_keys("down")
    time.sleep(1)
    machine.send_keys("ret")
    machine.wait_for_serial(linux.FIRST_LINE, 300)
    machine.wait_for_serial("Command line: ")
    line = next(text for text in machine.serial().splitlines() if "Command line: " in text)
    assert line.split("Command line: ", 1)[1].strip() == f"{linux.SERIAL_COMMAND_LINE} norv.from=chosen"
