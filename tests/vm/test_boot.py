"""The image boots with our driver dispatched from the firmware volume, its
services and strings are what other firmware finds, keys reach it through
the board's key-code input, and the board's boot-device selection carries
the machine to the handshake. The inspector driver of the test image
(tests/vm/fixtures/inspector) reports what it sees to the debug log."""
import struct
from pathlib import Path

import pytest

import usb
from load_option import END_NODE, file_path_node
from load_option import build as load_option
from load_option import parse as parse_load_option
import varstore
from machine import FIRMWARE, Machine, MachineError
from string_file import read_string_file

BOARD_TAG = b"NORVBDS1"
DEFAULT_LOADER = "\\EFI\\BOOT\\BOOTX64.EFI"
STRINGS = Path(__file__).resolve().parents[2] / "resources" / "strings"
LANGUAGES = ("en-US", "fr-FR", "de-DE", "es-ES", "ru-RU", "ja-JP", "ko-KR", "zh-Hans", "zh-Hant")
PRINTED_STRING_IDS = (0x1, 0x3, 0x4)
LIBRARY_CHECKS = ("zlib", "lzma", "png", "freetype")


def expected_strings():
    """{(id, language): text} from the string files, for the printed ids."""
    reference = read_string_file(STRINGS / "en-US.txt", reference=True)
    ids = {entry.name: entry.string_id for entry in reference.entries}
    texts = {(entry.string_id, "en-US"): entry.text for entry in reference.entries}
    for language in LANGUAGES[1:]:
        for entry in read_string_file(STRINGS / f"{language}.txt", reference=False).entries:
            texts[(ids[entry.name], language)] = entry.text
    return {key: text for key, text in texts.items() if key[0] in PRINTED_STRING_IDS}


@pytest.fixture(scope="module")
def inspected(tmp_path_factory):
    """One machine of the test image, booted to the handshake with the
    inspector's checks done; the scenarios below read its log."""
    image = FIRMWARE / "code-inspect.fd"
    if not image.exists():
        pytest.fail("build/firmware/code-inspect.fd is missing; run ./run --build-only")
    machine = Machine(tmp_path_factory.mktemp("inspected"), image).start()
    try:
        machine.wait_for("inspector: services checked")
        machine.handshake_seconds = machine.wait_for("board: handshake 0x1")
        yield machine
    finally:
        machine.stop()


def test_driver_is_dispatched_with_its_services_on_one_handle(inspected):
    lines = inspected.log().splitlines()
    assert "board: entry" in lines
    for check in ("one post manager", "three services on its handle", *LIBRARY_CHECKS):
        assert f"inspector: {check} ok" in lines, inspected.log()
    assert "inspector: form browsers 0x1" in lines
    assert not [line for line in lines if line.startswith("inspector:") and line.endswith("FAILED")]


def test_strings_read_back_in_all_nine_languages(inspected):
    lines = inspected.text_log().splitlines()
    assert "inspector: package list by its guid ok" in lines
    assert f"inspector: languages {';'.join(LANGUAGES)}" in lines
    for (string_id, language), text in sorted(expected_strings().items()):
        assert f"inspector: string {string_id:#x} {language} {text}" in lines, (string_id, language)


def test_key_arrives_through_key_code_and_board_reaches_handshake(inspected):
    print(f"\nhandshake reached {inspected.handshake_seconds:.1f} s after the emulator started")
    inspected.wait_for("inspector: key code on console in")
    # The driver's own key poll reads the same console; a key that it takes
    # first is sent again.
    for _attempt in range(20):
        inspected.send_keys("a")
        try:
            inspected.wait_for("inspector: key 0x61 scan 0x0", deadline_seconds=2)
            break
        except MachineError:
            continue
    else:
        pytest.fail(f"no key reached the inspector:\n{inspected.log()}")
    assert "board: handshake 0x1" in inspected.log().splitlines()

# A volume that no machine here has: a vendor hardware node of a GUID of its own.
GONE_VOLUME = struct.pack("<BBH", 1, 4, 20) + bytes(range(16))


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
    assert not [line for line in machine.log().splitlines() if line.startswith("inspector:")]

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
