"""A real operating system starts: Debian's kernel from the USB drive, its
log on the serial console. "BootNext" runs once and is gone before its
option starts."""
import pytest

import linux
import load_option
import varstore

NEXT_OPTION = linux.SEEDED_OPTION
ORDER_OPTION = linux.SEEDED_OPTION + 1


@pytest.fixture(scope="module")
def usb_loader_path(tmp_path_factory):
    from machine import Machine

    learner = Machine(tmp_path_factory.mktemp("learn"))
    try:
        return linux.learn_usb_loader_path(learner)
    finally:
        learner.stop()


def seed_option(machine, number, path, marker):
    data = load_option.build(f"Debian {marker}", path, linux.command_line(f"{linux.SERIAL_COMMAND_LINE} {marker}"))
    varstore.seed_variable(machine.vars, f"Boot{number:04X}", data)


def booted_command_line(machine):
    machine.wait_for_serial(linux.FIRST_LINE)
    machine.wait_for_serial("Command line: ")
    line = next(text for text in machine.serial().splitlines() if "Command line: " in text)
    return line.split("Command line: ", 1)[1].strip()


def test_boot_next_runs_once_then_the_order_boots_the_kernel(make_machine, usb_loader_path):
    machine = make_machine()
    linux.put_kernel(machine)
    seed_option(machine, NEXT_OPTION, usb_loader_path, "norv.from=next")
    seed_option(machine, ORDER_OPTION, usb_loader_path, "norv.from=order")
    varstore.seed_variable(machine.vars, "BootOrder", load_option.order([ORDER_OPTION]))
    varstore.seed_variable(machine.vars, "BootNext", NEXT_OPTION.to_bytes(2, "little"))
    linux.seed_timeout(machine.vars, 0)

    machine.start()
    assert booted_command_line(machine) == "console=ttyS0 norv.from=next"
    machine.stop()
    # The kernel runs on and never touches the variable: the firmware took
    # it away before the option started.
    assert varstore.read_variable(machine.vars, "BootNext") is None

    machine.start()
    assert booted_command_line(machine) == "console=ttyS0 norv.from=order"
    machine.stop()
    order = load_option.read_order(varstore.read_variable(machine.vars, "BootOrder"))
    assert order[0] == ORDER_OPTION
