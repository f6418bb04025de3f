"""The dashboard and the fan tuning page on the emulated board: F7 switches
to the dashboard and back, "Setup" byte 445 opens it first, and "Silent"
chosen on the fan page is kept over a save and a reset."""
import time
import uuid

import varstore
from test_setup import GROUND, open_setup, pixel, wait_for_pixels

SETUP_GUID = uuid.UUID("ec87d643-eba4-4bb5-a1e5-3f3e36b20da9")
SETUP_BYTES = 449
DASHBOARD_LINE = "setup: dashboard shown"
FAN_PAGE_LINE = "setup: fan tuning page shown"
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
