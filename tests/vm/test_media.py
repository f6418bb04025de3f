"""Debian's kernel starts from other media than the USB drive: through
systemd-boot on a first boot (whose scaled logo the kernel's ACPI tables
describe in our BGRT), from a virtio disk with a GUID partition table by a
short-form path, and from a CD through its El Torito boot image."""
import pytest

import disks
import linux
import load_option
import usb
import varstore

SYSTEMD_BOOT = "/usr/lib/systemd/boot/efi/systemd-bootx64.efi"
KERNEL_NAME = "vmlinuz"
LOADER_ENTRY = "loader/entries/debian.conf"
LOADER_CONF = "loader/loader.conf"
BGRT_LINE = "ACPI: BGRT "


@pytest.fixture
def loader_files(tmp_path):
    """systemd-boot as the default loader, with one entry for the kernel
    whose log goes to the serial console."""
    entry = tmp_path / "debian.conf"
    entry.write_text(f"title Debian\nlinux /{KERNEL_NAME}\noptions {linux.SERIAL_COMMAND_LINE} norv.from=sdboot\n")
    conf = tmp_path / "loader.conf"
    conf.write_text("timeout 0\ndefault debian.conf\n")
    return {linux.DEFAULT_LOADER: SYSTEMD_BOOT, KERNEL_NAME: linux.kernel_image(), LOADER_ENTRY: entry,
            LOADER_CONF: conf}


def booted_command_line(machine):
    machine.wait_for_serial("Command line: ")
    line = next(text for text in machine.serial().splitlines() if "Command line: " in text)
    return line.split("Command line: ", 1)[1].strip()


def test_first_boot_starts_systemd_boot_and_the_kernel_sees_our_logo_table(make_machine, loader_files):
    machine = make_machine()
    for name, local in loader_files.items():
        usb.put_file(machine.drive, local, name)
    machine.start()
    assert booted_command_line(machine).endswith("norv.from=sdboot")
    machine.wait_for_serial("ACPI: ")
    machine.wait_for_serial("Kernel command line")
    tables = [line for line in machine.serial().splitlines() if line.startswith("[") and "ACPI: " in line]
    bgrt = [line for line in tables if BGRT_LINE in line]
    assert bgrt, "no BGRT among the ACPI tables:\n" + "\n".join(tables)
    assert "KORVIN" in bgrt[0]
    machine.stop()
    # The board's values were written on this first boot and stay.
    variables = varstore.read_variables(machine.vars)
    assert variables[("Timeout", varstore.GLOBAL_VARIABLE)].data == b"\x03\x00"


def test_short_form_gpt_path_on_a_virtio_disk_starts_the_kernel(make_machine, tmp_path):
    machine = make_machine()
    disk = disks.GptDisk(tmp_path / "gpt.img")
    disk.put({linux.DEFAULT_LOADER: linux.kernel_image()})
    machine.extra_args = disk.emulator_args()
    data = load_option.build("Debian on GPT", disk.short_form_path("\\" + linux.DEFAULT_LOADER.replace("/", "\\")),
                             linux.command_line(f"{linux.SERIAL_COMMAND_LINE} norv.from=gpt"))
    varstore.seed_variable(machine.vars, f"Boot{linux.SEEDED_OPTION:04X}", data)
    varstore.seed_variable(machine.vars, "BootOrder", load_option.order([linux.SEEDED_OPTION]))
    linux.seed_timeout(machine.vars, 0)
    machine.start()
    assert booted_command_line(machine) == f"{linux.SERIAL_COMMAND_LINE} norv.from=gpt"


def test_cd_starts_systemd_boot_from_its_boot_image(make_machine, tmp_path, loader_files):
    machine = make_machine()
    cd = tmp_path / "debian.iso"
    disks.make_cd(cd, tmp_path / "cd", loader_files)
    machine.extra_args = disks.cd_emulator_args(cd)
    linux.seed_timeout(machine.vars, 0)
    machine.start()
    assert booted_command_line(machine).endswith("norv.from=sdboot")
