"""The emulated USB drive: a FAT image made and read with mtools."""
import subprocess

IMAGE_BYTES = 32 * 1024 * 1024


def _mtools(*args):
    subprocess.run(args, check=True, capture_output=True, env={"MTOOLS_SKIP_CHECK": "1", "PATH": "/usr/bin:/bin"})


def make_drive(path, label="NORVUSB"):
    with open(path, "wb") as image:
        image.truncate(IMAGE_BYTES)
    _mtools("mformat", "-i", str(path), "-T", str(IMAGE_BYTES // 512), "-h", "64", "-s", "32", "-v", label, "::")


def put_file(image, local, name):
    """Copies a local file to the drive; `name` like "EFI/BOOT/BOOTX64.EFI"."""
    folders = name.split("/")[:-1]
    for depth in range(1, len(folders) + 1):
        subprocess.run(["mmd", "-i", str(image), "::" + "/".join(folders[:depth])],
                       capture_output=True, env={"MTOOLS_SKIP_CHECK": "1", "PATH": "/usr/bin:/bin"})
    _mtools("mcopy", "-o", "-i", str(image), str(local), "::" + name)


def get_file(image, name, local):
    _mtools("mcopy", "-o", "-i", str(image), "::" + name, str(local))


def delete_file(image, name):
    _mtools("mdel", "-i", str(image), "::" + name)
