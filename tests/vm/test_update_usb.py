"""The update tool driven from the keyboard with files on the USB drive: the
user picks a file, confirms twice and watches the bar, the machine resets and
setup shows the new version with its settings kept; files that are no good
update are refused with their own message and leave the flash alone; a
folder of 300 files and a deep path browse as they should. Setup opens the
tool on a pending update request, as it does after the internet switch.
The tool writes each of its messages to the debug log as "update: says"."""
import filecmp
import shutil
import struct
import subprocess
import time
import uuid

import pytest

import usb
import varstore
from machine import FIRMWARE, ROOT
from test_setup import open_setup, pixel, wait_for_pixels

UPDATE_REQUEST = uuid.UUID("96569704-fcf8-4d11-9972-95c0e1ff65b7")
SETUP_GUID = uuid.UUID("ec87d643-eba4-4bb5-a1e5-3f3e36b20da9")
BOARD_ITEM_CONTROL = uuid.UUID("0024fd50-3bc1-436c-bddd-2c92515c1285")
BOARD_ITEM_CONTROL_SIZE = 29
KEEP_PROMPT_BYTE = 7  # keeps the setup prompt under the logo, as the board's own default
SETUP_SIZE = 449
DASHBOARD_FIRST_BYTE = 445
FLASH_DRIVER_FILE = uuid.UUID("97af1d95-203c-42de-8d6b-d13eb7e5a55a")
SIGNING_KEY = FIRMWARE / "signing" / "development-key.pem"
BOARD_MODEL = b"NORV-X670 Reference"
# The tool page's panel of the running firmware, and the frame's top line
# that carries the version.
PANEL = (0x2B, 0x2C, 0x2D)
VERSION_LINE = "400x28+0+0"

READ_THIS_FILE = "update: says Do you want to read this file?"
REALLY_UPDATE = "update: says BIOS information:?  Model: NORV-X670 Reference?  Ver. 1.02.0004.2026?  Date: 12/29/2026"
READING_FAILED = "update: says Reading failed!"
NOT_UEFI = "update: says Selected file is not a UEFI BIOS!"
NOT_PROPER = "update: says Selected file is not a proper BIOS!"
DONE = "update: says Update successfully! System will be reset!"


def open_tool(machine, shot):
    """Setup opens the tool by itself while an update is requested; keys
    count once its page is on the screen. The board is told to offer no
    internet update, so that no method page comes first."""
    board = bytearray(BOARD_ITEM_CONTROL_SIZE)
    board[KEEP_PROMPT_BYTE] = 1
    varstore.seed_variable(machine.vars, "SIBoardItemControl", bytes(board), guid=BOARD_ITEM_CONTROL, attributes=3)
    varstore.seed_variable(machine.vars, "EnterVimoUpdate", b"\x01", guid=UPDATE_REQUEST, attributes=3)
    machine.start()
    machine.wait_for("update: flash tool opened")
    assert wait_for_pixels(machine, shot, {(100, 100): PANEL}, deadline_seconds=60) == {(100, 100): PANEL}


def screen(machine, path):
    machine.screenshot(path)
    return path.read_bytes()


def settle(machine, path, before=b"", deadline_seconds=120):
    """Waits until the screen differs from `before` and has stayed the same
    over three screenshots: the page has taken the last key and is idle,
    ready for the next one. Keys sent while a page is rebuilt can be lost."""
    deadline = time.monotonic() + deadline_seconds
    seen = []
    while True:
        now = screen(machine, path)
        seen = (seen + [now])[-3:]
        if now != before and seen.count(now) == 3:
            return
        assert time.monotonic() < deadline, f"the screen did not settle; last seen in {path}"
        time.sleep(0.3)


def press(machine, path, *keys):
    """Presses each key once the screen has settled after the one before."""
    for key in keys:
        before = screen(machine, path)
        machine.send_keys(key)
        settle(machine, path, before)


def choose_folder(machine, path, folder, count=1):
    """Enter on the focused folder line: waits until the tool has listed
    `folder` for the `count`-th time and its page has settled."""
    before = screen(machine, path)
    machine.send_keys("ret")
    machine.wait_for_count(f"update: folder {folder}", count)
    settle(machine, path, before)


