"""The board's main form set in the emulator: its package list is in the HII
database beside the base firmware's own form sets, every forms package
passes the engine's package check, the board's "StdDefaults" image is there,
and "Setup" is left exactly as it was over a boot. The inspector driver of
the test image reports what it finds to the debug log."""
import re
import uuid

import varstore

SETUP_GUID = uuid.UUID("ec87d643-eba4-4bb5-a1e5-3f3e36b20da9")
SETUP_SIZE = 449
# Menu, favourites, main, tuning, advanced and its processor form, monitor,
# boot and its boot options, tool, exit.
BOARD_FORMS = 11


def hex_count(lines, what):
    pattern = re.compile(rf"inspector: {what} (0x[0-9a-f]+)")
    values = [match.group(1) for match in map(pattern.fullmatch, lines) if match]
    assert len(values) == 1, (what, lines)
    return int(values[0], 16)


def test_forms_are_installed_and_pass_the_engine_check_and_setup_is_kept(make_machine):
    machine = make_machine(image="code-inspect.fd")
    setup = bytes((i * 7 + 3) & 0xFF for i in range(SETUP_SIZE))
    varstore.seed_variable(machine.vars, "Setup", setup, guid=SETUP_GUID)

    machine.start()
    machine.wait_for("inspector: forms checked")
    machine.wait_for("board: handshake 0x1")
    machine.stop()

    lines = machine.log().splitlines()
    assert "board: main forms installed" in lines
    for check in ("board forms package list", "StdDefaults present", "StdDefaults volatile"):
        assert f"inspector: {check} ok" in lines, machine.log()
    assert hex_count(lines, "board forms") == BOARD_FORMS
    packages = hex_count(lines, "forms packages")
    print(f"\n{packages} forms packages in the HII database")
    assert packages > 1  # the base firmware's own, beside the board's
    assert hex_count(lines, "forms packages accepted") == packages

    assert varstore.read_variable(machine.vars, "Setup", SETUP_GUID) == setup
