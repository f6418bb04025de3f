"""F12 on the advanced frame: the drive page lists the USB drive, Enter
writes a 32-bit BMP of the screen as it was before the key, bottom row
first, 54 + 4 x 1024 x 768 bytes."""
import subprocess
import time

from test_favourites import press
from test_setup import open_setup

BMP_BYTES = 54 + 4 * 1024 * 768
# The clock ticks between the picture taken here and the key: its corner is
# left out of the comparison.
CLOCK = (0, 0, 260, 80)


def bmp_names(drive):
    listing = subprocess.run(["mdir", "-b", "-i", str(drive), "::"], capture_output=True, text=True,
                             env={"MTOOLS_SKIP_CHECK": "1", "PATH": "/usr/bin:/bin"}).stdout
    return [line.strip().lstrip(":/") for line in listing.splitlines() if line.strip().upper().endswith(".BMP")]


def rgb_rows(path, width=1024, height=768):
    """The PNG's pixels as rows of RGB bytes, top row first."""
    raw = subprocess.run(["convert", str(path), "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return [raw[y * width * 3:(y + 1) * width * 3] for y in range(height)]


def test_f12_writes_the_screen_before_the_key_as_a_bmp(make_machine, tmp_path):
    machine = make_machine().start()
    open_setup(machine)
    machine.wait_for("setup: favourites 0xe")
    time.sleep(3)
    before = machine.screenshot(tmp_path / "before.png")
    press(machine, "f12")
    time.sleep(2)
    press(machine, "ret")
    deadline = time.monotonic() + 60
    while not bmp_names(machine.drive):
        assert time.monotonic() < deadline, "no picture was written"
        time.sleep(1)
    time.sleep(2)
    press(machine, "ret")
    machine.stop()
    (name,) = bmp_names(machine.drive)
    local = tmp_path / "capture.bmp"
    subprocess.run(["mcopy", "-o", "-i", str(machine.drive), "::" + name, str(local)], check=True,
                   env={"MTOOLS_SKIP_CHECK": "1", "PATH": "/usr/bin:/bin"})
    bmp = local.read_bytes()
    assert len(bmp) == BMP_BYTES
    assert bmp[:2] == b"BM" and int.from_bytes(bmp[10:14], "little") == 54
    assert int.from_bytes(bmp[18:22], "little") == 1024 and int.from_bytes(bmp[22:26], "little") == 768
    screen = rgb_rows(before)
    different = 0
    for y in range(768):
        row = bmp[54 + (767 - y) * 4096:54 + (768 - y) * 4096]
        for x in range(0, 1024, 4):
            if CLOCK[0] <= x < CLOCK[2] and CLOCK[1] <= y < CLOCK[3]:
                continue
            blue, green, red = row[4 * x], row[4 * x + 1], row[4 * x + 2]
            if (red, green, blue) != tuple(screen[y][3 * x:3 * x + 3]):
                different += 1
    assert different == 0
