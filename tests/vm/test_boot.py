"""The image boots, both of our drivers are dispatched, and the board's
boot-device selection carries the machine to the handshake."""
import struct

import usb
from load_option import END_NODE, file_path_node
from load_option import build as load_option
from load_option import parse as parse_load_option
import varstore

BOARD_TAG = b"NORVBDS1"
DEFAULT_LOADER = "\\EFI\\BOOT\\BOOTX64.EFI"

# A volume that no machine here has: a vendor hardware node of a GUID of its own.
GONE_VOLUME = struct.pack("<BBH", 1, 4, 20) + bytes(range(16))


def test_two_machines_dispatch_both_drivers_and_reach_the_handshake(make_machine):
    machines = [make_machine(f"pc{index}").start() for index in range(2)]
    for machine in machines:
        seconds = machine.wait_for("board: handshake 0x1")
        print(f"\nhandshake reached {seconds:.1f} s after the emulator started")
        log = machine.log().splitlines()
        assert "board: entry" in log and "board: post manager missing" not in log


def test_boot_options_follow_the_volumes(make_machine, tmp_path):
    machine = make_machine()
    stale = load_option("UEFI Volume", GONE_VOLUME + file_path_node(DEFAULT_LOADER) + END_NODE, BOARD_TAG)
    foreign = load_option("Someone else's", GONE_VOLUME + END_NODE)
    varstore.seed_variable(machine.vars, "Boot0007", stale)
    varstore.seed_variable(machine.vars, "Boot0009", foreign)
    varstore.seed_variable(machine.vars, "BootOrder", struct.pack("<HHH", 9, 7, 9))
    varstore.seed_variable(machine.vars, "PlatformLang", b"fr-FR\0")
    note = tmp_path / "note.txt"
    note.write_text("kept on the drive\n")
    usb.put_file(machine.drive, note, "EFI/BOOT/NOTE.TXT")

    machine.start()
    machine.wait_for("board: handshake 0x1")
    machine.stop()

    variables = varstore.read_variables(machine.vars)
    get = lambda name: variables.get((name, varstore.GLOBAL_VARIABLE))
    assert get("PlatformLang").data == b"fr-FR\0"
    assert get("Boot0007") is None
    order = list(struct.unpack(f"<{len(get('BootOrder').data) // 2}H", get("BootOrder").data))
    assert order[0] == 9 and len(order) == len(set(order)) == 2
    description, path, optional = parse_load_option(get(f"Boot{order[1]:04X}").data)
    assert (description, optional) == ("UEFI Volume", BOARD_TAG)
    assert path.endswith(file_path_node(DEFAULT_LOADER) + END_NODE)
    assert b"\x03\x05" in path  # the volume is the one on the USB drive
    copy = tmp_path / "copy.txt"
    usb.get_file(machine.drive, "EFI/BOOT/NOTE.TXT", copy)
    assert copy.read_text() == "kept on the drive\n"
