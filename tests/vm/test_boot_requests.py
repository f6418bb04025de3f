"""Requests that choose what POST does next: a Key#### hot key boots its
option while the option is the one it was made for, and "OsIndications"
asking for the firmware's screens opens setup once."""
import struct
import zlib

import linux
import load_option
import varstore
from test_boot_order import usb_loader_path  # noqa: F401 (a fixture)
from test_linux import booted_command_line
from test_post_screen import LOGO_ACCENT, colour_pixels

HOT_KEY_OPTION = linux.SEEDED_OPTION
ORDER_OPTION = linux.SEEDED_OPTION + 1
SCAN_F4 = 0x0E
ONE_KEY = 1 << 30  # the count of keys, in the top two bits of the key data
WAIT_FOREVER = 0xFFFF
SETUP_ENTERED = "status progress 0x03050007"
READY_TO_BOOT = "status progress 0x03051001"
BOOT_TO_FIRMWARE_UI = 1


def key_option(option_data, number, scan_code):
    return struct.pack("<IIHHH", ONE_KEY, zlib.crc32(option_data), number, scan_code, 0)


def kernel_option(path, marker):
    return load_option.build(f"Debian {marker}", path,
                             linux.command_line(f"{linux.SERIAL_COMMAND_LINE} norv.from={marker}"))


def wait_for_logo(machine, picture):
    def shown():
        machine.screenshot(picture)
        return colour_pixels(picture, LOGO_ACCENT) > 0

    machine._wait(shown, "the logo", 120)


def test_a_hot_key_boots_its_option_until_the_option_changes(make_machine, usb_loader_path, tmp_path):
    machine = make_machine()
    linux.put_kernel(machine)
    hot = kernel_option(usb_loader_path, "key")
    varstore.seed_variable(machine.vars, f"Boot{HOT_KEY_OPTION:04X}", hot)
    varstore.seed_variable(machine.vars, f"Boot{ORDER_OPTION:04X}", kernel_option(usb_loader_path, "order"))
    varstore.seed_variable(machine.vars, "BootOrder", load_option.order([ORDER_OPTION, HOT_KEY_OPTION]))
    varstore.seed_variable(machine.vars, "Key0000", key_option(hot, HOT_KEY_OPTION, SCAN_F4))
    linux.seed_timeout(machine.vars, WAIT_FOREVER)

    machine.start()
    wait_for_logo(machine, tmp_path / "logo.png")
    machine.send_keys("f4")
    assert booted_command_line(machine) == f"{linux.SERIAL_COMMAND_LINE} norv.from=key"
    machine.stop()

    # The key was made for the option as it was: once the option holds
    # other data, the same key leaves the boot to the order.
    varstore.seed_variable(machine.vars, f"Boot{HOT_KEY_OPTION:04X}", kernel_option(usb_loader_path, "changed"))
    linux.seed_timeout(machine.vars, 3)
    machine.start()
    wait_for_logo(machine, tmp_path / "logo.png")
    machine.send_keys("f4")
    assert booted_command_line(machine) == f"{linux.SERIAL_COMMAND_LINE} norv.from=order"


def lines_before(machine, mark):
    lines = machine.log().splitlines()
    return lines[: lines.index(mark)]


def test_os_indications_open_setup_once(make_machine):
    machine = make_machine()
    varstore.seed_variable(machine.vars, "OsIndications", struct.pack("<Q", BOOT_TO_FIRMWARE_UI))
    linux.seed_timeout(machine.vars, 0)
    machine.start()
    machine.wait_for(SETUP_ENTERED)
    machine.wait_for("setup: form page 0x2714", deadline_seconds=30)
    machine.stop()
    assert READY_TO_BOOT not in lines_before(machine, SETUP_ENTERED)
    assert varstore.read_variable(machine.vars, "OsIndications") == struct.pack("<Q", 0)

    # The request was taken: the next POST tries the drive's option first,
    # and only its failure opens setup.
    machine.start()
    machine.wait_for(SETUP_ENTERED)
    assert READY_TO_BOOT in lines_before(machine, SETUP_ENTERED)
