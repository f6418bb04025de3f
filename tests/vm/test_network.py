"""The board's network switches in the emulator: a first boot leaves the
stack on and the internet update offered; a stack switched off keeps the
IPv4 stack away from the card."""
import uuid

import varstore

NETWORK_STACK = uuid.UUID("d1405d16-7afc-4695-bb12-41459d3695a2")
BOARD_ITEMS = uuid.UUID("0024fd50-3bc1-436c-bddd-2c92515c1285")
INTERNET_UPDATE_BYTE = 24


def test_a_first_boot_leaves_the_stack_on_and_the_internet_update_offered(make_machine):
    machine = make_machine().start()
    machine.wait_for("board: devices connected")
    assert "board: network stack on, TCP services 0x1" in machine.log()
    machine.stop()
    variables = varstore.read_variables(machine.vars)
    assert variables[("NetworkStackVar", NETWORK_STACK)].data[0] == 1
    assert variables[("SIBoardItemControl", BOARD_ITEMS)].data[INTERNET_UPDATE_BYTE] == 1


def test_a_stack_switched_off_is_disconnected_from_the_card(make_machine):
    machine = make_machine()
    varstore.seed_variable(machine.vars, "NetworkStackVar", bytes(8), guid=NETWORK_STACK)
    machine.start()
    machine.wait_for("board: devices connected")
    assert "board: network stack off, TCP services 0x0" in machine.log()
