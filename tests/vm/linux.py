"""A real operating system for the scenarios: Debian's kernel, whose EFI
stub makes it a loader of its own, on the emulated USB drive. Its command
line comes from the boot option's optional data, so that a seeded option
can send its log to the serial console."""
import glob
import struct

import load_option
import usb
import varstore

DEFAULT_LOADER = "EFI/BOOT/BOOTX64.EFI"
# The kernel's own first line on the console.
FIRST_LINE = "Linux version"
SERIAL_COMMAND_LINE = "console=ttyS0"
# Seeded options take numbers that the board never gives its own.
SEEDED_OPTION = 0x0100
BOARD_OPTIONS_MADE = "board: handshake 0x1"


def kernel_image():
    images = sorted(glob.glob("/boot/vmlinuz-*"))
    if not images:
        raise FileNotFoundError("no kernel in /boot: install linux-image-amd64")
    return images[-1]


def put_kernel(machine):
    usb.put_file(machine.drive, kernel_image(), DEFAULT_LOADER)


def command_line(text):
    """The stub reads its command line as UCS-2 from the load options."""
    return (text + "\0").encode("utf-16-le")


def learn_usb_loader_path(machine):
    """Boots `machine` (with no kernel on its drive) until the board has made
    the option of the drive's default loader, and returns that option's path:
    the path of the USB volume on this emulated PC, for any firmware."""
    machine.start()
    machine.wait_for(BOARD_OPTIONS_MADE)
    machine.stop()
    variables = varstore.read_variables(machine.vars)
    order = load_option.read_order(variables[("BootOrder", varstore.GLOBAL_VARIABLE)].data)
    _, path, _ = load_option.parse(variables[(f"Boot{order[0]:04X}", varstore.GLOBAL_VARIABLE)].data)
    return path


def seed_serial_option(vars_file, path, number=SEEDED_OPTION):
    """A Boot#### that starts the kernel with its log on the serial port."""
    data = load_option.build("Debian Linux", path, command_line(SERIAL_COMMAND_LINE))
    varstore.seed_variable(vars_file, f"Boot{number:04X}", data)


def seed_timeout(vars_file, seconds):
    varstore.seed_variable(vars_file, "Timeout", struct.pack("<H", seconds))
