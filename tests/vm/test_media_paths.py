"""Boot option paths that name less than the whole way to a file: a bare
partition by its short form boots the partition's default loader, a USB
drive named by its WWID boots its own, and a short form whose partition
has gone fails at once so that the next option boots."""
import uuid

import disks
import linux
import load_option
import usb
import varstore
from test_linux import booted_command_line

LOAD_FAILED = "status error 0x03051002 severity 0x80000000"
WWID_SERIAL = "NORV0001"
GONE, BARE, WWID = 0x0100, 0x0101, 0x0102


def seed(machine, options, order):
    for number, (description, path, marker) in options.items():
        data = load_option.build(description, path,
                                 linux.command_line(f"{linux.SERIAL_COMMAND_LINE} norv.from={marker}"))
        varstore.seed_variable(machine.vars, f"Boot{number:04X}", data)
    varstore.seed_variable(machine.vars, "BootOrder", load_option.order(order))
    linux.seed_timeout(machine.vars, 0)


def test_bare_partition_and_usb_wwid_paths_boot_and_a_gone_partition_moves_on(make_machine, tmp_path):
    partition = make_machine("partition")
    disk = disks.GptDisk(tmp_path / "gpt.img")
    disk.put({linux.DEFAULT_LOADER: linux.kernel_image()})
    partition.extra_args = disk.emulator_args()
    seed(partition, {GONE: ("Gone partition", disk.short_form_path("\\EFI\\BOOT\\BOOTX64.EFI", uuid.uuid4()), "gone"),
                     BARE: ("Bare partition", disk.short_form_path(), "bare")}, [GONE, BARE])

    wwid = make_machine("wwid")
    drive = tmp_path / "wwid.img"
    usb.make_drive(drive, label="NORVWWID")
    usb.put_file(drive, linux.kernel_image(), linux.DEFAULT_LOADER)
    wwid.extra_args = disks.second_usb_drive_args(drive, WWID_SERIAL)
    seed(wwid, {WWID: ("USB by WWID", disks.usb_wwid_path(WWID_SERIAL), "wwid")}, [WWID])

    partition.start()
    wwid.start()
    assert booted_command_line(partition) == f"{linux.SERIAL_COMMAND_LINE} norv.from=bare"
    # The gone partition's option was tried and failed before the next one.
    assert partition.log().splitlines().count(LOAD_FAILED) == 1
    assert booted_command_line(wwid) == f"{linux.SERIAL_COMMAND_LINE} norv.from=wwid"
    assert LOAD_FAILED not in wwid.log().splitlines()
