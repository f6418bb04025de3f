"""The base firmware's own form sets through our setup: the tool page lists
each of them, every one opens and is left unchanged by a save, and the exit
page's update row opens the update tool."""
import subprocess
import time
import uuid

import varstore
from test_setup import open_setup

SETUP_GUID = uuid.UUID("ec87d643-eba4-4bb5-a1e5-3f3e36b20da9")
SETUP_SIZE = 449
SESSION_ENDED = "setup: session ended 0x0"
PAGE = "setup: form page "
MAIN_FORM, TOOL_FORM, EXIT_FORM = 0x2714, 0x2721, 0x2722
# From the main tab to the right: tuning, advanced, monitor, boot, tool.
TABS_TO_TOOL = (0x2719, 0x271A, 0x271D, 0x271F, TOOL_FORM)
# The form sets of the emulator's base firmware, in the tool page's order.
FORM_SETS = ("OVMF Platform Configuration", "Secure Boot Configuration", "Driver Health Manager",
             "RAM Disk Configuration", "Tls Auth Configuration", "iSCSI Configuration", "VLAN Configuration",
             "IPv4 Network Configuration", "IPv6 Network Configuration", "HTTP Boot Configuration")


def press(machine, key, times=1):
    """One key at a time: the emulated keyboard drops keys that come faster
    than a slow guest polls."""
    for _ in range(times):
        machine.send_keys(key)
        time.sleep(1.0)


def brightest(path, box):
    """The brightest red level in the box: text is bright on the dark panel."""
    x, y, w, h = box
    text = subprocess.run(["convert", str(path), "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-format",
                           "%[fx:int(255*maxima.r)]", "info:"], check=True, capture_output=True, text=True).stdout
    return int(text)


def pages_opened(machine):
    return machine.log().count(PAGE)


def press_until_page(machine, key, form=None, attempts=6):
    """Presses the key until a form page (the given one) opens: under a
    slow emulator a key may arrive while a page is still sliding in."""
    line = PAGE if form is None else f"{PAGE}{form:#x}"
    seen = machine.log().count(line)
    for _ in range(attempts):
        machine.send_keys(key)
        deadline = time.monotonic() + 8
        while time.monotonic() < deadline:
            if machine.log().count(line) > seen:
                time.sleep(1.0)
                return
            time.sleep(0.3)
    raise AssertionError(f"no page after {key}: {machine.log()[-2000:]}")


def open_tool_page(machine):
    open_setup(machine)
    machine.wait_for(f"{PAGE}{MAIN_FORM:#x}", deadline_seconds=60)
    for form in TABS_TO_TOOL:
        press_until_page(machine, "right", form)


def save_without_changes(machine):
    seen = machine.log().count("setup: review: no changes")
    for _ in range(6):
        machine.send_keys("f10")
        deadline = time.monotonic() + 10
        while machine.log().count("setup: review: no changes") == seen and time.monotonic() < deadline:
            time.sleep(0.3)
        if machine.log().count("setup: review: no changes") > seen:
            break
    else:
        raise AssertionError(f"no review: {machine.log()[-2000:]}")
    time.sleep(1.0)
    machine.send_keys("ret")
    machine.wait_for(SESSION_ENDED, deadline_seconds=60)


def test_every_form_set_of_the_base_firmware_opens_and_a_save_leaves_setup_as_it_was(make_machine, tmp_path):
    machine = make_machine().start()
    open_setup(machine)
    machine.wait_for(f"{PAGE}{MAIN_FORM:#x}", deadline_seconds=60)
    save_without_changes(machine)
    machine.stop()
    before = varstore.read_variable(machine.vars, "Setup", SETUP_GUID)
    assert before is not None and len(before) == SETUP_SIZE

    machine.start()
    open_tool_page(machine)
    machine.screenshot(tmp_path / "tool.png")
    for row, title in enumerate(FORM_SETS):
        opened = pages_opened(machine)
        # The list keeps the focus on the row it was left by.
        press(machine, "down", 1 if row else 0)
        press_until_page(machine, "ret")
        assert pages_opened(machine) > opened, title
        machine.screenshot(tmp_path / f"form-set-{row:02d}.png")
        # A page opens on its back row, which leads up to the list.
        press_until_page(machine, "ret", TOOL_FORM)
    save_without_changes(machine)
    machine.wait_for_count("board: handshake 0x1", 2, deadline_seconds=240)
    machine.stop()
    after = varstore.read_variable(machine.vars, "Setup", SETUP_GUID)
    assert after == before and len(after) == SETUP_SIZE


def test_the_exit_page_row_opens_the_update_tool(make_machine, tmp_path):
    machine = make_machine().start()
    open_tool_page(machine)
    press_until_page(machine, "right", EXIT_FORM)
    # The update row is the exit page's last.
    press(machine, "down", 8)
    machine.screenshot(tmp_path / "exit.png")
    machine.send_keys("ret")
    machine.wait_for("update: flash tool opened", deadline_seconds=60)
    machine.screenshot(tmp_path / "tool.png")


# The RAM disk driver's page: its list of created disks is empty until the
# driver has made one, then it gets a row of its own.
RAM_DISK_ROW = FORM_SETS.index("RAM Disk Configuration")
RAM_DISK_FORM, RAW_DISK_FORM = 0x1000, 0x2000
FIRST_DISK_ROW = (36, 372, 400, 18)


def test_a_ram_disk_created_through_our_screens_is_listed_by_its_driver(make_machine, tmp_path):
    machine = make_machine().start()
    open_tool_page(machine)
    press(machine, "down", RAM_DISK_ROW)
    press_until_page(machine, "ret", RAM_DISK_FORM)
    machine.screenshot(tmp_path / "ram-disk.png")
    assert brightest(tmp_path / "ram-disk.png", FIRST_DISK_ROW) < 0x60
    # Memory type, then "Create raw".
    press(machine, "down", 2)
    press_until_page(machine, "ret", RAW_DISK_FORM)
    machine.screenshot(tmp_path / "raw-disk.png")
    # The size as offered, then "Create & Exit".
    press(machine, "down", 2)
    press_until_page(machine, "ret", RAM_DISK_FORM)
    deadline = time.monotonic() + 20
    while True:
        machine.screenshot(tmp_path / "ram-disk-created.png")
        if brightest(tmp_path / "ram-disk-created.png", FIRST_DISK_ROW) > 0xE0 or time.monotonic() > deadline:
            break
        time.sleep(0.5)
    assert brightest(tmp_path / "ram-disk-created.png", FIRST_DISK_ROW) > 0xE0
