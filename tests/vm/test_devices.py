"""A locked drive and an unhealthy controller, played by the test devices
of code-devices.fd (tests/vm/fixtures/devices): POST asks for the drive's
password before anything boots, the drive is frozen before the first
launch, and a boot option under the controller has the controller repaired
when its image does not load. The devices report to the debug log."""
import struct
import time

import varstore
from load_option import END_NODE, file_path_node
from load_option import build as load_option

# The place of the unhealthy controller: PCI device 0x1F, function 6.
CONTROLLER_PATH = bytes([1, 1, 6, 0, 6, 0x1F])


def type_text(machine, text):
    machine.send_keys(*text, "\n")


def test_locked_drive_asks_for_its_password_and_is_frozen_before_the_boot(make_machine, tmp_path):
    machine = make_machine(image="code-devices.fd")
    option = load_option("Behind the controller", CONTROLLER_PATH + file_path_node("\\EFI\\missing.efi") + END_NODE)
    varstore.seed_variable(machine.vars, "Boot0009", option)
    varstore.seed_variable(machine.vars, "BootOrder", struct.pack("<H", 9))
    machine.start()
    machine.wait_for("testdevices: installed")
    machine.wait_for("testdevices: prompt started")
    type_text(machine, "wrong")
    machine.wait_for("testdevices: unlock user refused")
    machine.screenshot(tmp_path / "drive-refused.png")
    machine.send_keys("\n")  # the message's Enter
    type_text(machine, "secret")
    machine.wait_for("testdevices: unlock user accepted")
    freeze = machine.wait_for("testdevices: frozen")
    repair = machine.wait_for("testdevices: repaired")
    lines = machine.log().splitlines()
    assert freeze <= repair
    assert lines.index("testdevices: frozen") < lines.index("testdevices: repaired")
    assert "testdevices: health asked, healthy" in lines[lines.index("testdevices: repaired"):]


def test_escape_goes_on_to_the_master_password(make_machine):
    machine = make_machine(image="code-devices.fd")
    machine.start()
    machine.wait_for("testdevices: prompt started")
    machine.send_keys("esc")
    machine.wait_for("testdevices: password flags asked")  # the master prompt comes next
    type_text(machine, "master")
    machine.wait_for("testdevices: unlock master accepted")
    lines = machine.log().splitlines()
    assert "testdevices: unlock user refused" not in lines
    assert "testdevices: unlock user accepted" not in lines


DRIVE_LOCKED = "status error 0x03051004 severity 0x80000000"
MESSAGE_SECONDS = 1.0  # a message box is drawn before it reads its Enter


def refuse(machine, text, line, count):
    type_text(machine, text)
    machine.wait_for_count(line, count)
    time.sleep(MESSAGE_SECONDS)


def test_five_failures_leave_the_drive_locked_and_the_boot_goes_on(make_machine, tmp_path):
    machine = make_machine(image="code-devices.fd")
    machine.start()
    machine.wait_for("testdevices: prompt started")
    # Three user tries, each refusal told; after the third the master
    # password is offered for the two attempts that are left.
    for attempt in range(1, 4):
        refuse(machine, "wrong", "testdevices: unlock user refused", attempt)
        machine.send_keys("\n")
    machine.wait_for("testdevices: password flags asked")
    refuse(machine, "wrong", "testdevices: unlock master refused", 1)
    machine.send_keys("\n")
    refuse(machine, "wrong", "testdevices: unlock master refused", 2)
    machine.screenshot(tmp_path / "drive-locked.png")
    assert DRIVE_LOCKED not in machine.log()
    machine.send_keys("\n")  # "Invalid Password. HDD is Locked"
    machine.wait_for(DRIVE_LOCKED)
    machine.wait_for("testdevices: frozen")
    lines = machine.log().splitlines()
    assert lines.count("testdevices: unlock user refused") == 3
    assert lines.count("testdevices: unlock master refused") == 2
    assert not any(line.endswith(" accepted") for line in lines)
