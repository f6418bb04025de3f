"""Secure boot as the base firmware enforces it, with its test keys
enrolled: a loader that no enrolled key signed is refused with "Secure Boot
Violation", and the next option, the same kernel signed with the enrolled
key, boots."""
import shutil
import struct
import subprocess

import pytest

import linux
import load_option
import usb
import varstore

ENROLLED_VARS = "/usr/share/OVMF/OVMF_VARS_4M.snakeoil.fd"
TEST_KEY = "/usr/share/ovmf/PkKek-1-snakeoil.key"
TEST_KEY_PASSPHRASE = "snakeoil"  # the package's documented passphrase of its test key
TEST_CERT = "/usr/share/ovmf/PkKek-1-snakeoil.pem"
LOAD_FAILED = "status error 0x03051002 severity 0x80000000"
FILE_PATH_NODE = (4, 4)
PCI_ROOT_NODE = bytes([2, 1, 12, 0])
END_ENTIRE = (0x7F, 0xFF)
UNSIGNED, SIGNED = 0x0100, 0x0101
VIOLATION_RED = "#980000"  # the console's red: the violation box


def colour_pixels(picture, colour):
    """Pixels of one colour in a screenshot, counted by ImageMagick."""
    result = subprocess.run(["convert", str(picture), "-fill", "black", "+opaque", colour, "-fill", "white",
                             "-opaque", colour, "-format", "%[fx:mean*w*h]", "info:"],
                            check=True, capture_output=True, text=True)
    return float(result.stdout)


def volume_path(option_path):
    """The nodes of the board's option for the drive up to its file node or
    its end: the path of the volume."""
    at = 0
    while at < len(option_path):
        kind, subkind, length = struct.unpack_from("<BBH", option_path, at)
        if (kind, subkind) in (FILE_PATH_NODE, END_ENTIRE):
            return option_path[:at]
        at += length
    raise ValueError("the path has no end node")


def signed_kernel(tmp_path):
    if shutil.which("sbsign") is None:
        pytest.fail("sbsign is missing: install sbsigntool")
    key = tmp_path / "test-key.pem"
    subprocess.run(["openssl", "pkey", "-in", TEST_KEY, "-passin", f"pass:{TEST_KEY_PASSPHRASE}", "-out", str(key)],
                   check=True, capture_output=True)
    # The kernel carries its distribution's signature; the base firmware
    # checks only the first one, so it is replaced, not joined.
    unsigned = tmp_path / "unsigned.efi"
    shutil.copyfile(linux.kernel_image(), unsigned)
    subprocess.run(["sbattach", "--remove", str(unsigned)], check=True, capture_output=True)
    signed = tmp_path / "signed.efi"
    subprocess.run(["sbsign", "--key", str(key), "--cert", TEST_CERT, "--output", str(signed), str(unsigned)],
                   check=True, capture_output=True)
    return signed


def test_unsigned_loader_is_refused_and_the_next_signed_option_boots(make_machine, tmp_path):
    machine = make_machine()
    # Learnt before the enrolled store comes in: its own options (the
    # front-page application first) would lead the order the path is taken from.
    volume = volume_path(linux.learn_usb_loader_path(machine))
    assert volume.startswith(PCI_ROOT_NODE)
    shutil.copyfile(ENROLLED_VARS, machine.vars)
    usb.put_file(machine.drive, linux.kernel_image(), "unsigned.efi")
    usb.put_file(machine.drive, signed_kernel(tmp_path), "signed.efi")
    for number, name in ((UNSIGNED, "unsigned"), (SIGNED, "signed")):
        path = volume + load_option.file_path_node(f"\\{name}.efi") + load_option.END_NODE
        options = linux.command_line(f"{linux.SERIAL_COMMAND_LINE} norv.from={name}")
        varstore.seed_variable(machine.vars, f"Boot{number:04X}", load_option.build(name, path, options))
    varstore.seed_variable(machine.vars, "BootOrder", load_option.order([UNSIGNED, SIGNED]))
    linux.seed_timeout(machine.vars, 0)
    machine.start()
    picture = tmp_path / "violation.png"
    # The violation box waits for its Ok before the failure is told and the
    # walk goes on.
    machine._wait(lambda: colour_pixels(machine.screenshot(picture), VIOLATION_RED) > 0, "the violation box", 120)
    assert LOAD_FAILED not in machine.log()
    machine.send_keys("\n")
    machine.wait_for(LOAD_FAILED)
    machine.wait_for_serial("Command line: ")
    line = next(text for text in machine.serial().splitlines() if "Command line: " in text)
    assert line.endswith("norv.from=signed")
    assert "norv.from=unsigned" not in machine.serial()
