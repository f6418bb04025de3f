"""Boot media besides the USB drive: a disk with a GUID partition table
whose one partition is an EFI system partition, and a CD whose El Torito
boot image is such a partition. Both are made here, from mtools, xorriso
and our own partition table."""
import struct
import subprocess
import uuid
import zlib

import load_option

SECTOR = 512
DISK_BYTES = 48 * 1024 * 1024
FIRST_LBA = 2048
ENTRY_COUNT = 128
ENTRY_SIZE = 128
ENTRY_SECTORS = ENTRY_COUNT * ENTRY_SIZE // SECTOR
SYSTEM_PARTITION = uuid.UUID("C12A7328-F81F-11D2-BA4B-00A0C93EC93B")
MTOOLS_ENV = {"MTOOLS_SKIP_CHECK": "1", "PATH": "/usr/bin:/bin"}


def _run(*args):
    subprocess.run(args, check=True, capture_output=True, env=MTOOLS_ENV)


def _fat_put(target, files):
    """Copies {name on the volume: local file} onto the FAT volume `target`
    (an image, or an image@@offset)."""
    for name, local in files.items():
        folders = name.split("/")[:-1]
        for depth in range(1, len(folders) + 1):
            subprocess.run(["mmd", "-i", target, "::" + "/".join(folders[:depth])], capture_output=True, env=MTOOLS_ENV)
        _run("mcopy", "-o", "-i", target, str(local), "::" + name)


def _header(my_lba, alternate_lba, entries_lba, last_usable, disk_guid, entries_crc):
    fields = [b"EFI PART", 0x00010000, 92, 0, 0, my_lba, alternate_lba, 34, last_usable, disk_guid.bytes_le,
              entries_lba, ENTRY_COUNT, ENTRY_SIZE, entries_crc]
    layout = "<8sIIIIQQQQ16sQIII"
    header = struct.pack(layout, *fields)
    fields[3] = zlib.crc32(header)
    return struct.pack(layout, *fields).ljust(SECTOR, b"\0")


class GptDisk:
    """One EFI system partition from FIRST_LBA to the last usable sector."""

    def __init__(self, path):
        self.path = path
        self.sectors = DISK_BYTES // SECTOR
        self.last_lba = self.sectors - 1 - ENTRY_SECTORS - 1
        self.partition_guid = uuid.uuid4()
        disk_guid = uuid.uuid4()
        entry = struct.pack("<16s16sQQQ72s", SYSTEM_PARTITION.bytes_le, self.partition_guid.bytes_le, FIRST_LBA,
                            self.last_lba, 0, "EFI system".encode("utf-16-le"))
        entries = entry.ljust(ENTRY_COUNT * ENTRY_SIZE, b"\0")
        crc = zlib.crc32(entries)
        last_usable = self.sectors - ENTRY_SECTORS - 2
        mbr = bytearray(SECTOR)
        mbr[446:462] = struct.pack("<BBBBBBBBII", 0, 0, 2, 0, 0xEE, 0xFF, 0xFF, 0xFF, 1, self.sectors - 1)
        mbr[510:512] = b"\x55\xAA"
        with open(path, "wb") as image:
            image.truncate(DISK_BYTES)
            image.write(mbr)
            image.write(_header(1, self.sectors - 1, 2, last_usable, disk_guid, crc))
            image.write(entries)
            image.seek((self.sectors - 1 - ENTRY_SECTORS) * SECTOR)
            image.write(entries)
            image.write(_header(self.sectors - 1, 1, self.sectors - 1 - ENTRY_SECTORS, last_usable, disk_guid, crc))
        self.volume = f"{path}@@{FIRST_LBA * SECTOR}"
        _run("mformat", "-i", self.volume, "-T", str(self.last_lba - FIRST_LBA + 1), "-h", "64", "-s", "32", "::")

    def put(self, files):
        _fat_put(self.volume, files)

    def short_form_path(self, file_name=None, partition_guid=None):
        """HD(1,GPT,<partition>) and the file: the path that names the
        partition alone, wherever its disk is attached. Without a file it
        names the bare partition; another GUID names one that has gone."""
        guid = partition_guid or self.partition_guid
        node = struct.pack("<BBHIQQ16sBB", 4, 1, 42, 1, FIRST_LBA, self.last_lba - FIRST_LBA + 1, guid.bytes_le, 2, 2)
        file_node = load_option.file_path_node(file_name) if file_name else b""
        return node + file_node + load_option.END_NODE

    def emulator_args(self):
        return ["-drive", f"if=none,id=gptdisk,format=raw,file={self.path}",
                "-device", "virtio-blk-pci,drive=gptdisk"]


def make_cd(path, work, files):
    """An ISO image whose El Torito EFI boot image holds `files`."""
    work.mkdir(parents=True, exist_ok=True)
    boot_image = work / "efiboot.img"
    size = 32 * 1024 * 1024
    with open(boot_image, "wb") as image:
        image.truncate(size)
    _run("mformat", "-i", str(boot_image), "-T", str(size // SECTOR), "-h", "64", "-s", "32", "::")
    _fat_put(str(boot_image), files)
    subprocess.run(["xorriso", "-as", "mkisofs", "-quiet", "-o", str(path), "-e", "efiboot.img", "-no-emul-boot",
                    str(work)], check=True, capture_output=True)


def cd_emulator_args(path):
    return ["-drive", f"if=none,id=cd,format=raw,media=cdrom,readonly=on,file={path}",
            "-device", "ide-cd,drive=cd,bus=ide.1"]


# The emulator's USB drive model and the serial number we give it.
USB_STORAGE_VENDOR = 0x46F4
USB_STORAGE_PRODUCT = 0x0001


def usb_wwid_path(serial, vendor=USB_STORAGE_VENDOR, product=USB_STORAGE_PRODUCT, interface=0):
    """UsbWwid(vendor, product, interface, serial): a USB device named by its
    identity and serial number alone."""
    encoded = serial.encode("utf-16-le")
    node = struct.pack("<BBHHHH", 3, 16, 10 + len(encoded), interface, vendor, product) + encoded
    return node + load_option.END_NODE


def second_usb_drive_args(path, serial):
    return ["-drive", f"if=none,id=wwiddisk,format=raw,file={path}",
            "-device", f"usb-storage,bus=xhci.0,drive=wwiddisk,serial={serial}"]