def close_box(machine, path, box):
    """Waits for the box that dims the page (its picture kept in `box`),
    answers it and waits for the page behind it."""
    deadline = time.monotonic() + 60
    while pixel(machine.screenshot(box), 100, 100) == PANEL:
        assert time.monotonic() < deadline, "no box came"
        time.sleep(0.3)
    settle(machine, box, b"")
    press(machine, path, "ret")
    assert wait_for_pixels(machine, path, {(100, 100): PANEL}) == {(100, 100): PANEL}


def answer(machine, line, *keys):
    """Waits until the tool has said `line` once more, then presses `keys`."""
    count = machine.log().splitlines().count(line) + 1 if keys else 1
    machine.wait_for_count(line, count)
    machine.send_keys(*keys)


def said(machine):
    return [line for line in machine.log().splitlines() if line.startswith("update: says ")]


def version_line(shot):
    """The pixels of the frame's top line."""
    return subprocess.run(["convert", str(shot), "-crop", VERSION_LINE, "+repage", "-depth", "8", "rgb:-"],
                          check=True, capture_output=True).stdout


def setup_top_line(machine, path):
    open_setup(machine)
    expected = {(10, 40): (0x2B, 0x2C, 0x2D)}
    assert wait_for_pixels(machine, path, expected) == expected
    time.sleep(1)
    machine.screenshot(path)
    return version_line(path)


def test_the_chosen_file_is_flashed_and_setup_shows_the_new_version(make_machine, tmp_path):
    # Setup of the offered firmware, for the version line it shows.
    reference = make_machine("reference", image="code-offered.fd").start()
    machine = make_machine()
    setup = bytearray((i * 7 + 3) & 0xFF for i in range(SETUP_SIZE))
    # Setup opens on the frame, whose version line is compared, not on the
    # dashboard.
    setup[DASHBOARD_FIRST_BYTE] = 0
    setup = bytes(setup)
    varstore.seed_variable(machine.vars, "Setup", setup, guid=SETUP_GUID)
    usb.put_file(machine.drive, FIRMWARE / "NORV.CAP", "NORV.CAP")
    open_tool(machine, tmp_path / "tool.png")
    # The file list has the focus on its first line.
    machine.send_keys("ret")
    answer(machine, READ_THIS_FILE)
    machine.screenshot(tmp_path / "read-this-file.png")
    machine.send_keys("ret")
    answer(machine, REALLY_UPDATE)
    machine.screenshot(tmp_path / "really-update.png")
    machine.send_keys("ret")
    machine.wait_for("update: writing the flash")
    # Keys while the bar runs change nothing: nothing is chosen or left.
    machine.send_keys("esc", "ret", "down", "ret", "esc")
    machine.screenshot(tmp_path / "bar.png")
    machine.wait_for(DONE, deadline_seconds=300)
    machine.screenshot(tmp_path / "done.png")
    # No key: the reset comes by itself after five seconds.
    machine.wait_for_count("board: entry", 2)
    lines = machine.log().splitlines()
    assert lines.count("update: file chosen") == 1
    assert lines.count("update: writing the flash") == 1
    assert "update: leaving asked" not in lines
    assert said(machine) == [READ_THIS_FILE, REALLY_UPDATE, DONE]
    new_line = setup_top_line(machine, tmp_path / "setup-after.png")
    assert new_line == setup_top_line(reference, tmp_path / "setup-offered.png")
    machine.stop()
    reference.stop()
    assert filecmp.cmp(machine.code, FIRMWARE / "code-offered.fd", shallow=False)
    assert varstore.read_variable(machine.vars, "Setup", SETUP_GUID) == setup
    assert varstore.read_variable(machine.vars, "EnterVimoUpdate", UPDATE_REQUEST) == b"\x00"


def guid_bytes(value):
    return value.bytes_le


def volume_with_driver_file(sections):
    """A firmware volume of 4 KiB whose one file is the flash driver's,
    holding `sections` as they stand."""
    body = bytes(sections)
    file_size = 24 + len(body)
    ffs = guid_bytes(FLASH_DRIVER_FILE) + b"\x00\x00" + bytes([0x07, 0x00]) + file_size.to_bytes(3, "little") + b"\xf8"
    header = (bytes(16) + bytes(16) + struct.pack("<Q", 4096) + b"_FVH" + struct.pack("<IHHHBB", 0, 72, 0, 0, 0, 2)
              + struct.pack("<IIII", 1, 4096, 0, 0))
    volume = header + ffs + body
    return volume + b"\xff" * (4096 - len(volume))


