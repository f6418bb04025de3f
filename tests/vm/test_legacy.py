"""Legacy boot devices, played by the Legacy BIOS of code-legacy.fd
(tests/vm/fixtures/legacy): three hard disks at BBS indexes 3, 4 and 5. The
stored device order of the legacy hard-disk option is rebuilt with the disk
that stays disabled moved last, and booting the option gives the enabled
disks the first priorities in that order. The Legacy BIOS tells the
priorities, one per disk, when it is asked to boot, and fails the boot."""
import struct
import uuid

import load_option
import varstore

LEGACY_ORDER_GUID = uuid.UUID("a56074db-65fe-45f7-bd21-2d2bdd8e9652")
BOOT_MANAGER_GUID = uuid.UUID("b4909cf3-7b93-4751-9bd8-5ba8220b9bb2")
NON_VOLATILE_BOOT = 0x03
BBS_HARD_DISK = 2
LEGACY_OPTION = 0x0200
DISABLED = 0xFF00
BOOT_LINE = "testlegacy: boot"
UNPRIORITIZED = 0xFFFE  # a BBS priority: none given


def disk_path(bbs_index):
    """The device path of a test disk: PCI device 0x1E, function = index."""
    return bytes([1, 1, 6, 0, bbs_index, 0x1E]) + load_option.END_NODE


def bbs_path(device_type, description):
    text = description.encode("ascii") + b"\0"
    return struct.pack("<BBHHH", 5, 1, 8 + len(text), device_type, 0) + text + load_option.END_NODE


def group(device_type, entries):
    return struct.pack(f"<IH{len(entries)}H", device_type, 2 + 2 * len(entries), *entries)


def seed_hard_disk_option(machine, timeout):
    """The legacy hard-disk option alone in the order, its group listing the
    disk that "DisabledDevs" keeps disabled first."""
    option = load_option.build("Hard Drive", bbs_path(BBS_HARD_DISK, "HDD"))
    varstore.seed_variable(machine.vars, f"Boot{LEGACY_OPTION:04X}", option)
    varstore.seed_variable(machine.vars, "BootOrder", load_option.order([LEGACY_OPTION]))
    varstore.seed_variable(machine.vars, "Timeout", struct.pack("<H", timeout))
    varstore.seed_variable(machine.vars, "LegacyDevOrder", group(BBS_HARD_DISK, [DISABLED | 3, 4, 5]),
                           LEGACY_ORDER_GUID)
    varstore.seed_variable(machine.vars, "DisabledDevs", disk_path(3), BOOT_MANAGER_GUID, NON_VOLATILE_BOOT)


def test_disabled_disk_moves_last_and_the_enabled_disks_boot_in_their_order(make_machine):
    machine = make_machine(image="code-legacy.fd")
    seed_hard_disk_option(machine, 0)
    machine.start()
    machine._wait(lambda: boot_line(machine) is not None, "the legacy boot", 180)
    priorities = [int(word, 16) for word in boot_line(machine).split()[len(BOOT_LINE.split()):]]
    # Disks 3, 4 and 5: the disabled disk gets none, the others 0 and 1 in
    # the order stored.
    assert priorities == [UNPRIORITIZED, 0, 1]
    machine.stop()
    stored = varstore.read_variable(machine.vars, "LegacyDevOrder", LEGACY_ORDER_GUID)
    assert stored == group(BBS_HARD_DISK, [4, 5, DISABLED | 3])


def boot_line(machine):
    """The first whole line of its kind: the port takes a line a character
    at a time, so the last line of the log may still be growing."""
    whole = machine.log().split("\n")[:-1]
    return next((line for line in whole if line.startswith(BOOT_LINE)), None)
