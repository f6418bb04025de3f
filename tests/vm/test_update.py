"""The firmware update in the emulator. The hand-off fixture of
code-handoff.fd plays the earlier boot phase of an update: it hands over
the boot mode and the capsule that the emulator's configuration files give
it, and the boot flow then opens setup, which opens the update tool. The
signed update file of the build (NORV.CAP) is the firmware a version
higher, without the fixture."""
import filecmp
import struct
import subprocess
import uuid

import pytest

import varstore
from machine import FIRMWARE
from test_setup import wait_for_pixels

FLASH_UPDATE = 0x12
RECOVERY = 0x20
OFFERED_VERSION = "1.02.0004.2026"
RUNNING_VERSION = "1.02.0003.2026"
KEPT_GUID = uuid.UUID("2f7d0b1e-6a43-4c1b-9e55-0f1c2d3e4a5b")
UPDATE_REQUEST = uuid.UUID("96569704-fcf8-4d11-9972-95c0e1ff65b7")
CAPSULE_IMAGE_OFFSET = 0x100
# The tool page's panel of the running firmware.
PANEL = (0x2B, 0x2C, 0x2D)


def hand_over(machine, mode, capsule=None):
    """The boot mode and capsule that the fixture puts in the hand-off list."""
    mode_file = machine.folder / "boot-mode.bin"
    mode_file.write_bytes(struct.pack("<I", mode))
    machine.extra_args = ["-fw_cfg", f"name=opt/norv/boot-mode,file={mode_file}"]
    if capsule is not None:
        machine.extra_args += ["-fw_cfg", f"name=opt/norv/capsule,file={capsule}"]


def running_version(machine):
    lines = [line for line in machine.log().splitlines() if line.startswith("update: running ")]
    return lines[-1].removeprefix("update: running ").replace(" ", "") if lines else None


def test_flash_update_mode_writes_the_capsule_and_the_new_version_runs(make_machine):
    machine = make_machine(image="code-handoff.fd")
    varstore.seed_variable(machine.vars, "NorvKept", b"settings", guid=KEPT_GUID)
    hand_over(machine, FLASH_UPDATE, FIRMWARE / "NORV.CAP")
    machine.start()
    machine.wait_for("handoff: boot mode 0x12 with a capsule")
    machine.wait_for("update: flashing the handed-over capsule")
    # Keys while the bar runs change nothing: nothing is chosen or left.
    machine.send_keys("ret", "esc", "down", "ret")
    machine.wait_for("update: flashed, resetting", deadline_seconds=300)
    assert running_version(machine) == RUNNING_VERSION
    lines = machine.log().splitlines()
    assert "update: file chosen" not in lines and "update: leaving asked" not in lines
    assert lines.count("update: flash tool opened") == 1
    # No key was pressed: the reset comes by itself.
    machine.wait_for_count("board: entry", 2)
    machine.stop()
    assert filecmp.cmp(machine.code, FIRMWARE / "code-offered.fd", shallow=False)
    # The settings live in the variable store, which the flash leaves alone.
    assert varstore.read_variable(machine.vars, "NorvKept", KEPT_GUID) == b"settings"
    # Setup, asked to open the update tool, shows the version now running.
    varstore.seed_variable(machine.vars, "EnterVimoUpdate", b"\x01", guid=UPDATE_REQUEST, attributes=3)
    machine.start()
    machine.wait_for("update: flash tool opened")
    assert running_version(machine) == OFFERED_VERSION
    assert "handoff:" not in machine.log()


def test_flash_update_mode_without_a_capsule_says_update_failed(make_machine, tmp_path):
    machine = make_machine(image="code-handoff.fd")
    hand_over(machine, FLASH_UPDATE)
    before = machine.code.read_bytes()
    machine.start()
    machine.wait_for("update: flash tool opened")
    machine.wait_for("update: Update failed!")
    # The message box waits for its "Ok"; then the tool stays on its page.
    machine.screenshot(tmp_path / "update-failed-box.png")
    machine.send_keys("ret")
    expected = {(100, 100): PANEL}
    assert wait_for_pixels(machine, tmp_path / "tool-after-failure.png", expected) == expected
    assert "update: flashing the handed-over capsule" not in machine.log()
    machine.stop()
    assert machine.code.read_bytes() == before


def test_recovery_mode_opens_the_tool_without_flashing(make_machine):
    machine = make_machine(image="code-handoff.fd")
    hand_over(machine, RECOVERY, FIRMWARE / "NORV.CAP")
    before = machine.code.read_bytes()
    machine.start()
    machine.wait_for("update: flash tool opened")
    assert running_version(machine) == RUNNING_VERSION
    assert "update: flashing the handed-over capsule" not in machine.log()
    assert "update: Update failed!" not in machine.log()
    machine.stop()
    assert machine.code.read_bytes() == before


def changed_byte(capsule, out):
    data = bytearray(capsule.read_bytes())
    # Far from the flash driver, so that only the signature can tell.
    data[-1] ^= 0x01
    out.write_bytes(data)


def other_key(capsule, out):
    key = out.with_suffix(".pem")
    subprocess.run(["openssl", "ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", str(key)], check=True,
                   capture_output=True)
    image = out.with_suffix(".fd")
    image.write_bytes(capsule.read_bytes()[CAPSULE_IMAGE_OFFSET:])
    subprocess.run(["/usr/bin/python3", str(FIRMWARE.parents[1] / "tools" / "pack" / "pack.py"), "--image", str(image),
                    "--key", str(key), "--out", str(out)], check=True)


def random_bytes(capsule, out):
    out.write_bytes(bytes((i * 7919 + 13) & 0xFF for i in range(64 * 1024)))


def cut_off(capsule, out):
    out.write_bytes(capsule.read_bytes()[: 2 * 1024 * 1024])


@pytest.mark.parametrize("spoil", [changed_byte, other_key, random_bytes, cut_off])
def test_a_spoilt_capsule_is_refused_and_its_driver_never_runs(make_machine, tmp_path, spoil):
    """A changed byte and another key reach the signature check; random
    bytes and a cut-off file are no capsule of an image at all."""
    capsule = tmp_path / "spoilt.cap"
    spoil(FIRMWARE / "NORV.CAP", capsule)
    machine = make_machine(image="code-handoff.fd")
    hand_over(machine, FLASH_UPDATE, capsule)
    before = machine.code.read_bytes()
    machine.start()
    machine.wait_for("update: Update failed!")
    # The running firmware's own flash driver started once at boot; the
    # capsule's driver was never started.
    lines = machine.log().splitlines()
    assert lines.count("flash: installed") == 1
    assert ("update: the file's signature is refused" in lines) == (spoil in (changed_byte, other_key))
    machine.stop()
    assert machine.code.read_bytes() == before
