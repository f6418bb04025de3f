"""The walk over "BootOrder": with options 1, 2 and 4 active and 3 inactive
and a stored order of 3, 1, option 1 runs with its optional data and the
order is rewritten as 1, 2, 4, 3. When every option fails, each failure is
reported and setup opens."""
import pytest

import linux
import load_option
import usb
import varstore
from test_boot import BOARD_TAG, GONE_VOLUME
from test_linux import booted_command_line

LOAD_FAILED = "status error 0x03051002 severity 0x80000000"
READY_TO_BOOT = "status progress 0x03051001"
SETUP_ENTERED = "status progress 0x03050007"


@pytest.fixture(scope="module")
def usb_loader_path(tmp_path_factory):
    from machine import Machine

    learner = Machine(tmp_path_factory.mktemp("learn"))
    try:
        return linux.learn_usb_loader_path(learner)
    finally:
        learner.stop()


def kernel_option(path, marker, attributes=load_option.ACTIVE):
    return load_option.build(f"Debian {marker}", path,
                             linux.command_line(f"{linux.SERIAL_COMMAND_LINE} norv.from={marker}"), attributes)


def seed_options(machine, usb_loader_path):
    """Option 3, inactive, would start the kernel too; option 4 is the
    board's own option of the drive, so the board adds none; option 2 names
    a volume that this machine lacks."""
    options = {
        1: kernel_option(usb_loader_path, "one"),
        2: load_option.build("Gone", GONE_VOLUME + load_option.file_path_node("\\EFI\\BOOT\\BOOTX64.EFI")
                             + load_option.END_NODE),
        3: kernel_option(usb_loader_path, "inactive", attributes=0),
        4: load_option.build("UEFI Volume", usb_loader_path, BOARD_TAG),
    }
    for number, data in options.items():
        varstore.seed_variable(machine.vars, f"Boot{number:04X}", data)
    varstore.seed_variable(machine.vars, "BootOrder", load_option.order([3, 1]))
    linux.seed_timeout(machine.vars, 0)


def test_the_first_active_option_runs_and_all_failing_open_setup(make_machine, usb_loader_path):
    machine = make_machine()
    linux.put_kernel(machine)
    seed_options(machine, usb_loader_path)

    machine.start()
    assert booted_command_line(machine) == f"{linux.SERIAL_COMMAND_LINE} norv.from=one"
    machine.stop()
    assert load_option.read_order(varstore.read_variable(machine.vars, "BootOrder")) == [1, 2, 4, 3]

    # Without the kernel, options 1, 2 and 4 fail in turn; the inactive 3 is
    # never tried.
    usb.delete_file(machine.drive, linux.DEFAULT_LOADER)
    machine.start()
    machine.wait_for(SETUP_ENTERED)
    lines = machine.log().splitlines()
    assert lines.count(READY_TO_BOOT) == 3
    assert lines.count(LOAD_FAILED) == 3
    last_failure = len(lines) - 1 - lines[::-1].index(LOAD_FAILED)
    assert SETUP_ENTERED in lines[last_failure:]
    assert "Linux version" not in machine.serial()
