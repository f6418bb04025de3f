"""The widget gallery on the emulated board: a firmware built with the
gallery and the board's input panel opens setup on the gallery's pages.
Each page appears, the arrows move the focus between its widgets, and Space
brings up the input panel's keypad. The screenshots stay in the test's
folder for a person to look at."""
import subprocess
import time

import pytest

from machine import ROOT
from test_setup import wait_for_pixels

TREE = ROOT / "build" / "firmware-gallery"
PAGES = ["buttons", "pickers", "entry", "containers"]
ACCENT = (0x1C, 0xEC, 0xFE)
ITEM = (0x45, 0x47, 0x4A)
PANEL = (0x2B, 0x2C, 0x2D)
GROUND = (0x16, 0x18, 0x1A)
# The first two item buttons of the first page, a point inside each.
FIRST_BUTTON = (30, 86)
SECOND_BUTTON = (206, 86)
# The input panel's first key: the panel stands centred, 96 pixels above
# the bottom of the screen.
PANEL_WIDTH, PANEL_HEIGHT = 236, 172
PANEL_LEFT, PANEL_TOP = (1024 - PANEL_WIDTH) // 2, 768 - PANEL_HEIGHT - 96
FIRST_KEY = (PANEL_LEFT + 8 + 10, PANEL_TOP + 8 + 4)
# The first dial gauge stands at 24, 360 and is 200 wide: its needle, at 0,
# points from the centre to 3 o'clock, and nothing lies opposite it.
NEEDLE = (124 + 46, 460)
OPPOSITE_NEEDLE = (124 - 46, 460)


@pytest.fixture(scope="module")
def gallery_image():
    """The product with the gallery and the input panel switched on, in a
    build tree of its own beside the product's."""
    subprocess.run(["cmake", "-G", "Ninja", "-S", str(ROOT), "-B", str(TREE),
                    f"-DCMAKE_TOOLCHAIN_FILE={ROOT / 'cmake' / 'firmware.cmake'}",
                    "-DNORV_WIDGET_GALLERY=ON", "-DNORV_INPUT_PANEL=ON"],
                   check=True, capture_output=True)
    subprocess.run(["ninja", "-C", str(TREE), "--quiet", "code.fd"], check=True)
    return TREE / "code.fd"


def open_gallery(machine, deadline_seconds=60):
    deadline = time.monotonic() + deadline_seconds
    while "setup: widget gallery" not in machine.log().splitlines():
        assert time.monotonic() < deadline, machine.log()
        machine.send_keys("delete")
        time.sleep(0.3)


def test_the_pages_appear_and_the_arrows_move_the_focus(make_machine, tmp_path, gallery_image):
    machine = make_machine()
    machine.code.write_bytes(gallery_image.read_bytes())
    machine.start()
    open_gallery(machine)
    machine.wait_for("setup: widget gallery page buttons")
    shot = tmp_path / "buttons.png"
    expected = {FIRST_BUTTON: ITEM, SECOND_BUTTON: ITEM}
    assert wait_for_pixels(machine, shot, expected) == expected
    machine.send_keys("down")
    machine.wait_for("setup: widget gallery focus moved")
    expected = {FIRST_BUTTON: ACCENT, SECOND_BUTTON: ITEM}
    assert wait_for_pixels(machine, tmp_path / "buttons-first-focused.png", expected) == expected
    machine.send_keys("down")
    machine.wait_for_count("setup: widget gallery focus moved", 2)
    expected = {FIRST_BUTTON: ITEM, SECOND_BUTTON: ACCENT}
    assert wait_for_pixels(machine, tmp_path / "buttons-focus-moved.png", expected) == expected
    for page in PAGES[1:]:
        machine.send_keys("pgdn")
        machine.wait_for(f"setup: widget gallery page {page}")
        if page == "pickers":
            expected = {NEEDLE: ACCENT, OPPOSITE_NEEDLE: GROUND}
            assert wait_for_pixels(machine, tmp_path / f"{page}.png", expected) == expected
            continue
        time.sleep(1.0)  # let the page's first frames settle for the picture
        machine.screenshot(tmp_path / f"{page}.png")
    machine.send_keys("pgup")
    machine.wait_for_count("setup: widget gallery page entry", 2)
    machine.send_keys("pgup")
    machine.wait_for_count("setup: widget gallery page pickers", 2)


def test_space_brings_up_the_input_panel(make_machine, tmp_path, gallery_image):
    """The emulated board has no pointer driver, so the panel is switched
    from the keyboard here; its keys light under the pointer on the host."""
    machine = make_machine()
    machine.code.write_bytes(gallery_image.read_bytes())
    machine.start()
    open_gallery(machine)
    expected = {FIRST_BUTTON: ITEM}
    assert wait_for_pixels(machine, tmp_path / "buttons.png", expected) == expected
    machine.send_keys("spc")
    machine.wait_for("setup: widget gallery input panel on")
    expected = {FIRST_KEY: ITEM, (PANEL_LEFT + 2, PANEL_TOP + 2): PANEL}
    assert wait_for_pixels(machine, tmp_path / "panel.png", expected) == expected
    machine.send_keys("spc")
    machine.wait_for("setup: widget gallery input panel off")