def other_model_capsule(out):
    """The offered firmware, its flash driver made for another model,
    composed and signed as the build does it."""
    if not SIGNING_KEY.exists():
        pytest.skip("the build signs with a key of its own, which the scenario cannot use")
    driver = out.with_suffix(".efi")
    data = (FIRMWARE / "board" / "NorvFlashOffered.efi").read_bytes()
    assert data.count(BOARD_MODEL) == 1
    driver.write_bytes(data.replace(BOARD_MODEL, b"NORV-X990 Reference"))
    image = out.with_suffix(".fd")
    generated = FIRMWARE / "generated" / "resources"
    subprocess.run(["/usr/bin/python3", str(ROOT / "tools" / "compose" / "compose.py"),
                    "--base", "/usr/share/OVMF/OVMF_CODE_4M.fd", "--out", str(image),
                    "--driver", str(FIRMWARE / "driver" / "NorvSetup.efi"),
                    "--setup-data", str(generated / "setup_data.bin"),
                    "--board", str(FIRMWARE / "board" / "NorvBoardOffered.efi"), "--flash-driver", str(driver),
                    "--text-screen-logo", str(generated / "text_screen_logo.bmp"),
                    "--boot-logo", str(generated / "boot_logo.bmp")], check=True, capture_output=True)
    subprocess.run(["/usr/bin/python3", str(ROOT / "tools" / "pack" / "pack.py"), "--image", str(image),
                    "--key", str(SIGNING_KEY), "--out", str(out)], check=True, capture_output=True)


def test_files_that_are_no_update_are_refused_and_a_good_one_still_works(make_machine, tmp_path):
    good = (FIRMWARE / "NORV.CAP").read_bytes()
    zero_section = volume_with_driver_file(b"\x00\x00\x00\x10" + bytes(12))
    zero_file = volume_with_driver_file(b"")[:72] + guid_bytes(FLASH_DRIVER_FILE) + bytes(8) + b"\xff" * 4000
    other_model = tmp_path / "OTHER.CAP"
    other_model_capsule(other_model)
    cases = [
        ("EMPTY.CAP", b"", READING_FAILED),
        ("RANDOM.CAP", bytes((i * 7919 + 13) & 0xFF for i in range(64 * 1024)), NOT_UEFI),
        ("ZEROSEC.CAP", zero_section, NOT_UEFI),
        ("ZEROFILE.CAP", zero_file, NOT_UEFI),
        ("CUTOFF.CAP", good[: 2 * 1024 * 1024], NOT_UEFI),
        ("OTHER.CAP", other_model.read_bytes(), NOT_PROPER),
    ]
    machine = make_machine()
    for name, data, _ in cases:
        local = tmp_path / name
        local.write_bytes(data)
        usb.put_file(machine.drive, local, name)
    usb.put_file(machine.drive, FIRMWARE / "NORV.CAP", "NORV.CAP")
    before = machine.code.read_bytes()
    shot = tmp_path / "tool.png"
    open_tool(machine, shot)
    # The focus starts on the first line and stays on the line chosen.
    for position, (name, _, message) in enumerate(cases):
        if position > 0:
            press(machine, shot, "down")
        machine.send_keys("ret")
        answer(machine, READ_THIS_FILE, "ret")
        answer(machine, message)
        close_box(machine, shot, tmp_path / f"{name}.png")
        assert said(machine)[-2:] == [READ_THIS_FILE, message], name
    lines = machine.log().splitlines()
    assert "update: writing the flash" not in lines
    # The other model's file passes the signature check; its own driver
    # refuses the board.
    assert "update: the file's signature is refused" not in lines
    assert lines.count("flash: installed") == 2
    # The good file, last in the folder, still goes through.
    press(machine, shot, "down")
    machine.send_keys("ret")
    answer(machine, READ_THIS_FILE, "ret")
    answer(machine, REALLY_UPDATE, "ret")
    machine.wait_for(DONE, deadline_seconds=300)
    machine.wait_for_count("board: entry", 2)
    machine.stop()
    assert machine.code.read_bytes() != before
    assert filecmp.cmp(machine.code, FIRMWARE / "code-offered.fd", shallow=False)


def test_a_folder_of_300_files_and_a_deep_path_browse_as_they_should(make_machine, tmp_path):
    machine = make_machine()
    small = tmp_path / "small.cap"
    small.write_bytes(b"\x01\x02\x03")
    empty = tmp_path / "empty.cap"
    empty.write_bytes(b"")
    # The last file of the 300 alone is empty: an index cut to a byte would
    # pick another one, which reads.
    subprocess.run(["mmd", "-i", str(machine.drive), "::MANY"], check=True,
                   env={"MTOOLS_SKIP_CHECK": "1", "PATH": "/usr/bin:/bin"})
    folder = tmp_path / "many"
    folder.mkdir()
    for i in range(300):
        shutil.copyfile(empty if i == 299 else small, folder / f"F{i:03d}.CAP")
    subprocess.run(["mcopy", "-i", str(machine.drive)] + [str(folder / f"F{i:03d}.CAP") for i in range(300)]
                   + ["::MANY"], check=True, env={"MTOOLS_SKIP_CHECK": "1", "PATH": "/usr/bin:/bin"})
    # The file in two long folders has a path of 253 characters, which the
    # board's file system opens; it refuses the path of a third folder (314),
    # which the tool then does not enter. Paths near the tool's own limit of
    # 350 characters lie beyond what this file system opens: the host checks
    # that limit.
    first, second = "A" * 200, "B" * 45
    usb.put_file(machine.drive, small, f"{first}/{second}/X.CAP")
    usb.put_file(machine.drive, small, f"{first}/{second}/{'C' * 60}/Y.CAP")
    shot = tmp_path / "tool.png"
    open_tool(machine, shot)
    choose_folder(machine, shot, "fs0:\\MANY\\")
    press(machine, shot, "end")
    machine.screenshot(tmp_path / "many.png")
    machine.send_keys("ret")
    answer(machine, READ_THIS_FILE, "ret")
    answer(machine, READING_FAILED)
    close_box(machine, shot, tmp_path / "many-refused.png")
    # Up to the drive's root, and down the deep path.
    press(machine, shot, "home")
    choose_folder(machine, shot, "fs0:\\", 2)
    press(machine, shot, "down")
    choose_folder(machine, shot, f"fs0:\\{first}\\")
    press(machine, shot, "down")
    choose_folder(machine, shot, f"fs0:\\{first}\\{second}\\")
    machine.screenshot(tmp_path / "deep.png")
    # In the deepest folder: "..", then X.CAP and the folder in FAT order.
    press(machine, shot, "down")
    machine.send_keys("ret")
    answer(machine, READ_THIS_FILE, "ret")
    answer(machine, NOT_UEFI)
    close_box(machine, shot, tmp_path / "deep-refused.png")
    # The folder that cannot be opened is not entered: the tool stays where
    # it is, and the next choice goes up from there.
    folders = len([line for line in machine.log().splitlines() if line.startswith("update: folder ")])
    press(machine, shot, "down")
    machine.send_keys("ret")
    press(machine, shot, "home")
    choose_folder(machine, shot, f"fs0:\\{first}\\", 2)
    lines = [line for line in machine.log().splitlines() if line.startswith("update: folder ")]
    assert lines[folders:] == [f"update: folder fs0:\\{first}\\"]
    assert "update: writing the flash" not in machine.log().splitlines()


def test_the_method_page_goes_on_to_the_drive_with_the_second_press(make_machine, tmp_path):
    """A board that offers the internet update asks for the method first;
    Esc there goes back to the tool page too."""
    machine = make_machine()
    board = bytearray(BOARD_ITEM_CONTROL_SIZE)
    board[24] = 1
    varstore.seed_variable(machine.vars, "SIBoardItemControl", bytes(board), guid=BOARD_ITEM_CONTROL, attributes=3)
    varstore.seed_variable(machine.vars, "EnterVimoUpdate", b"\x01", guid=UPDATE_REQUEST, attributes=3)
    machine.start()
    machine.wait_for("update: flash tool opened")
    shot = tmp_path / "method.png"
    # The method page: its frame on the ground, where the tool page has its panel.
    frame = {(300, 220): PANEL, (100, 100): (0x16, 0x18, 0x1A)}
    assert wait_for_pixels(machine, shot, frame, deadline_seconds=60) == frame
    settle(machine, shot, b"")
    # The first press selects, the second goes on to the tool page with the
    # drive list focused: Enter there lists the drive's root once more.
    press(machine, shot, "ret", "ret")
    assert wait_for_pixels(machine, shot, {(100, 100): PANEL}) == {(100, 100): PANEL}
    machine.send_keys("ret")
    machine.wait_for_count("update: folder fs0:\\", 2)
